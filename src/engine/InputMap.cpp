/*
 * Translates keys and gamepads into the actions of two players. Held, Pressed and Released all go
 * through Reads, which tries the player's key table, then the other table when one person plays
 * alone, then the player's pad. Key states come from Input, while pad events wait in pending until
 * BeginFrame applies them at the start of a frame. Bind and SetBindings keep each key unique
 * across both tables, and Encode and Decode turn a table into text and back.
 */
#include "platform/InputMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kButtons = int(PadButton::Count);
// The stick counts as a d-pad press past this far from the centre.
constexpr float kStickDeadZone = 0.45f;

// Serves both kinds of pad event: axis says whether x and y count, or button and down.
struct PadEvent {
  int padId = 0;
  bool axis = false;
  PadButton button = PadButton::A;
  bool down = false;
  float x = 0, y = 0;
};

// The stick is reduced to three direction flags, and the prev flags keep last frame's values so
// that a tilt can be read as a press or a release.
struct Pad {
  int id = 0;
  std::array<bool, kButtons> held{}, down{}, up{};
  float x = 0, y = 0;          // the left stick
  bool left = false, right = false, upStick = false, prevLeft = false, prevRight = false, prevUp = false;
};

struct MapState {
  std::array<InputMap::Bindings, InputMap::kPlayers> bindings{InputMap::DefaultBindings(0), InputMap::DefaultBindings(1)};
  std::vector<Pad> pads;  // in the order they were plugged in: index = player
  std::vector<PadEvent> pending;
  int activePlayers = 1;
};

MapState& State() {
  static MapState s;
  return s;
}

bool Usable(Key k) { return k > Key::Unknown && k < Key::Count; }

// The pad button that plays an action (items on the shoulders, pause on Start).
PadButton ButtonOf(Action a) {
  switch (a) {
    case Action::Left: return PadButton::DpadLeft;
    case Action::Right: return PadButton::DpadRight;
    case Action::Jump: return PadButton::A;
    case Action::Kick: return PadButton::X;
    case Action::Fire: return PadButton::Y;
    case Action::Item1: return PadButton::LeftShoulder;
    case Action::Item2: return PadButton::RightShoulder;
    case Action::Pause:
    case Action::Count: break;
  }
  return PadButton::Start;
}

// A pad belongs to the player with the same index in plug-in order. Null means the player has no
// pad or is not active, so a second pad does nothing while one person plays.
const Pad* PadOf(int player) {
  MapState& s = State();
  if (player < 0 || player >= s.activePlayers || player >= int(s.pads.size())) return nullptr;
  return &s.pads[size_t(player)];
}

enum class Phase { Held, Pressed, Released };

// Stick directions behave like buttons by comparing two frames: moving x from 0 to -0.6 reads as
// Pressed for one frame, then as Held alone while it stays there. For actions other than jump, alt
// equals b and the second test repeats the first.
bool PadReads(const Pad& p, Action a, Phase phase) {
  const size_t b = size_t(ButtonOf(a));
  bool stickNow = false, stickBefore = false;
  if (a == Action::Left) stickNow = p.left, stickBefore = p.prevLeft;
  if (a == Action::Right) stickNow = p.right, stickBefore = p.prevRight;
  if (a == Action::Jump) stickNow = p.upStick, stickBefore = p.prevUp;
  // The d-pad's up jumps too.
  const size_t alt = a == Action::Jump ? size_t(PadButton::DpadUp) : b;
  switch (phase) {
    case Phase::Held: return p.held[b] || p.held[alt] || stickNow;
    case Phase::Pressed: return p.down[b] || p.down[alt] || (stickNow && !stickBefore);
    case Phase::Released: return p.up[b] || p.up[alt] || (!stickNow && stickBefore);
  }
  return false;
}

bool KeyReads(Key k, Phase phase) {
  switch (phase) {
    case Phase::Held: return Input::GetKey(k);
    case Phase::Pressed: return Input::GetKeyDown(k);
    case Phase::Released: return Input::GetKeyUp(k);
  }
  return false;
}

bool Reads(int player, Action a, Phase phase) {
  MapState& s = State();
  // The checks keep both table lookups below in range.
  if (player < 0 || player >= InputMap::kPlayers || a >= Action::Count) return false;
  // Sources are combined per phase, so letting go of one key while another source holds the same
  // action reads as Released and Held together.
  if (KeyReads(s.bindings[size_t(player)][size_t(a)], phase)) return true;
  if (s.activePlayers == 1 && player == 0) {
    // Playing alone, both tables play: the arrows and the left hand's keys alike. L is the
    // old extra jump key, kept while nothing else is bound to it.
    if (KeyReads(s.bindings[1][size_t(a)], phase)) return true;
    if (a == Action::Jump && KeyReads(Key::L, phase)) {
      // Both tables are searched, so binding L to anything for either player ends its extra role.
      bool boundElsewhere = false;
      for (const auto& table : s.bindings)
        for (Key k : table) boundElsewhere |= k == Key::L;
      if (!boundElsewhere) return true;
    }
  }
  const Pad* pad = PadOf(player);
  return pad && PadReads(*pad, a, phase);
}

// name is the text for display, code the word Encode writes. Changing a code makes text encoded
// earlier unreadable to Decode.
struct Named {
  Action action;
  const char* name;
  const char* code;
};
constexpr Named kActionNames[] = {
    {Action::Left, "Left", "left"},   {Action::Right, "Right", "right"}, {Action::Jump, "Jump", "jump"},
    {Action::Kick, "Kick", "kick"},   {Action::Fire, "Fire shot", "fire"}, {Action::Item1, "Item x2", "item1"},
    {Action::Item2, "Item ice", "item2"}, {Action::Pause, "Pause", "pause"},
};

}  // namespace

const char* InputMap::ActionName(Action a) {
  for (const Named& n : kActionNames)
    if (n.action == a) return n.name;
  return "";
}

// The names have to be ones Input::KeyFromName understands, since Decode reads them back; "Esc"
// works because it is listed there beside "escape". The ranges rely on letters, digits and
// function keys being consecutive in Key. A key without a name gives an empty string.
std::string InputMap::KeyName(Key k) {
  if (k >= Key::A && k <= Key::Z) return std::string(1, char('A' + (int(k) - int(Key::A))));
  if (k >= Key::Num0 && k <= Key::Num9) return std::string(1, char('0' + (int(k) - int(Key::Num0))));
  if (k >= Key::F1 && k <= Key::F12) return "F" + std::to_string(int(k) - int(Key::F1) + 1);
  switch (k) {
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Space: return "Space";
    case Key::Return: return "Return";
    case Key::Escape: return "Esc";
    case Key::Backspace: return "Backspace";
    case Key::Tab: return "Tab";
    case Key::LeftShift: return "LeftShift";
    case Key::RightShift: return "RightShift";
    case Key::LeftCtrl: return "LeftCtrl";
    case Key::RightCtrl: return "RightCtrl";
    default: return "";
  }
}

// The keys stand in the numeric order of Action, which indexes the table. No key appears in both
// defaults, as solo play and Bind require.
InputMap::Bindings InputMap::DefaultBindings(int player) {
  if (player == 1)
    return {Key::Left, Key::Right, Key::Up, Key::K, Key::J, Key::Num8, Key::Num9, Key::P};
  return {Key::A, Key::D, Key::W, Key::F, Key::G, Key::Num1, Key::Num2, Key::Escape};
}

// An out-of-range player is clamped to the nearest table here, whereas Binding answers Unknown.
const InputMap::Bindings& InputMap::BindingsOf(int player) {
  return State().bindings[size_t(std::clamp(player, 0, kPlayers - 1))];
}

Key InputMap::Binding(int player, Action a) {
  if (player < 0 || player >= kPlayers || a >= Action::Count) return Key::Unknown;
  return State().bindings[size_t(player)][size_t(a)];
}

// Refuses a key that any other action of either player uses: with the defaults, player 1 cannot
// take K, and the message names the action of player 2 that has it. Binding an action to the key
// it already has succeeds. On refusal nothing changes, and why may be null.
bool InputMap::Bind(int player, Action a, Key k, std::string* why) {
  auto refuse = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (player < 0 || player >= kPlayers || a >= Action::Count) return refuse("no such action");
  // F11 is the full-screen key everywhere.
  if (!Usable(k) || k == Key::F11) return refuse("that key cannot be bound");
  MapState& s = State();
  for (int p = 0; p < kPlayers; ++p)
    for (int i = 0; i < kActions; ++i) {
      if (s.bindings[size_t(p)][size_t(i)] != k || (p == player && i == int(a))) continue;
      return refuse(KeyName(k) + " is already " + ActionName(Action(i)) + " of player " + std::to_string(p + 1));
    }
  s.bindings[size_t(player)][size_t(a)] = k;
  return true;
}

// The whole table is checked before it is stored, so a clash leaves the old one in place. The
// check is against the other player's keys as they are now, so when both tables change, the order
// of the two calls can matter.
bool InputMap::SetBindings(int player, const Bindings& table, std::string* why) {
  if (player < 0 || player >= kPlayers) return false;
  MapState& s = State();
  // Picks the other player, which works for exactly two.
  const Bindings& other = s.bindings[size_t(1 - player)];
  for (int i = 0; i < kActions; ++i) {
    const Key k = table[size_t(i)];
    bool clash = !Usable(k) || k == Key::F11;
    // Looking at earlier entries is enough to find a duplicate, as each pair is met once.
    for (int j = 0; j < i; ++j) clash |= table[size_t(j)] == k;
    for (Key o : other) clash |= o == k;
    if (clash) {
      if (why) *why = "the keys of player " + std::to_string(player + 1) + " overlap";
      return false;
    }
  }
  s.bindings[size_t(player)] = table;
  return true;
}

void InputMap::ResetBindings() { State().bindings = {DefaultBindings(0), DefaultBindings(1)}; }

// Writes entries such as "left=A", joined by commas, in the order of kActionNames.
std::string InputMap::Encode(const Bindings& table) {
  std::string out;
  for (const Named& n : kActionNames) {
    if (!out.empty()) out += ',';
    out += std::string(n.code) + '=' + KeyName(table[size_t(n.action)]);
  }
  return out;
}

// Entries may come in any order, but each action must appear exactly once with a known key. The
// result is built in a local table, so on failure the caller's stays untouched. Duplicate keys and
// F11 pass here and are turned down by SetBindings.
bool InputMap::Decode(std::string_view text, Bindings* table) {
  Bindings read{};
  std::array<bool, kActions> seen{};
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view code = item.substr(0, eq);
    const Key k = Input::KeyFromName(item.substr(eq + 1));
    const Named* n = nullptr;
    for (const Named& c : kActionNames)
      if (code == c.code) n = &c;
    if (!n || !Usable(k) || seen[size_t(n->action)]) return false;
    seen[size_t(n->action)] = true;
    read[size_t(n->action)] = k;
  }
  if (!std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) return false;
  *table = read;
  return true;
}

bool InputMap::Held(int player, Action a) { return Reads(player, a, Phase::Held); }
bool InputMap::Pressed(int player, Action a) { return Reads(player, a, Phase::Pressed); }
bool InputMap::Released(int player, Action a) { return Reads(player, a, Phase::Released); }

void InputMap::SetActivePlayers(int n) { State().activePlayers = std::clamp(n, 1, kPlayers); }
int InputMap::activePlayers() { return State().activePlayers; }

// A repeated notice for a known pad is ignored, so it keeps its place and its held buttons.
void InputMap::PadAdded(int padId) {
  MapState& s = State();
  for (const Pad& p : s.pads)
    if (p.id == padId) return;
  Pad pad;
  pad.id = padId;
  s.pads.push_back(pad);
}

// Later pads move up: with pads 7 and 9 plugged in, removing 7 hands player 1 the pad 9.
void InputMap::PadRemoved(int padId) {
  auto& pads = State().pads;
  pads.erase(std::remove_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == padId; }), pads.end());
}

// -1 stands both for an unknown pad and for one whose player is not active.
int InputMap::PlayerOfPad(int padId) {
  MapState& s = State();
  for (size_t i = 0; i < s.pads.size(); ++i)
    if (s.pads[i].id == padId) return int(i) < s.activePlayers ? int(i) : -1;
  return -1;
}

int InputMap::padCount() { return int(State().pads.size()); }

// The pad is not looked up until BeginFrame, so it has to be added by then or the event is
// dropped.
void InputMap::InjectPadButton(int padId, PadButton b, bool down) {
  if (b >= PadButton::Count) return;
  State().pending.push_back({padId, false, b, down, 0, 0});
}

void InputMap::InjectPadAxis(int padId, float x, float y) {
  // A NaN would pass through clamp unchanged, so it is stopped here.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  State().pending.push_back({padId, true, PadButton::A, false, std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)});
}

// Asks all plugged-in pads, including those that belong to no active player.
bool InputMap::MenuPressed(PadButton b) {
  if (b >= PadButton::Count) return false;
  for (const Pad& p : State().pads)
    if (p.down[size_t(b)]) return true;
  return false;
}

void InputMap::BeginFrame() {
  MapState& s = State();
  for (Pad& p : s.pads) {
    p.down.fill(false);
    p.up.fill(false);
    // Copied before the queue is applied; afterwards the flags would already hold this frame's
    // stick and no change could be seen.
    p.prevLeft = p.left;
    p.prevRight = p.right;
    p.prevUp = p.upStick;
  }
  std::vector<PadEvent> later;
  // One flag per pad and button in a flat list: button 3 of the second pad is at kButtons + 3. The
  // pad list does not change during the loop, so the positions stay valid.
  std::vector<bool> pressedNow(s.pads.size() * kButtons, false);
  for (const PadEvent& e : std::exchange(s.pending, {})) {
    auto it = std::find_if(s.pads.begin(), s.pads.end(), [&](const Pad& p) { return p.id == e.padId; });
    if (it == s.pads.end()) continue;  // a pad that was never plugged in, or is gone
    Pad& p = *it;
    if (e.axis) {
      // Each axis event replaces the whole stick position, so the last one in a frame decides.
      p.x = e.x;
      p.y = e.y;
      p.left = e.x <= -kStickDeadZone;
      p.right = e.x >= kStickDeadZone;
      p.upStick = e.y <= -0.7f;  // the stick pushed well up (SDL's y grows downwards)
      continue;
    }
    const size_t b = size_t(e.button);
    const size_t slot = size_t(it - s.pads.begin()) * kButtons + b;
    // As with keys, a release of a button pressed this frame waits for the next frame.
    if (!e.down && pressedNow[slot]) {
      later.push_back(e);
      continue;
    }
    // A down for a button already held is not a new press.
    if (e.down && !p.held[b]) {
      p.down[b] = true;
      pressedNow[slot] = true;
    }
    if (!e.down && p.held[b]) p.up[b] = true;
    p.held[b] = e.down;
  }
  s.pending = std::move(later);
}

// Goes further than ResetBindings: plugged-in pads, queued events and the player count go too, so
// pads have to be added again.
void InputMap::Reset() { State() = MapState{}; }
