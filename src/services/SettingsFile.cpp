#include "services/SettingsFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Json.h"

bool SettingsFile::IsServiceUrl(const std::string& text) {
  for (const char* scheme : {"http://", "https://"})
    if (text.starts_with(scheme) && text.size() > std::string_view(scheme).size()) return true;
  return false;
}

SettingsFile SettingsFile::Read(const std::string& folder, std::string* notice) {
  SettingsFile settings;
  const std::filesystem::path path = std::filesystem::path(folder) / "settings.json";
  std::ifstream in(path);
  if (!in) return settings;
  std::stringstream text;
  text << in.rdbuf();
  const Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    *notice = path.string() + " is not a JSON object; its settings are ignored";
    return settings;
  }
  std::string wrong;
  auto textEntry = [&](const char* key, std::string* out) {
    if (!json.contains(key)) return;
    if (json[key].is_string()) *out = json[key].get<std::string>();
    else wrong += std::string(wrong.empty() ? "" : ", ") + key;
  };
  textEntry("accounts_url", &settings.accountsUrl);
  textEntry("accounts_ca_file", &settings.accountsCaFile);
  textEntry("title_id", &settings.titleId);
  if (settings.titleId.empty()) settings.titleId = "brovanta";
  if (!settings.accountsUrl.empty() && settings.accountsUrl != "off" && !IsServiceUrl(settings.accountsUrl)) {
    wrong += std::string(wrong.empty() ? "" : ", ") + "accounts_url";
    settings.accountsUrl = "off";  // a mistyped address must not fall back to another service
  }
  if (json.contains("embedded_accounts_port")) {
    const Json& port = json["embedded_accounts_port"];
    if (port.is_number_integer() && port.get<int>() > 0 && port.get<int>() < 65536)
      settings.embeddedAccountsPort = port.get<int>();
    else wrong += std::string(wrong.empty() ? "" : ", ") + "embedded_accounts_port";
  }
  if (!wrong.empty()) *notice = path.string() + ": ignoring " + wrong + " (see README, Settings and files)";
  return settings;
}
