/*
 * Reads the connection settings over a set of defaults, so a caller gets a usable SettingsFile
 * whatever the JSON holds. Read gathers the names of the bad entries in one string while it goes
 * through the keys, and turns them into a single notice at the end. The two address checks look
 * only at the form of the text and contact nothing.
 */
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

bool SettingsFile::IsRoomsEndpoint(const std::string& text) {
  // The last colon separates the port, so a host may itself contain colons, as in "[::1]:2567".
  const size_t colon = text.rfind(':');
  // The colon and at most five digits may remain: "host:65535" leaves exactly 6 characters. This
  // also keeps port at 99999 or less while it is summed.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || text.size() - colon > 6) return false;
  long port = 0;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    port = port * 10 + (text[i] - '0');
  }
  return port >= 1 && port <= 65535;
}

SettingsFile SettingsFile::Read(const std::string& folder, std::string* notice) {
  SettingsFile settings;
  const std::filesystem::path path = std::filesystem::path(folder) / "settings.json";
  std::ifstream in(path);
  // A file that cannot be opened, missing or not, gives the defaults with no notice.
  if (!in) return settings;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error comes back as a discarded value.
  const Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    *notice = path.string() + " is not a JSON object; its settings are ignored";
    return settings;
  }
  std::string wrong;
  // An absent key or one of the wrong type leaves the default in *out; only the wrong type is
  // reported.
  auto textEntry = [&](const char* key, std::string* out) {
    if (!json.contains(key)) return;
    if (json[key].is_string()) *out = json[key].get<std::string>();
    else wrong += std::string(wrong.empty() ? "" : ", ") + key;
  };
  textEntry("accounts_url", &settings.accountsUrl);
  textEntry("accounts_ca_file", &settings.accountsCaFile);
  textEntry("title_id", &settings.titleId);
  // An explicit "" counts as absent here.
  if (settings.titleId.empty()) settings.titleId = "brovanta";
  if (!settings.accountsUrl.empty() && settings.accountsUrl != "off" && !IsServiceUrl(settings.accountsUrl)) {
    wrong += std::string(wrong.empty() ? "" : ", ") + "accounts_url";
    settings.accountsUrl = "off";  // a mistyped address must not fall back to another service
  }
  textEntry("rooms_server", &settings.roomsServer);
  if (!settings.roomsServer.empty() && settings.roomsServer != "off" && !IsRoomsEndpoint(settings.roomsServer)) {
    wrong += std::string(wrong.empty() ? "" : ", ") + "rooms_server";
    settings.roomsServer = "off";  // a mistyped address must not fall back to another server
  }
  if (json.contains("embedded_rooms_port")) {
    const Json& port = json["embedded_rooms_port"];
    // Strings such as "2567" and fractions such as 2567.0 are not integers to the parser, so they
    // keep the default port.
    if (port.is_number_integer() && port.get<int>() > 0 && port.get<int>() < 65536)
      settings.embeddedRoomsPort = port.get<int>();
    else wrong += std::string(wrong.empty() ? "" : ", ") + "embedded_rooms_port";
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
