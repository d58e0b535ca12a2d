/*
 * Loads the .json files directly inside a folder into memory, keyed by file name, and passes them
 * together to GameContent::FromTexts. A missing folder or rejected content ends in ContentError.
 */
#include "common/ContentFiles.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tools {

GameContent ReadGameContent(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw ContentError(dir.string() + ": no such content folder");
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    // Binary mode keeps the bytes as stored, without line-ending translation.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files[entry.path().filename().string()] = text.str();
  }
  std::string error;
  std::optional<GameContent> content = GameContent::FromTexts(files, &error);
  if (!content) throw ContentError(error);
  return std::move(*content);
}

}  // namespace tools
