/*
 * Holds the process-wide pointer to the settings store and saves positions as text in any store. A
 * position becomes a tag byte and three little-endian floats, 13 bytes in all, written as Base64
 * through SetString and read back through GetString. SetPrefs must run before the first Prefs
 * call, which otherwise aborts.
 */
#include "platform/SettingsStore.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>

namespace {

// Not owned: nothing here deletes the store, so it must outlive its use through Prefs.
SettingsStore* installedStore = nullptr;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kFloatArrayTag = 0;

std::string Base64Encode(const uint8_t* data, size_t size) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    const size_t n = size - i < 3 ? size - i : 3;
    uint32_t group = uint32_t(data[i]) << 16;
    if (n > 1) group |= uint32_t(data[i + 1]) << 8;
    if (n > 2) group |= data[i + 2];
    for (size_t k = 0; k < 4; ++k) {
      // n input bytes fill n + 1 digits and '=' fills the rest. A position's 13 bytes end in a
      // group of one, giving 20 characters with "==" at the end.
      out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return out;
}

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict standard Base64: padded groups of four, padding only at the end. False on anything else.
bool Base64Decode(std::string_view text, std::string& out) {
  if (text.size() % 4 != 0) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    // Refuses a group such as "AB=C", where '=' is followed by a digit.
    if (padding == 1 && text[i + 2] == '=') return false;  // "x=y=" style
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      // Padding counts as zero bits. An '=' anywhere else has no digit value, so "A===" fails at
      // its second character.
      const int digit = k < 4 - padding ? Base64Digit(text[i + k]) : 0;
      if (digit < 0) return false;
      group = group << 6 | uint32_t(digit);
    }
    out += char(group >> 16);
    if (padding < 2) out += char(group >> 8 & 0xFF);
    if (padding < 1) out += char(group & 0xFF);
  }
  return true;
}

}  // namespace

SettingsStore& Prefs() {
  if (!installedStore) {
    std::fputs("the profile store was used before one was installed with SetPrefs\n", stderr);
    std::abort();
  }
  return *installedStore;
}

void SetPrefs(SettingsStore* store) { installedStore = store; }

Vec3 SettingsStore::GetPosition(std::string_view key) const {
  return DecodePosition(GetString(key));
}

void SettingsStore::SetPosition(std::string_view key, Vec3 value) {
  SetString(key, EncodePosition(value));
}

std::string EncodePosition(Vec3 value) {
  std::array<uint8_t, 13> bytes{kFloatArrayTag};
  const float components[3] = {value.x, value.y, value.z};
  for (int c = 0; c < 3; ++c) {
    const uint32_t bits = std::bit_cast<uint32_t>(components[c]);
    // Lowest byte first, whatever the machine's own order: 1.0f is 0x3F800000 and is stored as 00
    // 00 80 3F.
    for (int b = 0; b < 4; ++b) bytes[1 + 4 * c + b] = uint8_t(bits >> (8 * b));
  }
  return Base64Encode(bytes.data(), bytes.size());
}

Vec3 DecodePosition(std::string_view text) {
  std::string bytes;
  // The empty test comes before size() - 1, which would wrap around at zero. Longer arrays of
  // whole floats are accepted and their first three used; text that fails a test gives a default
  // Vec3.
  if (!Base64Decode(text, bytes) || bytes.empty() || uint8_t(bytes[0]) != kFloatArrayTag ||
      (bytes.size() - 1) % 4 != 0 || bytes.size() < 13) {
    return {};
  }
  float components[3];
  for (int c = 0; c < 3; ++c) {
    uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= uint32_t(uint8_t(bytes[1 + 4 * c + b])) << (8 * b);
    components[c] = std::bit_cast<float>(bits);
  }
  return {components[0], components[1], components[2]};
}
