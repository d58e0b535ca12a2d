#pragma once
// settings.json in the data folder: what this installation connects to. Every entry is optional:
//   "accounts_url"            the account service, http:// or https://; "off" for none; absent =
//                             the service embedded in the game on 127.0.0.1
//   "embedded_accounts_port"  the port of the embedded service (default 47810)
//   "accounts_ca_file"        certificates (PEM) to trust for an https account service
//   "title_id"                the game's id at the account service (default "brovanta")
//   "rooms_server"            the room server, HOST:PORT; "off" for no online play; absent = the
//                             server embedded in the game on 127.0.0.1
//   "embedded_rooms_port"     the port of the embedded room server (default 2567)
#include <string>

struct SettingsFile {
  std::string accountsUrl;
  int embeddedAccountsPort = 47810;
  std::string accountsCaFile;
  std::string titleId = "brovanta";
  std::string roomsServer;
  int embeddedRoomsPort = 2567;

  // Reads <folder>/settings.json. A missing file gives the defaults; a file that cannot be read or
  // has a wrong entry gives the defaults for what is wrong and one line in *notice.
  static SettingsFile Read(const std::string& folder, std::string* notice);
  // Whether text is an address the account client can use ("http://…" or "https://…").
  static bool IsServiceUrl(const std::string& text);
  // Whether text is a room server address ("host:port", port 1..65535).
  static bool IsRoomsEndpoint(const std::string& text);
};
