/*
 * Splits names into whole UTF-8 characters and joins back as many as fit, so limits count code
 * points, not bytes. UniqueName expects a name that CleanName has already treated, and compares
 * names byte for byte.
 */
#include "rooms/Names.h"

#include <algorithm>

namespace rooms {

namespace {

// The byte length of the UTF-8 sequence starting at s[i], or 0 when it is broken or not printable.
size_t Sequence(const std::string& s, size_t i) {
  const auto b = uint8_t(s[i]);
  if (b < 0x80) return (b >= 0x20 && b != 0x7F) ? 1 : 0;
  size_t n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // Keeps the payload bits of the lead byte: for n = 3 the mask is 0xFF >> 4 = 0x0F, so 0xE2 gives
  // 2.
  uint32_t cp = b & (0xFF >> (n + 1));
  for (size_t k = 1; k < n; ++k) {
    const auto c = uint8_t(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // overlong forms, surrogates, beyond Unicode, and the C1 controls are refused
  static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // An overlong example: C0 AF decodes to 0x2F, below kMin[2] = 0x80.
  if (cp < kMin[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF || (cp >= 0x80 && cp < 0xA0)) return 0;
  return n;
}

std::vector<std::string> Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const size_t n = Sequence(s, i);
    if (n == 0) {
      // Skips a single byte, so a valid character right after a broken lead byte survives: E2 41
      // still yields "A".
      ++i;
      continue;
    }
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string Join(const std::vector<std::string>& chars, size_t count) {
  std::string s;
  for (size_t i = 0; i < std::min(count, chars.size()); ++i) s += chars[i];
  return s;
}

}  // namespace

std::string CleanName(const std::string& raw) {
  std::vector<std::string> chars = Chars(raw);
  // surrounding blanks carry nothing
  while (!chars.empty() && chars.front() == " ") chars.erase(chars.begin());
  while (!chars.empty() && chars.back() == " ") chars.pop_back();
  // The cut can land just after a blank inside the name, hence another trim.
  std::string name = Join(chars, kMaxNameChars);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? "player" : name;
}

std::string UniqueName(const std::string& clean, const std::vector<std::string>& taken) {
  auto isTaken = [&](const std::string& n) { return std::find(taken.begin(), taken.end(), n) != taken.end(); };
  if (!isTaken(clean)) return clean;
  const std::vector<std::string> chars = Chars(clean);
  for (int k = 2;; ++k) {
    std::string suffix(1, ' ');
    suffix += std::to_string(k);
    // The suffix is ASCII, so its byte size is its character count: " 10" leaves 13 characters of
    // the name.
    const std::string candidate = Join(chars, kMaxNameChars - suffix.size()) + suffix;
    if (!isTaken(candidate)) return candidate;
  }
}

}  // namespace rooms
