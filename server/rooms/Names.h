#pragma once
// Player names as the server keeps them: at most kMaxNameChars printable characters (UTF-8 kept
// whole, control characters and broken sequences dropped), never empty, and unique within a room
// or a tournament: a taken name gets " 2", " 3", ... (cut further so it still fits).
#include <string>
#include <vector>

namespace rooms {

constexpr size_t kMaxNameChars = 16;

std::string CleanName(const std::string& raw);
std::string UniqueName(const std::string& clean, const std::vector<std::string>& taken);

}  // namespace rooms
