// State records and patches of both room states, decoded and merged into a client's copy the way
// the room client does it; the first byte picks the record.
#include <cstdlib>

#include "net/Schema.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const net::Schema& schema = data[0] & 1 ? net::TournmentRoomStateSchema() : net::OneVSOneRoomStateSchema();
  net::StateRecord state = net::NewRecord(schema);
  net::Reader in(data + 1, size - 1);
  // Several patches in a row, each applied when it decodes.
  for (int i = 0; i < 8 && !in.AtEnd(); ++i) {
    net::StateRecord changes;
    if (!net::DecodeRecord(in, schema, changes)) break;
    net::ApplyChanges(state, changes);
  }
  for (const net::Field& f : schema.fields) (void)net::Find(state, schema, f.name);
  (void)net::NumberAt(state, schema, "leftPlayer.xPos");
  (void)net::TextAt(state, schema, "player1Name");
  return 0;
}
