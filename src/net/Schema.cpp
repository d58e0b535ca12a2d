/*
 * Builds the field tables of the room records and uses them to turn states into bytes and back.
 * The order of a table fixes both a field's wire index and its place among the flat leaves, so
 * encoder and decoder agree only while they hold the same tables; a record carries no names.
 * Encoding walks two flat states side by side and writes what differs. Decoding gives a tree
 * holding just the fields that were present, ApplyChanges merges that tree into a kept state, and
 * the path readers at the end look values up in it.
 */
#include "net/Schema.h"

#include <cmath>
#include <memory>

namespace net {

const char* WireTypeName(WireType type) {
  switch (type) {
    case WireType::Number: return "number";
    case WireType::Boolean: return "boolean";
    case WireType::String: return "string";
    case WireType::Ref: return "ref";
  }
  return "?";
}

int Schema::FieldIndex(std::string_view n) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == n) return int(i);
  return -1;
}

namespace {

struct Decl {
  const char* name;
  WireType type;
  // Must be set for a Ref, because Build reads the child's leafCount; stays null for the other
  // types.
  const Schema* child = nullptr;
};

Schema Build(const char* name, std::initializer_list<Decl> decls) {
  Schema s;
  s.name = name;
  for (const Decl& d : decls) {
    // The field starts at the number of leaves counted so far, and a ref then advances that count
    // by its child's whole size. In the match room the four players take leaves 0 to 63, the ball
    // 64 to 67, and stadium_id, wire index 5, lands on leaf 68.
    Field f{d.name, d.type, d.child, s.leafCount};
    s.leafCount += d.type == WireType::Ref ? d.child->leafCount : 1;
    s.fields.push_back(std::move(f));
  }
  return s;
}

constexpr WireType N = WireType::Number, B = WireType::Boolean, S = WireType::String, R = WireType::Ref;

}  // namespace

// The order here must match the leaf::Player enum, and the 16 fields must match kPlayerLeaves. The
// static is built on the first call and keeps its address, so Field::child and FlatState::schema
// can point to it for the life of the program.
const Schema& NetworkPlayerSchema() {
  static const Schema s = Build("NetworkPlayer",
                                {{"isHost", B}, {"playerID", N}, {"selected_head", N}, {"side", N}, {"xPos", N},
                                 {"yPos", N}, {"hasLoaded", B}, {"hasUsedIce", B}, {"hasUsedX2", B},
                                 {"isFrozen", B}, {"isBig", B}, {"isWalkingLeft", B}, {"isWalkingRight", B},
                                 {"isShootingBall", B}, {"canShootFire", B}, {"playerName", S}});
  return s;
}

const Schema& NetworkBallSchema() {
  static const Schema s = Build("NetworkBall", {{"xPos", N}, {"yPos", N}, {"rotation", N}, {"isOnFire", B}});
  return s;
}

// Four players, the ball and 40 fields of the room's own make 45 wire indices and 4 * 16 + 4 + 40
// = 108 leaves. The leaf::Room enum and RoomLeaf() repeat these positions by hand, so a field
// inserted or moved here has to be moved there too.
const Schema& OneVSOneRoomStateSchema() {
  static const Schema s = [] {
    const Schema* p = &NetworkPlayerSchema();
    return Build("OneVSOneRoomState",
                 {{"leftPlayer", R, p},
                  {"rightPlayer", R, p},
                  {"leftPlayer1", R, p},
                  {"rightPlayer1", R, p},
                  {"ball", R, &NetworkBallSchema()},
                  {"stadium_id", N},
                  {"ball_id", N},
                  {"gameState", N},
                  {"ready_to_start", B},
                  {"seconds_left", N},
                  {"goals_left", N},
                  {"goals_right", N},
                  {"surrender_left", B},
                  {"surrender_right", B},
                  {"amount_coins", N},
                  {"isTournment", B},
                  {"waitingForGoldenGoal", B},
                  {"tournmentMatchNumber", N},
                  {"LeftPostX", N},
                  {"LeftPostY", N},
                  {"LeftPostWidth", N},
                  {"LeftPostHeight", N},
                  {"LeftPostAngle", N},
                  {"RightPostX", N},
                  {"RightPostY", N},
                  {"RightPostWidth", N},
                  {"RightPostHeight", N},
                  {"RightPostAngle", N},
                  {"LeftDetectorX", N},
                  {"LeftDetectorY", N},
                  {"LeftDetectorWidth", N},
                  {"LeftDetectorHeight", N},
                  {"RightDetectorX", N},
                  {"RightDetectorY", N},
                  {"RightDetectorWidth", N},
                  {"RightDetectorHeight", N},
                  {"RoofX", N},
                  {"RoofY", N},
                  {"RoofWidth", N},
                  {"RoofHeight", N},
                  {"isTablet", B},
                  {"FootSensorX", N},
                  {"FootSensorY", N},
                  {"FootSensorWidth", N},
                  {"FootSensorHeight", N}});
  }();
  return s;
}

// Without refs each field is one leaf, so wire index and leaf number are the same here.
const Schema& TournmentRoomStateSchema() {
  static const Schema s = Build("TournmentRoomState",
                                {{"player1Name", S},
                                 {"player1Ready", B},
                                 {"player2Name", S},
                                 {"player2Ready", B},
                                 {"player3Name", S},
                                 {"player3Ready", B},
                                 {"player4Name", S},
                                 {"player4Ready", B},
                                 {"match1Winner", S},
                                 {"match1WinnerReady", B},
                                 {"match2Winner", S},
                                 {"match2WinnerReady", B},
                                 {"match3Winner", S},
                                 {"tournmentStage", N},
                                 {"hasFinishedMatch1", B},
                                 {"hasFinishedMatch2", B},
                                 {"hasFinishedMatch3", B},
                                 {"fee", N}});
  return s;
}

const Schema* SchemaOf(StateKind kind) {
  switch (kind) {
    case StateKind::OneVSOne: return &OneVSOneRoomStateSchema();
    case StateKind::Tournment: return &TournmentRoomStateSchema();
  }
  // Reached when the kind holds a value outside the enum, such as one cast from a byte.
  // RoomView::schema() dereferences the result, so it relies on a known kind.
  return nullptr;
}

namespace {

bool SameLeaf(WireType t, const Leaf& a, const Leaf& b) {
  switch (t) {
    // Compares bits, not values: a NaN equals the same NaN and is not sent again with each patch,
    // while 0.0 and -0.0 count as different.
    case WireType::Number: return std::memcmp(&a.number, &b.number, sizeof(float)) == 0;
    case WireType::Boolean: return a.boolean == b.boolean;
    case WireType::String: return a.text == b.text;
    case WireType::Ref: return true;
  }
  return true;
}

void WriteLeaf(Writer& out, size_t index, WireType type, const Leaf& c) {
  out.U8(uint8_t(index));
  out.U8(uint8_t(type));
  switch (type) {
    case WireType::Number: out.F32(c.number); break;
    case WireType::Boolean: out.U8(c.boolean ? 1 : 0); break;
    // Cut to the limit because DecodeRecord reads texts with that same limit and would refuse the
    // record otherwise.
    case WireType::String: out.Str(c.text.size() > kMaxStateText ? c.text.substr(0, kMaxStateText) : c.text); break;
    case WireType::Ref: break;
  }
}

// cur and prev point to the first leaf of this record, and Field::leaf counts from there, so the
// same code serves the room and a nested child. If only the ball's xPos changed, the output is 4,
// 3 (the ref), 0, 0 (the number), the float, then 0xFF for the ball and 0xFF for the room.
bool EncodeFields(Writer& out, const Schema& schema, const Leaf* cur, const Leaf* prev) {
  bool any = false;
  for (size_t i = 0; i < schema.fields.size(); ++i) {
    const Field& f = schema.fields[i];
    if (f.type == WireType::Ref) {
      const size_t mark = out.size();
      out.U8(uint8_t(i));
      out.U8(uint8_t(f.type));
      const bool inner = EncodeFields(out, *f.child, cur + f.leaf, prev ? prev + f.leaf : nullptr);
      // Whether the child has changes is known only after encoding it, so its head is written
      // first and taken back, closing mark included, when nothing differed. In a full state the
      // child stays in any case.
      if (prev && !inner) {
        out.Truncate(mark);
        continue;
      }
      any = true;
      continue;
    }
    const Leaf& c = cur[f.leaf];
    if (prev && SameLeaf(f.type, c, prev[f.leaf])) continue;
    WriteLeaf(out, i, f.type, c);
    any = true;
  }
  out.U8(kEndOfRecord);
  return any;
}

// EncodeFields for a patch, reading only the leaves listed from `at` on (absolute leaf numbers in
// rising order; `base` is the first leaf of this record).
bool EncodeListedFields(Writer& out, const Schema& schema, const Leaf* cur, const Leaf* prev, size_t base,
                        const uint16_t*& at, const uint16_t* end) {
  bool any = false;
  for (size_t i = 0; i < schema.fields.size(); ++i) {
    const Field& f = schema.fields[i];
    const size_t first = base + f.leaf;
    while (at != end && *at < first) ++at;
    // Nothing further is listed; the closing mark after the loop is still written.
    if (at == end) break;
    if (f.type == WireType::Ref) {
      if (*at >= first + f.child->leafCount) continue;  // nothing listed inside it
      const size_t mark = out.size();
      out.U8(uint8_t(i));
      out.U8(uint8_t(f.type));
      if (!EncodeListedFields(out, *f.child, cur + f.leaf, prev + f.leaf, first, at, end)) {
        // `at` is not moved back with the output: the leaves it passed were compared and found
        // equal.
        out.Truncate(mark);
        continue;
      }
      any = true;
      continue;
    }
    if (*at != first) continue;
    const Leaf& c = cur[f.leaf];
    if (SameLeaf(f.type, c, prev[f.leaf])) continue;
    WriteLeaf(out, i, f.type, c);
    any = true;
  }
  out.U8(kEndOfRecord);
  return any;
}

}  // namespace

// Leaves are matched by position alone, so cur and prev must be of the same schema.
bool EncodeRecord(Writer& out, const FlatState& cur, const FlatState* prev) {
  return EncodeFields(out, *cur.schema, cur.leaves.data(), prev ? prev->leaves.data() : nullptr);
}

bool EncodeChangedRecord(Writer& out, const FlatState& cur, const FlatState& prev, std::span<const uint16_t> changed) {
  const uint16_t* at = changed.data();
  return EncodeListedFields(out, *cur.schema, cur.leaves.data(), prev.leaves.data(), 0, at, at + changed.size());
}

// On false, changes may already hold the fields read before the bad one, so the caller must
// discard it. Nesting goes only as deep as the schema declares, whatever the bytes say.
bool DecodeRecord(Reader& in, const Schema& schema, StateRecord& changes) {
  int last = -1;
  for (;;) {
    const uint8_t index = in.U8();
    if (!in.ok()) return false;
    if (index == kEndOfRecord) return true;
    // Starting from -1 lets index 0 through, and `<=` refuses a repeated index as well as a
    // falling one.
    if (int(index) <= last || index >= schema.fields.size()) return false;
    last = index;
    const Field& f = schema.fields[index];
    if (in.U8() != uint8_t(f.type) || !in.ok()) return false;
    StateValue v;
    switch (f.type) {
      case WireType::Number: {
        const float x = in.F32();
        if (!std::isfinite(x)) return false;
        v.value = x;
        break;
      }
      case WireType::Boolean: {
        const uint8_t b = in.U8();
        if (b > 1) return false;
        v.value = b == 1;
        break;
      }
      case WireType::String: v.value = in.Str(kMaxStateText); break;
      case WireType::Ref: {
        auto child = std::make_shared<StateRecord>();
        // The nested call stops after the child's own closing mark, which leaves the reader at the
        // parent's next entry.
        if (!DecodeRecord(in, *f.child, *child)) return false;
        v.value = std::move(child);
        break;
      }
    }
    // Catches a value cut short by the end of the data before it is stored.
    if (!in.ok()) return false;
    changes[index] = std::move(v);
  }
}

StateRecord NewRecord(const Schema& schema) {
  StateRecord r;
  for (size_t i = 0; i < schema.fields.size(); ++i) {
    const Field& f = schema.fields[i];
    StateValue v;
    switch (f.type) {
      case WireType::Number: v.value = 0.0f; break;
      case WireType::Boolean: v.value = false; break;
      case WireType::String: v.value = std::string(); break;
      // Each ref gets a child of its own; a shared one would make a patch to one player show up in
      // the others.
      case WireType::Ref: v.value = std::make_shared<StateRecord>(NewRecord(*f.child)); break;
    }
    r[int(i)] = std::move(v);
  }
  return r;
}

// Children are changed in place through their shared pointers, so a plain copy of a state shares
// them and sees later merges too.
void ApplyChanges(StateRecord& state, const StateRecord& changes) {
  for (const auto& [index, value] : changes) {
    auto* child = std::get_if<std::shared_ptr<StateRecord>>(&value.value);
    if (child && *child) {
      // Assigning the child outright would lose its unchanged fields: a patch with only xPos would
      // leave a player with nothing else.
      auto& slot = state[index];
      auto* mine = std::get_if<std::shared_ptr<StateRecord>>(&slot.value);
      if (!mine || !*mine) {
        slot.value = std::make_shared<StateRecord>();
        mine = std::get_if<std::shared_ptr<StateRecord>>(&slot.value);
      }
      ApplyChanges(**mine, **child);
      continue;
    }
    state[index] = value;
  }
}

// Takes one name per round: "leftPlayer.xPos" finds index 0, steps into that child and its schema,
// then finds index 4. A path that ends on a ref returns the ref itself. The pointer refers into
// the state and lasts no longer than that entry.
const StateValue* Find(const StateRecord& state, const Schema& schema, std::string_view path) {
  const StateRecord* rec = &state;
  const Schema* sch = &schema;
  for (;;) {
    const size_t dot = path.find('.');
    const std::string_view head = path.substr(0, dot);
    const int i = sch->FieldIndex(head);
    if (i < 0) return nullptr;
    auto it = rec->find(i);
    if (it == rec->end()) return nullptr;
    if (dot == std::string_view::npos) return &it->second;
    auto* child = std::get_if<std::shared_ptr<StateRecord>>(&it->second.value);
    if (!child || !*child || !sch->fields[size_t(i)].child) return nullptr;
    rec = child->get();
    sch = sch->fields[size_t(i)].child;
    path = path.substr(dot + 1);
  }
}

// A missing field, an unknown path and a field of another type all read as 0, so the result can't
// be told from a real 0; Find() shows whether the field is there.
float NumberAt(const StateRecord& state, const Schema& schema, std::string_view path) {
  const StateValue* v = Find(state, schema, path);
  const float* f = v ? std::get_if<float>(&v->value) : nullptr;
  return f ? *f : 0.0f;
}

bool BooleanAt(const StateRecord& state, const Schema& schema, std::string_view path) {
  const StateValue* v = Find(state, schema, path);
  const bool* b = v ? std::get_if<bool>(&v->value) : nullptr;
  return b && *b;
}

std::string TextAt(const StateRecord& state, const Schema& schema, std::string_view path) {
  const StateValue* v = Find(state, schema, path);
  const std::string* s = v ? std::get_if<std::string>(&v->value) : nullptr;
  return s ? *s : std::string();
}

}  // namespace net
