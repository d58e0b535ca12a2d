/*
 * Turns packet variants into bytes and bytes back into packets. The encoder writes a kind byte and
 * then the fields in the order, and under the limits, that the matching decoder case uses, so the
 * two sides must change together. Decoders mostly read straight through, because a Reader that has
 * failed stays failed, and test the outcome before they return a packet. State packets are the
 * exception: their record passes through as raw bytes, since decoding it needs the room's schema.
 */
#include "net/Protocol.h"

#include <cmath>

namespace net {

namespace {

// Counts bytes, as Reader::Str does, so a text cut here passes the length check of a decoder that
// uses the same limit.
std::string Cut(const std::string& s, size_t max) { return s.size() > max ? s.substr(0, max) : s; }

// Options travel as compact JSON text; a value that is not an object, too long or with too many
// keys is refused.
bool ParseOptions(const std::string& text, OrderedJson& out) {
  // The last argument turns exceptions off: invalid JSON gives a discarded value, which the next
  // line refuses.
  out = OrderedJson::parse(text, nullptr, false);
  return !out.is_discarded() && out.is_object() && out.size() <= kMaxOptionKeys;
}

}  // namespace

void WritePayload(Writer& out, const Payload& payload) {
  if (const auto* i = std::get_if<int32_t>(&payload)) {
    out.U8(uint8_t(PayloadTag::Int));
    out.I32(*i);
  } else if (const auto* f = std::get_if<float>(&payload)) {
    out.U8(uint8_t(PayloadTag::Float));
    out.F32(*f);
  } else if (const auto* s = std::get_if<std::string>(&payload)) {
    out.U8(uint8_t(PayloadTag::Text));
    out.Str(Cut(*s, kMaxPayloadText));
  } else {
    out.U8(uint8_t(PayloadTag::None));
  }
}

// On false the payload may already have been overwritten, so the caller has to drop it.
bool ReadPayload(Reader& in, Payload& payload) {
  switch (PayloadTag(in.U8())) {
    case PayloadTag::None: payload = std::monostate{}; break;
    case PayloadTag::Int: payload = in.I32(); break;
    case PayloadTag::Float: {
      const float f = in.F32();
      // NaN and the infinities are refused here. A short read gives 0, which passes this test and
      // is caught by the final ok().
      if (!std::isfinite(f)) return false;
      payload = f;
      break;
    }
    case PayloadTag::Text: payload = in.Str(kMaxPayloadText); break;
    default: return false;
  }
  // Needed even for None: with no byte left, U8 returns 0, which equals the None tag, and only
  // ok() tells the two apart.
  return in.ok();
}

std::vector<uint8_t> Encode(const ClientPacket& packet) {
  Writer w;
  if (const auto* j = std::get_if<JoinRequest>(&packet)) {
    w.U8(uint8_t(j->kind));
    w.U32(j->requestId);
    // The limit depends on the kind, and DecodeClientPacket makes the same choice; if they
    // differed, a long target could be refused on arrival.
    w.Str(Cut(j->target, j->kind == Kind::JoinById ? kMaxRoomId : kMaxRoomName));
    // Options that dump to more than 1024 bytes lose their closing brace here, and ParseOptions
    // then refuses the packet, so callers must keep them below the limit.
    w.Str(Cut(j->options.dump(), kMaxOptions));
  } else if (const auto* r = std::get_if<ReservationRequest>(&packet)) {
    w.U8(uint8_t(Kind::ConsumeReservation));
    w.U32(r->requestId);
    w.Str(Cut(r->reservation, kMaxReservation));
  } else if (const auto* l = std::get_if<LeaveRequest>(&packet)) {
    w.U8(uint8_t(Kind::Leave));
    w.U32(l->roomRef);
    w.U8(l->consented ? 1 : 0);
  } else if (const auto* m = std::get_if<MessagePacket>(&packet)) {
    w.U8(uint8_t(Kind::Message));
    w.U32(m->roomRef);
    w.Str(Cut(m->type, kMaxMessageType));
    WritePayload(w, m->payload);
  } else if (const auto* s = std::get_if<StatsRequest>(&packet)) {
    w.U8(uint8_t(Kind::Stats));
    w.U32(s->requestId);
  }
  return w.Take();
}

std::vector<uint8_t> Encode(const ServerPacket& packet) {
  Writer w;
  if (const auto* j = std::get_if<JoinedAnswer>(&packet)) {
    w.U8(uint8_t(Kind::Joined));
    w.U32(j->requestId);
    w.U32(j->roomRef);
    w.Str(Cut(j->roomId, kMaxRoomId));
    w.Str(Cut(j->roomName, kMaxRoomName));
    w.Str(Cut(j->sessionId, kMaxRoomId));
    w.U8(uint8_t(j->stateKind));
  } else if (const auto* f = std::get_if<JoinFailedAnswer>(&packet)) {
    w.U8(uint8_t(Kind::JoinFailed));
    w.U32(f->requestId);
    w.I32(f->code);
    w.Str(Cut(f->message, kMaxErrorText));
  } else if (const auto* m = std::get_if<MessagePacket>(&packet)) {
    w.U8(uint8_t(Kind::RoomMessage));
    w.U32(m->roomRef);
    w.Str(Cut(m->type, kMaxMessageType));
    WritePayload(w, m->payload);
  } else if (const auto* s = std::get_if<StatePacket>(&packet)) {
    // EncodeState builds the whole packet, kind byte included, so the local writer stays empty on
    // this path.
    return EncodeState(s->full, s->roomRef, s->seq, s->record);
  } else if (const auto* l = std::get_if<LeftAnswer>(&packet)) {
    w.U8(uint8_t(Kind::LeftRoom));
    w.U32(l->roomRef);
    w.I32(l->code);
  } else if (const auto* a = std::get_if<StatsAnswer>(&packet)) {
    w.U8(uint8_t(Kind::StatsAnswer));
    w.U32(a->requestId);
    w.Str(Cut(a->json, kMaxStatsText));
  } else if (const auto* e = std::get_if<SeatElsewhereAnswer>(&packet)) {
    w.U8(uint8_t(Kind::SeatElsewhere));
    w.U32(e->requestId);
    w.Str(Cut(e->reservation, kMaxReservation));
  }
  return w.Take();
}

// Must write the same nine bytes as the head in EncodeState, because DecodeServerPacket expects
// the record at offset 9 whichever of the two built the packet.
void BeginState(Writer& out, bool full, uint32_t roomRef, uint32_t seq) {
  out.U8(uint8_t(full ? Kind::FullState : Kind::StatePatch));
  out.U32(roomRef);
  out.U32(seq);
}

std::vector<uint8_t> EncodeState(bool full, uint32_t roomRef, uint32_t seq, const std::vector<uint8_t>& record) {
  std::vector<uint8_t> out;
  // The head takes 9 bytes: 1 for the kind, 4 for roomRef and 4 for seq.
  out.reserve(9 + record.size());
  out.push_back(uint8_t(full ? Kind::FullState : Kind::StatePatch));
  // Lowest byte first, as Writer::U32 does: a roomRef of 0x01020304 goes out as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(roomRef >> (8 * i)));
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(seq >> (8 * i)));
  out.insert(out.end(), record.begin(), record.end());
  return out;
}

std::optional<ClientPacket> DecodeClientPacket(const uint8_t* data, size_t size) {
  Reader in(data, size);
  // An empty packet reads as kind 0, which no enumerator uses, so it ends in the default case.
  const Kind kind = Kind(in.U8());
  switch (kind) {
    case Kind::JoinOrCreate:
    case Kind::Create:
    case Kind::JoinById: {
      JoinRequest j;
      j.kind = kind;
      j.requestId = in.U32();
      j.target = in.Str(kind == Kind::JoinById ? kMaxRoomId : kMaxRoomName);
      const std::string options = in.Str(kMaxOptions);
      // Done() comes first, so the JSON parser runs only on a text that was read completely from a
      // packet with nothing left over.
      if (!in.Done() || !ParseOptions(options, j.options)) return std::nullopt;
      return j;
    }
    case Kind::ConsumeReservation: {
      ReservationRequest r;
      r.requestId = in.U32();
      r.reservation = in.Str(kMaxReservation);
      if (!in.Done()) return std::nullopt;
      return r;
    }
    case Kind::Leave: {
      LeaveRequest l;
      l.roomRef = in.U32();
      const uint8_t c = in.U8();
      // Only 0 and 1 are accepted, so each leave request has a single encoded form.
      if (!in.Done() || c > 1) return std::nullopt;
      l.consented = c == 1;
      return l;
    }
    case Kind::Message: {
      MessagePacket m;
      m.roomRef = in.U32();
      m.type = in.Str(kMaxMessageType);
      // ReadPayload has to run before Done(), since the payload is the last field and Done()
      // expects it to be consumed.
      if (!ReadPayload(in, m.payload) || !in.Done() || m.type.empty()) return std::nullopt;
      return m;
    }
    case Kind::Stats: {
      StatsRequest s;
      s.requestId = in.U32();
      if (!in.Done()) return std::nullopt;
      return s;
    }
    default: return std::nullopt;
  }
}

std::optional<ServerPacket> DecodeServerPacket(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const Kind kind = Kind(in.U8());
  switch (kind) {
    case Kind::Joined: {
      JoinedAnswer j;
      j.requestId = in.U32();
      j.roomRef = in.U32();
      j.roomId = in.Str(kMaxRoomId);
      j.roomName = in.Str(kMaxRoomName);
      j.sessionId = in.Str(kMaxRoomId);
      const uint8_t k = in.U8();
      // A kind without a schema is refused at the join, because the room's later state records
      // could not be decoded without one.
      if (!in.Done() || !SchemaOf(StateKind(k))) return std::nullopt;
      j.stateKind = StateKind(k);
      return j;
    }
    case Kind::JoinFailed: {
      JoinFailedAnswer f;
      f.requestId = in.U32();
      f.code = in.I32();
      f.message = in.Str(kMaxErrorText);
      if (!in.Done()) return std::nullopt;
      return f;
    }
    case Kind::RoomMessage: {
      MessagePacket m;
      m.roomRef = in.U32();
      m.type = in.Str(kMaxMessageType);
      if (!ReadPayload(in, m.payload) || !in.Done() || m.type.empty()) return std::nullopt;
      return m;
    }
    case Kind::FullState:
    case Kind::StatePatch: {
      StatePacket s;
      s.full = kind == Kind::FullState;
      s.roomRef = in.U32();
      s.seq = in.U32();
      // The smallest state packet is 10 bytes: the 9-byte head and a lone closing mark. Done()
      // cannot be used here, as the record is still unread.
      if (!in.ok() || size < 10) return std::nullopt;  // a record holds at least its closing mark
      s.record.assign(data + 9, data + size);
      return s;
    }
    case Kind::LeftRoom: {
      LeftAnswer l;
      l.roomRef = in.U32();
      l.code = in.I32();
      if (!in.Done()) return std::nullopt;
      return l;
    }
    case Kind::StatsAnswer: {
      StatsAnswer a;
      a.requestId = in.U32();
      a.json = in.Str(kMaxStatsText);
      if (!in.Done()) return std::nullopt;
      return a;
    }
    case Kind::SeatElsewhere: {
      SeatElsewhereAnswer e;
      e.requestId = in.U32();
      e.reservation = in.Str(kMaxReservation);
      if (!in.Done()) return std::nullopt;
      return e;
    }
    default: return std::nullopt;
  }
}

}  // namespace net
