// The Base64 float-array text that holds a position.
#include <gtest/gtest.h>

#include <cmath>

#include "TempDir.h"
#include "platform/SettingsStore.h"
#include "services/SqliteSettingsStore.h"

namespace {

// Tag 00, then 1.5 = 00 00 C0 3F, -2 = 00 00 00 C0, 0 = 00 00 00 00.
constexpr const char* kEncoded = "AAAAwD8AAADAAAAAAA==";

// One tag byte and three floats of 4 bytes make 13 bytes, which Base64 writes as 20 characters,
// the last two being padding.
TEST(PositionEncoding, EncodesTagAndLittleEndianSingles) {
  EXPECT_EQ(EncodePosition({1.5f, -2.0f, 0.0f}), kEncoded);
  EXPECT_EQ(DecodePosition(kEncoded), Vec3(1.5f, -2.0f, 0.0f));
}

TEST(PositionEncoding, RoundTripsExactly) {
  // The values span tiny, near-largest and fractional floats. Equality is exact because the raw
  // bytes are stored, with no rounding to decimal digits.
  const Vec3 cases[] = {{0, 0, 0}, {-1e-30f, 3.4e38f, 7.25f}, {123.456f, -0.001f, 1e7f}};
  for (const Vec3& v : cases) {
    const Vec3 back = DecodePosition(EncodePosition(v));
    EXPECT_EQ(back, v);
  }
  // -0 equals 0 in a comparison, so only the sign bit can show that the sign survived.
  const Vec3 negZero = DecodePosition(EncodePosition({-0.0f, 0, 0}));
  EXPECT_TRUE(std::signbit(negZero.x));
}

TEST(PositionEncoding, MalformedTextsReadAsOrigin) {
  // A bad text gives the origin as a whole, never the part that could be read: "two floats" holds
  // 1.5 and -2, yet x and y come back as 0. "extra partial bytes" decodes to 15 bytes, two more
  // than a position needs and too few for a fourth float.
  const struct {
    const char* why;
    const char* text;
  } cases[] = {
      {"empty", ""},
      {"not base64", "not base64 at all!"},
      {"bad character", "AAAAwD8AAADAAAAAA*=="},
      {"missing padding", "AAAAwD8AAADAAAAAAA"},
      {"padding inside", "AA==wD8AAADAAAAAAA=="},
      {"wrong tag", "AQAAwD8AAADAAAAAAA=="},
      {"two floats", "AAAAwD8AAADA"},
      {"tag only", "AA=="},
      {"extra partial bytes", "AAAAwD8AAADAAAAAAAEC"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodePosition(c.text), Vec3()) << c.why;
}

TEST(PositionEncoding, MoreWholeFloatsReadTheFirstThree) {
  EXPECT_EQ(DecodePosition("AAAAwD8AAADAAAAAAAAA4EA="), Vec3(1.5f, -2.0f, 0.0f));  // (1.5,-2,0,7)
}

TEST(PositionEncoding, StoreReadsAndWritesPositions) {
  TempDir dir;
  auto opened = SqliteSettingsStore::Open(dir.File("profile.db"));
  ASSERT_TRUE(opened.store) << opened.error;
  SettingsStore& prefs = *opened.store;

  prefs.SetPosition("currentCamPos", {1.5f, -2.0f, 0.0f});
  // A position is kept as an ordinary string entry.
  EXPECT_EQ(prefs.GetString("currentCamPos"), kEncoded);
  EXPECT_EQ(prefs.GetPosition("currentCamPos"), Vec3(1.5f, -2.0f, 0.0f));

  EXPECT_EQ(prefs.GetPosition("absent"), Vec3());
  prefs.SetInt("an int", 5);
  // An entry of another type reads as the origin, like an absent key.
  EXPECT_EQ(prefs.GetPosition("an int"), Vec3());
  prefs.SetString("garbage", "AAAAwD8AAADA");
  EXPECT_EQ(prefs.GetPosition("garbage"), Vec3());
}

// A boolean is stored as the int 1 or 0, and 2 reads as false although it is not zero. The
// fallback 9 at the end shows that false is stored as 0 and does not delete the key.
TEST(PositionEncoding, BooleansAreTrueOnlyForOne) {
  TempDir dir;
  auto opened = SqliteSettingsStore::Open(dir.File("profile.db"));
  ASSERT_TRUE(opened.store) << opened.error;
  SettingsStore& prefs = *opened.store;
  prefs.SetBool("flag", true);
  EXPECT_EQ(prefs.GetInt("flag"), 1);
  EXPECT_TRUE(prefs.GetBool("flag"));
  prefs.SetInt("flag", 2);
  EXPECT_FALSE(prefs.GetBool("flag"));
  prefs.SetBool("flag", false);
  EXPECT_EQ(prefs.GetInt("flag", 9), 0);
}

}  // namespace
