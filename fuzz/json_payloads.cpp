// The JSON payloads of room messages: every parser on the same text; a parsed record written back
// parses to the same record.
#include <cstdlib>
#include <string>

#include "net/Payloads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto r = net::ParseTournmentMatchResult(text)) {
    auto again = net::ParseTournmentMatchResult(net::ToJson(*r));
    if (!again || again->matchNumber != r->matchNumber || again->winnerName != r->winnerName) std::abort();
  }
  if (auto m = net::ParseReadyTextMessage(text)) {
    auto again = net::ParseReadyTextMessage(net::ToJson(*m));
    if (!again || again->sender != m->sender || again->messageID != m->messageID) std::abort();
  }
  if (auto p = net::ParsePlayerRecord(text)) {
    auto again = net::ParsePlayerRecord(net::ToJson(*p));
    if (!again || again->playerName != p->playerName) std::abort();
  }
  if (auto s = net::ParseSeatReservation(text)) {
    auto again = net::ParseSeatReservation(net::ToJson(*s));
    if (!again || again->SignedText() != s->SignedText()) std::abort();
  }
  return 0;
}
