/*
 * Checks that the device identifier is a version 4 UUID kept in a file across runs, and that only
 * well-formed http and https addresses open. The identifier tests point the device code at a fresh
 * temporary folder and play a new run by setting that folder again, so the next identifier() call
 * has to go back to the file. The address test needs no folder and watches the list of opened
 * addresses and the debug log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/Device.h"
#include "platform/Log.h"
#include "store/TempDir.h"

namespace {

// Takes lower-case hex only, and regex_match must cover the whole string, so a line end left on
// the identifier fails.
bool IsUuid4(const std::string& id) {
  static const std::regex kUuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  return std::regex_match(id, kUuid4);
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDeviceDataDirectory(dir_.path().string()); }
  void TearDown() override { SetDeviceDataDirectory(""); }
  std::filesystem::path IdFile() const { return dir_.path() / "device-id"; }
  // Forgets the identifier held in memory, as a new run of the game would.
  void Restart() const { SetDeviceDataDirectory(dir_.path().string()); }

  TempDir dir_;
};

}  // namespace

TEST_F(DeviceTest, IdentifierIsMadeOnceAndKept) {
  const std::string id = Device::identifier();
  EXPECT_TRUE(IsUuid4(id)) << id;
  EXPECT_EQ(Device::identifier(), id);
  EXPECT_EQ(ReadWholeFile(IdFile()), id + "\n");
  Restart();
  EXPECT_EQ(Device::identifier(), id);
}

TEST_F(DeviceTest, DamagedIdentifierFileIsReplaced) {
  const std::string cases[] = {
      "",
      "not an identifier",
      "123e4567-e89b-42d3-a456-42661417400",    // one digit short
      "123e4567-e89b-42d3-a456-4266141740000",  // one digit long
      "123e4567xe89b-42d3-a456-426614174000",
      "123e4567-e89b-42d3-a456-42661417400g",
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE("file holds \"" + content + "\"");
    WriteWholeFile(IdFile(), content);
    // Must follow the write: without it identifier() would answer from memory with the previous
    // case's value.
    Restart();
    const std::string id = Device::identifier();
    EXPECT_TRUE(IsUuid4(id)) << id;
    EXPECT_EQ(ReadWholeFile(IdFile()), id + "\n");
  }
}

TEST_F(DeviceTest, IdentifierWrittenByHandIsKept) {
  // Upper case and version digit 1 would fail IsUuid4, so reading is laxer than making; the line
  // end is dropped.
  WriteWholeFile(IdFile(), "123E4567-E89B-12D3-A456-426614174000\r\n");
  Restart();
  EXPECT_EQ(Device::identifier(), "123E4567-E89B-12D3-A456-426614174000");
}

TEST_F(DeviceTest, UnwritableDataDirectoryStillGivesOneIdentifierForTheRun) {
  // A folder under that name makes both reading and writing the file fail.
  std::filesystem::create_directory(IdFile());  // a folder where the file should be
  Restart();
  ClearDebugLog();
  const std::string id = Device::identifier();
  EXPECT_TRUE(IsUuid4(id));
  EXPECT_EQ(Device::identifier(), id);
  EXPECT_FALSE(RecentDebugLog().empty());
}

TEST(DeviceUrlTest, OnlyWebAddressesOpen) {
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/app?id=7&x=%20", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"mailto:someone@example.com", false},
      {"https://", false},
      {"https:example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {" https://example.com", false},
      {"-https://example.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ClearDebugLog();
    const size_t before = Device::openedUrls().size();
    EXPECT_EQ(Device::OpenURL(c.url), c.opens);
    // The list grows over the cases, so sizes are compared; the assertion also guards back()
    // below.
    ASSERT_EQ(Device::openedUrls().size(), before + (c.opens ? 1 : 0));
    if (c.opens) {
      EXPECT_EQ(Device::openedUrls().back(), c.url);
    }
    EXPECT_EQ(RecentDebugLog().size(), c.opens ? 0u : 1u);
  }
}
