/*
 * Answers the game's questions about the device and opens web addresses for it. All state sits in
 * one shared struct. The identifier is cached once it has been read from the data directory or
 * made, and setting the directory drops that cache, so the directory must be set before the first
 * request if the identifier is to last between runs. Accepted addresses are recorded in headless
 * runs too, where nothing is really opened.
 */
#include "platform/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/Engine.h"
#include "engine/RenderDevice.h"
#include "platform/Log.h"

namespace {

constexpr float kDefaultDpi = 160;
constexpr const char* kIdentifierFile = "device-id";

struct DeviceState {
  std::string dataDirectory;
  std::string identifier;  // read or made on first use
  std::vector<std::string> openedUrls;
};

// Built on first call, so static initialisers elsewhere can use it in whatever order they run.
DeviceState& State() {
  static DeviceState state;
  return state;
}

// Only the address list is reset; the directory and the identifier stay.
const StaticReset resetUrls([] { State().openedUrls.clear(); });

std::string NewUuid4() {
  std::random_device entropy;
  unsigned char bytes[16];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(entropy());
  // Keeps the low four bits and sets the high ones: 0xab becomes 0x4b.
  bytes[6] = (bytes[6] & 0x0f) | 0x40;  // version 4: random
  bytes[8] = (bytes[8] & 0x3f) | 0x80;  // the RFC 4122 variant
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 land at characters 8, 13, 18 and 23, the places
    // WellFormedUuid checks.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0f];
  }
  return out;
}

// Checks the layout only: the version and variant digits are not looked at, and upper-case digits
// pass.
bool WellFormedUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// A file that cannot be read leaves the line empty, so absent and damaged files both give an empty
// string.
std::string ReadIdentifier(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string id;
  std::getline(in, id);
  while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
  return WellFormedUuid(id) ? id : std::string();
}

// Written beside the file and renamed over it, so a crash never leaves half an identifier.
bool WriteIdentifier(const std::filesystem::path& file, const std::string& id) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The inner block closes the stream, which flushes it, before the file is renamed.
    std::ofstream out(temp, std::ios::trunc);
    if (!(out << id << '\n')) return false;
  }
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

// A line for the debug log that shows outside text without letting it break the line.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

bool AcceptedAddress(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon + 3 == url.size()) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return false;
  // The cast keeps bytes from 0x80 up from turning negative where char is signed, so they are not
  // taken for control characters.
  return std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
  });
}

}  // namespace

void SetDeviceDataDirectory(std::string path) {
  State().dataDirectory = std::move(path);
  // Makes the next identifier() call look in the new directory.
  State().identifier.clear();
}

int Device::screenWidth() { return Renderer().width(); }
int Device::screenHeight() { return Renderer().height(); }

float Device::dpi() {
  if (Renderer().headless()) return kDefaultDpi;
  float diagonal = 0;
  if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0) return kDefaultDpi;
  return diagonal;
}

std::string Device::identifier() {
  DeviceState& s = State();
  if (!s.identifier.empty()) return s.identifier;
  if (s.dataDirectory.empty()) {
    DebugLog("device: no data directory; the device identifier lasts for this run only");
    return s.identifier = NewUuid4();
  }
  const std::filesystem::path file = std::filesystem::path(s.dataDirectory) / kIdentifierFile;
  s.identifier = ReadIdentifier(file);
  if (s.identifier.empty()) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) DebugLog("device: " + file.string() + " is damaged; making a new identifier");
    // The new identifier is returned even when it cannot be written; it then holds only while it
    // stays cached.
    s.identifier = NewUuid4();
    if (!WriteIdentifier(file, s.identifier)) DebugLog("device: cannot write " + file.string());
  }
  return s.identifier;
}

std::string Device::platform() { return SDL_GetPlatform(); }

bool Device::OpenURL(std::string_view url) {
  if (!AcceptedAddress(url)) {
    DebugLog("device: refused to open \"" + Printable(url) + "\" (only http and https addresses open)");
    return false;
  }
  // Recorded before opening, so an address that fails to open is listed too. The stored copy also
  // supplies the terminated string SDL needs, which a string_view does not promise.
  State().openedUrls.emplace_back(url);
  if (Renderer().headless()) return true;
  if (SDL_OpenURL(State().openedUrls.back().c_str()) != 0) {
    DebugLog("device: cannot open " + State().openedUrls.back() + ": " + SDL_GetError());
    return false;
  }
  return true;
}

const std::vector<std::string>& Device::openedUrls() { return State().openedUrls; }

void Device::Quit() { Engine::Get().RequestQuit(); }

void Application::SetTargetFrameRate(int framesPerSecond) { Engine::Get().targetFrameRate = std::max(1, framesPerSecond); }
int Application::targetFrameRate() { return Engine::Get().targetFrameRate; }
