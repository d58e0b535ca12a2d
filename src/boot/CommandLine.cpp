/*
 * Turns the program's arguments into a checked set of options, or into one line saying what is
 * wrong with them. A single pass over the arguments handles each option by itself, checking its
 * value where it has rules for one and storing it. Rules that involve several options wait until
 * the pass is over, so the order in which options are typed does not matter to them. Those later
 * checks also fill in the scene that the other options imply, which is why their own order
 * matters. Parsing stops at the first problem found.
 */
#include "boot/CommandLine.h"

#include "services/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "boot/MatchOptions.h"

namespace {

// Accepts the text only when the number uses all of it: "12" passes, while "12x", "+12", " 12" and
// an empty text fail, as does a number too large for T. A minus sign is refused when T is
// unsigned. On failure out may already have changed, since "12x" stores 12 before the end check
// fails, so callers must go by the result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// "960x720": a width and a height the renderer can make.
bool ParseSize(const std::string& text, int& width, int& height) {
  // The error text for --size spells these limits out as well, so the two must change together.
  constexpr int kMin = 160, kMax = 7680;
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  // Splitting at the first x leaves any further one in the height: "960x720x2" gives "960" and
  // "720x2", and the second fails. A missing side, as in "x720", fails as an empty number.
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < kMin || w > kMax || h < kMin || h > kMax) return false;
  // Written only after both sides have passed, so a refused size leaves the caller's values as
  // they were.
  width = w;
  height = h;
  return true;
}

}  // namespace

// The text is kept by hand beside Parse, so an option added there has to be added here too.
const char* CommandLine::Usage() {
  return "usage: brovanta [--scene NAME] [--headless] [--screenshot FILE --after SECONDS] [--size WxH]\n"
         "                [--bench-frames N] [--profile PATH] [--seed N] [--verbose] [--from-notification]\n"
         "                [--mode MODE] [--player ID] [--opponent ID] [--side left|right] [--two-players]\n"
         "                [--autoplay]"
         " [--stages N] [--record FILE] [--accounts URL|off] [--rooms HOST:PORT|off]\n"
         "       brovanta --replay FILE [--headless]\n"
         "       brovanta --headless --online-autoplay [--rooms HOST:PORT] [--name NAME]\n"
         "                [--stake N | --tournament FEE] [--2v2] [--private | --join ID] [--say N]\n"
         "                [--screenshot FILE --after SECONDS]  (of the online match, SECONDS into it)\n";
}

// Returns nothing on failure, with the reason in *error; error must not be null, and it is left
// untouched on success. An option given twice keeps its last value. --help does not cut the checks
// short, so "--help --bogus" still fails on the unknown option.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
  CommandLine cl;
  bool afterGiven = false, stagesGiven = false;
  std::string onlineOnly;  // the first option that needs --online-autoplay
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop does not read
    // it again as an option. The value is taken even when it starts with a dash, which lets
    // "--stake -5" reach the range check and its own message. An empty argument counts as missing.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = "brovanta: " + a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--autoplay") {
      cl.autoplay = true;
    } else if (a == "--two-players") {
      cl.twoPlayers = true;
    } else if (a == "--online-autoplay") {
      cl.onlineAutoplay = true;
    } else if (a == "--name") {
      if (!value(&cl.onlineName)) return std::nullopt;
      if (onlineOnly.empty()) onlineOnly = a;
    } else if (a == "--stake" || a == "--tournament" || a == "--say") {
      if (!value(&v)) return std::nullopt;
      int n = 0;
      // A stake or a ready text number may be 0, but a fee may not: the checks after the loop read
      // a fee of 0 as no tournament.
      if (!ParseNumber(v, n) || n < 0 || (a == "--tournament" && n == 0)) {
        *error = "brovanta: " + a + " needs a " + (a == "--say" ? "ready text number" : "number of coins") + ", not \"" + v + "\"";
        return std::nullopt;
      }
      (a == "--stake" ? cl.stake : a == "--say" ? cl.say : cl.tournamentFee) = n;
      if (onlineOnly.empty()) onlineOnly = a;
    } else if (a == "--2v2" || a == "--private") {
      (a == "--2v2" ? cl.twoVsTwo : cl.privateRoom) = true;
      if (onlineOnly.empty()) onlineOnly = a;
    } else if (a == "--join") {
      if (!value(&cl.joinRoom)) return std::nullopt;
      // The characters are passed as unsigned char because isalnum is undefined for negative
      // values, which bytes outside ASCII can be where char is signed.
      if (!std::ranges::all_of(cl.joinRoom, [](unsigned char c) { return std::isalnum(c); }) || cl.joinRoom.size() > 64) {
        *error = "brovanta: --join needs a room id of letters and digits, not \"" + cl.joinRoom + "\"";
        return std::nullopt;
      }
      if (onlineOnly.empty()) onlineOnly = a;
    } else if (a == "--mode") {
      if (!value(&cl.mode)) return std::nullopt;
      if (!MatchOptions::ModeFromName(cl.mode)) {
        *error = "brovanta: --mode needs a game mode such as FRIENDMATCH or WORLDCUP, not \"" + cl.mode + "\"";
        return std::nullopt;
      }
    } else if (a == "--player" || a == "--opponent") {
      if (!value(&v)) return std::nullopt;
      int id = 0;
      // The range is checked against kHeads while the message spells out 46, so a change of one
      // needs the other.
      if (!ParseNumber(v, id) || id < 1 || id > MatchOptions::kHeads) {
        *error = "brovanta: " + a + " needs a head id from 1 to 46, not \"" + v + "\"";
        return std::nullopt;
      }
      (a == "--player" ? cl.player : cl.opponent) = id;
    } else if (a == "--side") {
      if (!value(&cl.side)) return std::nullopt;
      if (cl.side != "left" && cl.side != "right") {
        *error = "brovanta: --side needs left or right, not \"" + cl.side + "\"";
        return std::nullopt;
      }
    } else if (a == "--verbose") {
      cl.verbose = true;
    } else if (a == "--from-notification") {
      cl.fromNotification = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--scene") {
      if (!value(&cl.scene)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(&cl.replayPath)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(&cl.recordPath)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(&cl.screenshotPath)) return std::nullopt;
    } else if (a == "--profile") {
      if (!value(&cl.profilePath)) return std::nullopt;
    } else if (a == "--accounts") {
      if (!value(&cl.accounts)) return std::nullopt;
      // Only the start of the address is looked at here; Boot::Start checks the address again
      // before it sets up the account client.
      if (cl.accounts != "off" && !cl.accounts.starts_with("http://") && !cl.accounts.starts_with("https://")) {
        *error = "brovanta: --accounts needs an http:// or https:// address, or off, not \"" + cl.accounts + "\"";
        return std::nullopt;
      }
    } else if (a == "--rooms") {
      if (!value(&cl.rooms)) return std::nullopt;
      if (cl.rooms != "off" && !SettingsFile::IsRoomsEndpoint(cl.rooms)) {
        *error = "brovanta: --rooms needs HOST:PORT, or off, not \"" + cl.rooms + "\"";
        return std::nullopt;
      }
    } else if (a == "--after") {
      if (!value(&v)) return std::nullopt;
      // from_chars reads "inf" and "nan" as valid floating-point numbers, and nan would also pass
      // the test for negative values, hence the check for a finite number.
      if (!ParseNumber(v, cl.screenshotAfter) || !std::isfinite(cl.screenshotAfter) || cl.screenshotAfter < 0) {
        *error = "brovanta: --after needs a number of seconds, not \"" + v + "\"";
        return std::nullopt;
      }
      afterGiven = true;
    } else if (a == "--size") {
      if (!value(&v)) return std::nullopt;
      if (!ParseSize(v, cl.width, cl.height)) {
        *error = "brovanta: --size needs a width and height in pixels such as 960x720 (160 to 7680 each), not \"" + v +
                 "\"";
        return std::nullopt;
      }
      cl.sizeGiven = true;
    } else if (a == "--stages") {
      if (!value(&v)) return std::nullopt;
      if (!ParseNumber(v, cl.stages) || cl.stages <= 0) {
        *error = "brovanta: --stages needs a positive whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      stagesGiven = true;
    } else if (a == "--bench-frames") {
      if (!value(&v)) return std::nullopt;
      if (!ParseNumber(v, cl.benchFrames) || cl.benchFrames <= 0) {
        *error = "brovanta: --bench-frames needs a positive whole number, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(&v)) return std::nullopt;
      uint64_t seed = 0;
      if (!ParseNumber(v, seed)) {
        *error = "brovanta: --seed needs a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      cl.seed = seed;
    } else {
      *error = "brovanta: unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Judged after the loop so that --online-autoplay may come after the options that need it.
  if (!onlineOnly.empty() && !cl.onlineAutoplay) {
    *error = "brovanta: " + onlineOnly + " goes with --online-autoplay";
    return std::nullopt;
  }
  if (cl.onlineAutoplay) {
    const char* clash = nullptr;
    // The first matching rule supplies the message. A stake counts as given from 0 upwards, so
    // "--stake 0 --tournament 50" is refused, and the unset stake has to be negative for a
    // tournament to pass.
    if (cl.stake >= 0 && cl.tournamentFee) clash = "--stake and --tournament do not go together: a tournament has its fee";
    else if (cl.tournamentFee && (cl.twoVsTwo || cl.privateRoom || !cl.joinRoom.empty()))
      clash = "--tournament goes without --2v2, --private and --join: the tournament seats its four players";
    else if (cl.privateRoom && !cl.joinRoom.empty()) clash = "--private and --join do not go together";
    else if (cl.matchOptions() || !cl.scene.empty() || !cl.replayPath.empty() || !cl.recordPath.empty() ||
             cl.benchFrames)
      clash = "--online-autoplay plays through the lobby on its own; it takes no scene, match, replay or bench options";
    else if (cl.rooms == "off") clash = "--online-autoplay needs a room server; --rooms off leaves none";
    if (clash) {
      *error = std::string("brovanta: ") + clash;
      return std::nullopt;
    }
    // Set after the clash test, which takes a scene that is already filled in as one the user
    // asked for.
    cl.scene = "OnlineMode";
  }
  if (!cl.replayPath.empty()) {
    if (cl.matchOptions() || !cl.scene.empty()) {
      *error = "brovanta: --replay plays a recorded match on its own; it takes no scene or match options";
      return std::nullopt;
    }
  }
  // Recording is refused together with a replay and with a named scene other than Game; an empty
  // scene is let through.
  if (!cl.recordPath.empty() && (!cl.replayPath.empty() || (!cl.scene.empty() && cl.scene != "Game"))) {
    *error = "brovanta: --record goes with a match of the scene Game";
    return std::nullopt;
  }
  // Has to come before the next check, where a scene still empty would differ from "Game" and
  // could be refused. Another scene is accepted with match options only when modeOnly() holds.
  if (cl.matchOptions() && cl.scene.empty()) cl.scene = "Game";
  if (cl.matchOptions() && cl.scene != "Game" && !cl.modeOnly()) {
    *error = "brovanta: the match options go with --scene Game";
    return std::nullopt;
  }
  // A missing --mode is accepted here; only a different mode that was named is refused.
  if (cl.twoPlayers && !cl.mode.empty() && cl.mode != "FRIENDMATCH") {
    *error = "brovanta: --two-players goes with a friend match (--mode FRIENDMATCH)";
    return std::nullopt;
  }
  if (cl.twoPlayers && !cl.side.empty()) {
    *error = "brovanta: --two-players puts player 1 on the left; it takes no --side";
    return std::nullopt;
  }
  // Uses the flag rather than the number, so --stages is caught whatever value it was given.
  if (stagesGiven && !cl.autoplay) {
    *error = "brovanta: --stages goes with --autoplay";
    return std::nullopt;
  }
  if (afterGiven && cl.screenshotPath.empty()) {
    *error = "brovanta: --after goes with --screenshot FILE";
    return std::nullopt;
  }
  return cl;
}
