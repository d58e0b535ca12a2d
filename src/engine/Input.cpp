/*
 * Keeps the keyboard state and turns injected input into the events of a frame. The Inject
 * functions just queue; TakeFrameEvents, meant to run once at the start of a frame, applies queued
 * key events to held, down and up and hands out what is due. The key getters read those arrays, so
 * their answers hold until the next call. The gamepad side in InputMap is advanced and reset along
 * with it.
 */
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "engine/InputQueue.h"
#include "platform/InputMap.h"

namespace {

constexpr size_t kKeyCount = size_t(Key::Count);

struct KeyboardState {
  std::array<bool, kKeyCount> held{}, down{}, up{};
  std::vector<InputEvent> pending;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

bool Valid(Key k) { return k > Key::Unknown && k < Key::Count; }

void Enqueue(InputEvent e) { State().pending.push_back(std::move(e)); }

}  // namespace

bool Input::GetKey(Key k) { return Valid(k) && State().held[size_t(k)]; }
bool Input::GetKeyDown(Key k) { return Valid(k) && State().down[size_t(k)]; }
bool Input::GetKeyUp(Key k) { return Valid(k) && State().up[size_t(k)]; }

// Case, spaces and underscores do not matter: "Left_Shift" is looked up as "leftshift". Single
// characters are tested first, so "f" is the letter while "f12" is a function key; "f13" and
// unlisted names give Unknown.
Key Input::KeyFromName(std::string_view name) {
  std::string n;
  for (char c : name)
    if (c != ' ' && c != '_') n += char(std::tolower(static_cast<unsigned char>(c)));
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Key(int(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return Key(int(Key::Num0) + (n[0] - '0'));
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    int f = 0;
    for (size_t i = 1; i < n.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(n[i]))) return Key::Unknown;
      f = f * 10 + (n[i] - '0');
    }
    return f >= 1 && f <= 12 ? Key(int(Key::F1) + f - 1) : Key::Unknown;
  }
  static const std::pair<const char*, Key> kNamed[] = {
      {"left", Key::Left},           {"right", Key::Right},         {"up", Key::Up},
      {"down", Key::Down},           {"space", Key::Space},         {"return", Key::Return},
      {"enter", Key::Return},        {"escape", Key::Escape},       {"esc", Key::Escape},
      {"backspace", Key::Backspace}, {"tab", Key::Tab},             {"leftshift", Key::LeftShift},
      {"rightshift", Key::RightShift}, {"leftctrl", Key::LeftCtrl}, {"rightctrl", Key::RightCtrl},
  };
  for (auto& [text, key] : kNamed)
    if (n == text) return key;
  return Key::Unknown;
}

void Input::InjectKey(Key k, bool down) {
  if (!Valid(k)) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = k;
  e.down = down;
  Enqueue(std::move(e));
}

void Input::InjectPointer(const PointerEvent& p) {
  InputEvent e;
  e.kind = InputEvent::Kind::Pointer;
  e.pointer = p;
  Enqueue(std::move(e));
}

void Input::InjectText(std::string_view utf8) {
  if (utf8.empty()) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::string(utf8);
  Enqueue(std::move(e));
}

std::vector<InputEvent> InputQueue::TakeFrameEvents() {
  InputMap::BeginFrame();
  KeyboardState& s = State();
  s.down.fill(false);
  s.up.fill(false);
  std::array<bool, kKeyCount> deferred{};
  std::vector<InputEvent> due, later;
  for (InputEvent& e : std::exchange(s.pending, {})) {
    if (e.kind != InputEvent::Kind::Key) {
      due.push_back(std::move(e));
      continue;
    }
    const size_t k = size_t(e.key);
    // A press and release arriving together would otherwise cancel out before anyone read them.
    // For down, up, down in one frame, the first down is due now and the other two wait, in order.
    if (deferred[k] || (!e.down && s.down[k])) {
      deferred[k] = true;
      later.push_back(std::move(e));
      continue;
    }
    if (e.down) {
      // A down for a key already held is still passed on, marked as a repeat, but does not count
      // as a new press.
      e.repeat = s.held[k];
      if (!e.repeat) s.down[k] = true;
      s.held[k] = true;
    } else if (s.held[k]) {
      s.held[k] = false;
      s.up[k] = true;
    }
    // A release of a key that was not held is returned as well, though it changes no state.
    due.push_back(std::move(e));
  }
  s.pending = std::move(later);
  return due;
}

// This also restores the default bindings and forgets the plugged-in pads, because InputMap::Reset
// rebuilds its whole state.
void InputQueue::Clear() {
  State() = KeyboardState{};
  InputMap::Reset();
}
