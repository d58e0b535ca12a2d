// settings.json in the data folder: what the game connects to, and what a wrong entry does.
#include <gtest/gtest.h>

#include "../store/TempDir.h"
#include "services/SettingsFile.h"

namespace {

// Each row writes one settings.json, reads it back and checks every field. A wrong entry falls
// back alone: with title_id 5 the title returns to "brovanta", while the valid accounts_url beside
// it is kept.
TEST(SettingsFile, EntriesAndWhatAWrongOneDoes) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    std::string url, title, ca;
    int port;
    // True where Read must explain a problem; a missing file is no problem, so that row expects
    // silence.
    bool notice;
  } cases[] = {
      {"no file", nullptr, "", "brovanta", "", 47810, false},
      {"every entry",
       R"({"accounts_url":"https://accounts.example","title_id":"t2","accounts_ca_file":"/ca.pem","embedded_accounts_port":5000})",
       "https://accounts.example", "t2", "/ca.pem", 5000, false},
      {"accounts off", R"({"accounts_url":"off"})", "off", "brovanta", "", 47810, false},
      {"not JSON", "accounts_url = x", "", "brovanta", "", 47810, true},
      // A mistyped address turns accounts off rather than quietly using another service.
      {"an address without a scheme", R"({"accounts_url":"accounts.example"})", "off", "brovanta", "", 47810, true},
      {"a port out of range", R"({"embedded_accounts_port":70000})", "", "brovanta", "", 47810, true},
      {"a number where a text belongs", R"({"title_id":5,"accounts_url":"http://127.0.0.1:9"})", "http://127.0.0.1:9",
       "brovanta", "", 47810, true},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so the row without a file finds none and no row reads the text of
    // the one before.
    TempDir dir;
    if (c.text) WriteWholeFile(dir.path() / "settings.json", c.text);
    std::string notice;
    const SettingsFile s = SettingsFile::Read(dir.path().string(), &notice);
    EXPECT_EQ(s.accountsUrl, c.url) << c.what;
    EXPECT_EQ(s.titleId, c.title) << c.what;
    EXPECT_EQ(s.accountsCaFile, c.ca) << c.what;
    EXPECT_EQ(s.embeddedAccountsPort, c.port) << c.what;
    // Compares only whether there is a notice, so an unexpected one fails the row too, and its
    // text is printed.
    EXPECT_EQ(!notice.empty(), c.notice) << c.what << ": " << notice;
    if (c.notice) EXPECT_NE(notice.find("settings.json"), std::string::npos) << notice;
  }
}

}  // namespace
