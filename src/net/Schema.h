#pragma once
// The synchronised room records, declared field by field with their wire index (position, from 0)
// and wire type, and their encoding: a record is a run of (index, wire type, value) entries in
// rising index order closed by kEndOfRecord; a "ref" value is the child record itself. A full state
// carries every field; a patch carries only the fields that changed, by the same rules.
//
// The server keeps a state flat: every leaf (non-ref field) of the record tree in declaration
// order, so comparing two states is a walk over two arrays. The client keeps the decoded tree
// (StateRecord) that the room client hands to the game.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <map>
#include <memory>
#include <variant>

#include "net/Wire.h"

namespace net {

// A decoded state as the client keeps it: fields by wire index; a "ref" field holds its child.
struct StateValue;
using StateRecord = std::map<int, StateValue>;
struct StateValue {
  std::variant<std::monostate, float, bool, std::string, std::shared_ptr<StateRecord>> value;
};

enum class WireType : uint8_t { Number = 0, Boolean = 1, String = 2, Ref = 3 };
const char* WireTypeName(WireType type);  // "number", "boolean", "string", "ref"

constexpr uint8_t kEndOfRecord = 0xFF;
constexpr size_t kMaxStateText = 256;  // longest text field a state may carry, in bytes

struct Schema;
struct Field {
  std::string name;
  WireType type;
  const Schema* child = nullptr;  // for "ref"
  size_t leaf = 0;                // first leaf of this field in the flat form
};

struct Schema {
  std::string name;
  std::vector<Field> fields;
  size_t leafCount = 0;
  int FieldIndex(std::string_view name) const;  // -1 when absent
};

const Schema& NetworkPlayerSchema();
const Schema& NetworkBallSchema();
const Schema& OneVSOneRoomStateSchema();
const Schema& TournmentRoomStateSchema();

// Which record a room's state is; sent with the join answer.
enum class StateKind : uint8_t { OneVSOne = 0, Tournment = 1 };
const Schema* SchemaOf(StateKind kind);  // nullptr for an unknown kind

// Fixed leaf positions of the two room states, for the server's fast access.
namespace leaf {
constexpr size_t kPlayerLeaves = 16, kBallLeaves = 4;
// NetworkPlayer fields
enum Player : size_t {
  isHost, playerID, selected_head, side, xPos, yPos, hasLoaded, hasUsedIce, hasUsedX2, isFrozen, isBig,
  isWalkingLeft, isWalkingRight, isShootingBall, canShootFire, playerName
};
enum Ball : size_t { ballX, ballY, rotation, isOnFire };
// Player record r (0 leftPlayer, 1 rightPlayer, 2 leftPlayer1, 3 rightPlayer1), field f.
constexpr size_t PlayerLeaf(int r, size_t f) { return size_t(r) * kPlayerLeaves + f; }
constexpr size_t BallLeaf(size_t f) { return 4 * kPlayerLeaves + f; }
// The room's own fields, index 5 (stadium_id) and up.
constexpr size_t RoomLeaf(size_t index) { return 4 * kPlayerLeaves + kBallLeaves + index - 5; }
enum Room : size_t {
  stadium_id = 5, ball_id, gameState, ready_to_start, seconds_left, goals_left, goals_right, surrender_left,
  surrender_right, amount_coins, isTournment, waitingForGoldenGoal, tournmentMatchNumber, LeftPostX,
  isTablet = 40, FootSensorX
};
}  // namespace leaf

struct Leaf {
  float number = 0;
  bool boolean = false;
  std::string text;
};

// A state in flat form: one Leaf per leaf of the schema.
struct FlatState {
  const Schema* schema = nullptr;
  std::vector<Leaf> leaves;

  FlatState() = default;
  explicit FlatState(const Schema& s) : schema(&s), leaves(s.leafCount) {}
  Leaf& operator[](size_t i) { return leaves[i]; }
  const Leaf& operator[](size_t i) const { return leaves[i]; }
};

// Writes the record: every field when prev is null, otherwise only the fields whose value differs
// from prev (a ref only when something inside it differs). Returns whether any field was written;
// the closing mark is always written.
bool EncodeRecord(Writer& out, const FlatState& cur, const FlatState* prev);
// The same bytes as EncodeRecord(out, cur, &prev) when `changed` lists, in rising order, every leaf
// whose value differs between the two (it may list more), but only the listed leaves are read: a
// room whose update changes a few positions does not walk its whole state twice.
bool EncodeChangedRecord(Writer& out, const FlatState& cur, const FlatState& prev, std::span<const uint16_t> changed);

// Reads one record of the given schema into changes (only the fields present). Refuses an index
// the schema does not declare, a wire type that differs from the declared one, indices out of
// rising order, a boolean other than 0 or 1, a non-finite number and an oversized text.
bool DecodeRecord(Reader& in, const Schema& schema, StateRecord& changes);

// A state with every field at its neutral value (false, 0, empty) and every ref present.
StateRecord NewRecord(const Schema& schema);
// Merges decoded changes into a state (refs field by field).
void ApplyChanges(StateRecord& state, const StateRecord& changes);

// Reading a decoded state by path ("leftPlayer.xPos"); neutral values for absent fields.
const StateValue* Find(const StateRecord& state, const Schema& schema, std::string_view path);
float NumberAt(const StateRecord& state, const Schema& schema, std::string_view path);
bool BooleanAt(const StateRecord& state, const Schema& schema, std::string_view path);
std::string TextAt(const StateRecord& state, const Schema& schema, std::string_view path);

}  // namespace net
