#pragma once
// The few cryptographic helpers the account service needs (OpenSSL underneath).
#include <string>
#include <string_view>

namespace accounts_crypto {

// n random bytes from the system's secure generator, as lower-case hex (2n characters).
std::string RandomHex(size_t bytes);
// HMAC-SHA-256 of message under key, as lower-case hex.
std::string HmacSha256Hex(std::string_view key, std::string_view message);
// Compares without giving away through timing where two texts first differ.
bool SameText(std::string_view a, std::string_view b);

}  // namespace accounts_crypto
