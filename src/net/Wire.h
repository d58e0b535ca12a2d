#pragma once
// Byte-level reading and writing of the room protocol: little-endian integers and floats and
// length-prefixed texts. A Reader never reads past its end: any short or oversized field turns it
// bad, and every later read returns a neutral value, so a decoder checks ok() once at the end.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class Writer {
 public:
  void U8(uint8_t v) { buf_.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  // Texts longer than 65535 bytes cannot be framed; callers cut them to their field's limit first.
  void Str(std::string_view s) {
    const size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
    U16(uint16_t(n));
    buf_.insert(buf_.end(), s.begin(), s.begin() + ptrdiff_t(n));
  }
  size_t size() const { return buf_.size(); }
  void Reserve(size_t n) { buf_.reserve(n); }
  void Truncate(size_t n) { buf_.resize(n); }
  const std::vector<uint8_t>& bytes() const { return buf_; }
  std::vector<uint8_t>&& Take() { return std::move(buf_); }

 private:
  std::vector<uint8_t> buf_;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  explicit Reader(const std::vector<uint8_t>& v) : Reader(v.data(), v.size()) {}

  uint8_t U8() {
    if (!Need(1)) return 0;
    return *p_++;
  }
  uint16_t U16() {
    if (!Need(2)) return 0;
    const uint16_t v = uint16_t(p_[0] | (p_[1] << 8));
    p_ += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    const uint32_t v = uint32_t(p_[0]) | (uint32_t(p_[1]) << 8) | (uint32_t(p_[2]) << 16) | (uint32_t(p_[3]) << 24);
    p_ += 4;
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  // A text of at most maxLen bytes; a longer one makes the reader bad.
  std::string Str(size_t maxLen) {
    const uint16_t n = U16();
    if (n > maxLen) ok_ = false;
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  void Fail() { ok_ = false; }
  bool ok() const { return ok_; }
  bool AtEnd() const { return p_ == end_; }
  // True when everything was read and nothing is left over: the test of a whole packet.
  bool Done() const { return ok_ && p_ == end_; }

 private:
  bool Need(size_t n) {
    if (!ok_ || size_t(end_ - p_) < n) {
      ok_ = false;
      return false;
    }
    return true;
  }
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

}  // namespace net
