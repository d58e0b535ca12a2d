#pragma once
// Player actions on top of the keyboard and gamepads. Each of the two players on a device has a
// key for every action (the binding tables; no key serves two actions or two players), and the
// pads join as players in the order they are plugged in: the first pad plays player 1, the second
// player 2. A pad whose player is not in the match (the second pad while one person plays) is
// ignored until a match for two starts.
#include <array>
#include <string>
#include <string_view>

#include "platform/Input.h"

enum class Action { Left, Right, Jump, Kick, Fire, Item1, Item2, Pause, Count };

// The buttons of a game controller, by their place on an Xbox-style pad.
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

class InputMap {
 public:
  static constexpr int kPlayers = 2;
  static constexpr int kActions = int(Action::Count);
  using Bindings = std::array<Key, kActions>;

  static const char* ActionName(Action a);  // "Left", "Jump", ... as the settings screen shows them
  static std::string KeyName(Key k);        // "A", "Up", "F11", ...; KeyFromName reads it back

  // Player 1: A/D, W, F (kick), G (fire), 1 and 2 (items), Esc. Player 2: the arrows, K (kick),
  // J (fire), 8 and 9 (items), P.
  static Bindings DefaultBindings(int player);
  static const Bindings& BindingsOf(int player);
  static Key Binding(int player, Action a);
  // Binds a key to one player's action. Refused (false, with *why fit to show) when the key is
  // unusable or already bound to any other action of either player; binding a key to the action
  // it already has is accepted.
  static bool Bind(int player, Action a, Key k, std::string* why = nullptr);
  // Replaces one player's whole table; refused, changing nothing, when it repeats a key or uses
  // one of the other player's.
  static bool SetBindings(int player, const Bindings& table, std::string* why = nullptr);
  static void ResetBindings();  // both players back to the defaults
  // A table as text ("left=A,right=D,...") for the profile store, and back; a text that does
  // not name every action with a usable key reads as nothing.
  static std::string Encode(const Bindings& table);
  static bool Decode(std::string_view text, Bindings* table);

  // An action of a player, from their keys, their pad's buttons or its left stick.
  static bool Held(int player, Action a);
  static bool Pressed(int player, Action a);   // went down this frame
  static bool Released(int player, Action a);  // went up this frame

  // How many people play the match on this device (1, or 2 in a two-player match).
  static void SetActivePlayers(int n);
  static int activePlayers();

  // Pads by the back-end's instance id. PadAdded gives the pad the next player slot; removing a
  // pad moves the later pads up.
  static void PadAdded(int padId);
  static void PadRemoved(int padId);
  // The player (0 or 1) a pad drives now, or -1 when it is ignored.
  static int PlayerOfPad(int padId);
  static int padCount();
  // A button or the left stick's sideways position (-1..1) of a pad; applied at the next frame.
  static void InjectPadButton(int padId, PadButton b, bool down);
  static void InjectPadAxis(int padId, float x, float y);
  // A menu button of any plugged pad went down this frame, whatever player it plays.
  static bool MenuPressed(PadButton b);

  // Starts a frame: applies the queued pad events (the engine calls it in the input phase).
  static void BeginFrame();
  // Forgets pads, their state, and puts the defaults back.
  static void Reset();
};
