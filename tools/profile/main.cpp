// brovanta-profile: reads and edits the game's profile store from the command line.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "services/ProfileLocation.h"
#include "services/SqliteSettingsStore.h"

namespace {

// Exit codes. kBadUsage means the command line itself was wrong, kFailed that a well-formed
// request could not be carried out, so a script can tell them apart.
constexpr int kOk = 0, kFailed = 1, kBadUsage = 2;

constexpr const char* kUsage =
    "usage: brovanta-profile [--profile PATH] COMMAND\n"
    "  get KEY                         print the value of KEY\n"
    "  set KEY int|float|text VALUE    store VALUE under KEY\n"
    "  dump                            print every key with its type and value\n"
    "  reset                           delete every key\n"
    "The profile is PATH, else $BROVANTA_PROFILE, else profile.db in the game's data folder.\n";

// Each command with the number of words it takes, itself included.
struct Command {
  const char* name;
  size_t words;
};
// main compares the word count exactly, so a text value with spaces has to be quoted in the shell
// to arrive as the single fourth word of "set".
constexpr Command kCommands[] = {{"get", 2}, {"set", 4}, {"dump", 1}, {"reset", 1}};

// Returns the exit code so that main can report and leave in one statement.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "brovanta-profile: %s\n%s", problem.c_str(), kUsage);
  return kBadUsage;
}

const char* TypeName(SettingsStore::Type type) {
  switch (type) {
    case SettingsStore::Type::Int: return "int";
    case SettingsStore::Type::Float: return "float";
    case SettingsStore::Type::Text: return "text";
  }
  return "?";
}

// Shortest text that reads back as the same float.
std::string FloatText(float f) {
  char text[64];
  // to_chars writes no terminating zero, so the string is built from the range up to the returned
  // end. The buffer is far longer than the shortest form of a float, which is why the error code
  // is not looked at.
  const auto end = std::to_chars(text, text + sizeof text, f).ptr;
  return {text, end};
}

std::string ValueText(const SettingsStore::Entry& e) {
  switch (e.type) {
    case SettingsStore::Type::Int: return std::to_string(e.i);
    case SettingsStore::Type::Float: return FloatText(e.f);
    case SettingsStore::Type::Text: return e.s;
  }
  return {};
}

// Keeps one entry per line in a dump: backslashes and control characters are escaped.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      // A newline gets the short form here; the other control characters fall through to hex, so a
      // tab becomes \x09.
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char hex[8];
      // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
      // count as control characters. With it, UTF-8 text passes through unchanged.
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// from_chars stops at the first character it cannot use, so success alone is not enough: "12abc"
// yields 12 with the end at "a" and is rejected by the end check. Leading spaces and a leading
// plus fail as well, and so does a number too large for T.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The result points into `entries`, so the caller has to keep that vector alive and unchanged
// while using it. Null means the key is absent.
const SettingsStore::Entry* FindEntry(const std::vector<SettingsStore::Entry>& entries,
                                      std::string_view key) {
  for (const auto& e : entries) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

// The setters and DeleteAll report nothing to their callers here, so success is decided by Flush.
// When it fails, the last line of the debug log serves as the reason, if there is one.
int Save(SqliteSettingsStore& store) {
  if (store.Flush()) return kOk;
  const auto log = RecentDebugLog();
  std::fprintf(stderr, "brovanta-profile: %s\n",
               log.empty() ? "could not save" : log.back().c_str());
  return kFailed;
}

int Get(const SqliteSettingsStore& store, const std::string& key) {
  const auto entries = store.Entries();
  const SettingsStore::Entry* e = FindEntry(entries, key);
  if (!e) {
    std::fprintf(stderr, "%s is not set\n", key.c_str());
    return kFailed;
  }
  const std::string text = ValueText(*e);
  // Written by length and without escaping, so the value comes out byte for byte, even with a zero
  // byte inside. Dump escapes instead, because it has to keep one entry per line.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return kOk;
}

// A "set" request of a known type, checked before the profile is opened so that bad input
// touches nothing.
struct SetRequest {
  SettingsStore::Entry entry;
  std::string error;  // set when the value does not fit its type
};

// Any type other than "int" or "float" is taken as text, so main checks the type word before
// calling this. Text is stored as given, and an empty value is accepted.
SetRequest ParseSet(const std::string& key, std::string_view type, const std::string& value) {
  SetRequest r;
  r.entry.key = key;
  if (type == "int") {
    r.entry.type = SettingsStore::Type::Int;
    if (!ParseWhole(value, r.entry.i)) r.error = "\"" + value + "\" is not a 32-bit integer";
  } else if (type == "float") {
    r.entry.type = SettingsStore::Type::Float;
    // from_chars accepts "inf" and "nan" as floats, so these need a check of their own.
    if (!ParseWhole(value, r.entry.f) || !std::isfinite(r.entry.f)) {
      r.error = "\"" + value + "\" is not a finite number";
    }
  } else {
    r.entry.type = SettingsStore::Type::Text;
    r.entry.s = value;
  }
  return r;
}

// The entry's type picks the matching setter, and the exit code comes from the save that follows.
int Set(SqliteSettingsStore& store, const SettingsStore::Entry& e) {
  switch (e.type) {
    case SettingsStore::Type::Int: store.SetInt(e.key, e.i); break;
    case SettingsStore::Type::Float: store.SetFloat(e.key, e.f); break;
    case SettingsStore::Type::Text: store.SetString(e.key, e.s); break;
  }
  return Save(store);
}

int Dump(const SqliteSettingsStore& store) {
  for (const auto& e : store.Entries()) {
    std::printf("%s %s %s\n", Escaped(e.key).c_str(), TypeName(e.type),
                Escaped(ValueText(e)).c_str());
  }
  return kOk;
}

int Reset(SqliteSettingsStore& store) {
  // Counted before the deletion, since afterwards there would be nothing left to count. The
  // message waits until the save has succeeded.
  const size_t count = store.Entries().size();
  store.DeleteAll();
  if (Save(store) != kOk) return kFailed;
  std::printf("deleted %zu keys from %s\n", count, store.Path().c_str());
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string explicitPath;
  // --profile is recognised only in front of the command. Removing it with its path leaves the
  // command at index 0: "--profile p.db get coins" becomes "get coins".
  if (!args.empty() && args[0] == "--profile") {
    if (args.size() < 2 || args[1].empty()) return Usage("--profile needs a path");
    explicitPath = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage("no command given");
  const std::string& command = args[0];
  const auto shape = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const Command& c) { return command == c.name; });
  if (shape == std::end(kCommands)) return Usage("unknown command \"" + command + "\"");
  if (args.size() != shape->words) return Usage("wrong number of arguments for " + command);
  // args[1] exists here: the word count has been checked, and the two commands that reach this
  // test have at least two words.
  if (command != "dump" && command != "reset" && args[1].empty()) {
    return Usage("the key must not be empty");
  }
  SetRequest request;
  if (command == "set") {
    if (args[2] != "int" && args[2] != "float" && args[2] != "text") {
      return Usage("unknown type \"" + args[2] + "\" (int, float or text)");
    }
    request = ParseSet(args[1], args[2], args[3]);
    if (!request.error.empty()) {
      std::fprintf(stderr, "brovanta-profile: %s; nothing was written\n", request.error.c_str());
      return kBadUsage;
    }
  }

  // The profile is located and opened only once the whole command line has been accepted.
  const ProfileLocation::Result location = ProfileLocation::Resolve(explicitPath);
  if (!location.error.empty()) {
    std::fprintf(stderr, "brovanta-profile: %s\n", location.error.c_str());
    return kFailed;
  }
  auto opened = SqliteSettingsStore::Open(location.path);
  // A notice can accompany a successful open, so it is printed without ending the run; only a null
  // store does that.
  if (!opened.notice.empty()) std::fprintf(stderr, "brovanta-profile: %s\n", opened.notice.c_str());
  if (!opened.store) {
    std::fprintf(stderr, "brovanta-profile: %s\n", opened.error.c_str());
    return kFailed;
  }
  SqliteSettingsStore& store = *opened.store;

  if (command == "get") return Get(store, args[1]);
  if (command == "set") return Set(store, request.entry);
  if (command == "dump") return Dump(store);
  // Only "reset" is left at this point. A command added to kCommands needs its own line above, or
  // it would end up here and delete every key.
  return Reset(store);
}
