// Tournaments of four on a real room server: join by fee, ready, two semi-finals and a final in
// match rooms entered with signed seat reservations, the winner decided by the server.
#include "RoomTestSupport.h"
#include "rooms/SeatBook.h"

using net::NetClient;

// Fixture for the tournament tests: entrants join in a fixed order, and that order is what later
// decides their place in the bracket and who meets whom.
class TournamentTest : public RoomTest {
 protected:
  // One player's connection and the refs it got back. A ref of 0 means that no room was entered,
  // so tests check it before use. The refs belong to this client and are used only together with
  // it.
  struct Entrant {
    NetClient* client;
    uint32_t tournament = 0;
    uint32_t match = 0;
  };

  OrderedJson Fee(const std::string& name, int fee) {
    OrderedJson o;
    o["name"] = name;
    o["fee"] = fee;
    return o;
  }

  // Joins one after another, so the first name becomes player1 and the fourth player4. The count
  // follows the list: the last test passes two names and gets a bracket that is still waiting.
  std::vector<Entrant> FourJoin(const std::vector<std::string>& names) {
    std::vector<Entrant> out;
    for (const std::string& n : names) {
      NetClient& c = Connect();
      out.push_back({&c, JoinOrCreate(c, "tournment_500", Fee(n, 500))});
    }
    return out;
  }

  // Waits for the message that carries the entrant's seat. Callers check for empty text before
  // they consume it.
  std::string Entry(Entrant& e) { return Text(Message(*e.client, e.tournament, "tournament_match_entry")); }

  // Sets up and starts the match of two entrants seated by their reservations; the first is host.
  void PlayMatch(Entrant& host, Entrant& guest) {
    // An ASSERT in this helper returns from PlayMatch only; the calling test goes on with its next
    // line.
    ASSERT_TRUE(Until([&] { return View(*host.client, host.match).Boolean("ready_to_start"); }));
    host.client->Send(host.match, "host_start_setup_game");
    // The guest's view is polled although the host sent the command, so the state is known to have
    // reached the other player before the next step.
    ASSERT_TRUE(Until([&] { return View(*guest.client, guest.match).Number("gameState") == 1.0f; }));
    host.client->Send(host.match, "host_start_game");
    ASSERT_TRUE(Until([&] { return View(*guest.client, guest.match).Number("gameState") == 2.0f; }));
    // Both sides have to report here, not just the host.
    host.client->Send(host.match, "loading_ready");
    guest.client->Send(guest.match, "loading_ready");
    // Time up: a draw waits for the golden goal, anything else is over.
    ASSERT_TRUE(Until([&] { return View(*host.client, host.match).Number("seconds_left") <= 0.0f; }, 12000));
  }
};

TEST_F(TournamentTest, FourPlayersPlayToTheFinalWinner) {
  // The repeated "ann" is deliberate: the third entrant must come back as "ann 2".
  std::vector<Entrant> e = FourJoin({"ann", "bob", "ann", "dan"});
  for (const Entrant& x : e) ASSERT_NE(x.tournament, 0u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(View(*e[i].client, e[i].tournament).roomId, View(*e[0].client, e[0].tournament).roomId);
  // The bracket is read through the fourth entrant because he stays in the tournament room to the
  // end; the one who leaves it below comes from the first match.
  NetClient& watcher = *e[3].client;
  const uint32_t t = e[3].tournament;
  // The fourth name is the last to arrive, so once it is there the other names can be checked
  // without waiting.
  ASSERT_TRUE(Until([&] { return View(watcher, t).Text("player4Name") == "dan"; }));
  EXPECT_EQ(View(watcher, t).Text("player1Name"), "ann");
  EXPECT_EQ(View(watcher, t).Text("player3Name"), "ann 2") << "the prize goes by name, so names are unique";
  EXPECT_EQ(View(watcher, t).Number("fee"), 500.0f);

  for (Entrant& x : e) x.client->Send(x.tournament, "mark_ready");
  ASSERT_TRUE(Until([&] { return View(watcher, t).Boolean("player4Ready"); }));
  for (Entrant& x : e) {
    const std::string seat = Entry(x);
    ASSERT_FALSE(seat.empty()) << "each player gets a seat reservation";
    x.match = Answer(*x.client, x.client->ConsumeSeatReservation(seat)).ref;
    ASSERT_NE(x.match, 0u);
  }
  // Neighbours in join order are paired: 0 with 1 in one room, 2 with 3 in another.
  EXPECT_EQ(View(*e[0].client, e[0].match).roomId, View(*e[1].client, e[1].match).roomId);
  EXPECT_NE(View(*e[0].client, e[0].match).roomId, View(*e[2].client, e[2].match).roomId);
  EXPECT_TRUE(View(*e[0].client, e[0].match).Boolean("isTournment"));
  const float n1 = View(*e[0].client, e[0].match).Number("tournmentMatchNumber");
  const float n2 = View(*e[2].client, e[2].match).Number("tournmentMatchNumber");
  EXPECT_NE(n1, n2);

  PlayMatch(e[0], e[1]);
  PlayMatch(e[2], e[3]);
  // A drawn semi-final waits for its golden goal; the second player of each gives up.
  for (Entrant* loser : {&e[1], &e[3]}) {
    if (View(*loser->client, loser->match).Boolean("waitingForGoldenGoal")) loser->client->Leave(loser->match);
  }
  // Both flags are awaited together because the stage and both winners are read right after.
  ASSERT_TRUE(Until([&] {
    return View(watcher, t).Boolean("hasFinishedMatch1") && View(watcher, t).Boolean("hasFinishedMatch2");
  }, 12000));
  EXPECT_EQ(View(watcher, t).Number("tournmentStage"), 1.0f);
  const std::string w1 = View(watcher, t).Text("match1Winner"), w2 = View(watcher, t).Text("match2Winner");
  EXPECT_TRUE(w1 == "ann" || w1 == "bob") << w1;
  EXPECT_TRUE(w2 == "ann 2" || w2 == "dan") << w2;
  // A player knocked out leaves without ending the tournament for the others.
  Entrant& out = w1 == "ann" ? e[1] : e[0];
  out.client->Leave(out.match);
  out.client->Leave(out.tournament);
  // Silence can only be shown by waiting it out, so this wait is given a short limit of its own.
  EXPECT_FALSE(Message(watcher, t, "player_left_tournment", 300).has_value());
  // A claim that differs from the server's result is ignored.
  Entrant& in = w1 == "ann" ? e[0] : e[1];
  // The claim names the loser of match 1. The check on the champion at the end still accepts only
  // w1 or w2, the winners read before this was sent.
  in.client->Send(in.tournament, "matchFinished", net::ToJson(net::TournmentMatchResult{int(n1), w1 == "ann" ? "bob" : "ann"}));

  // The winners go back to the bracket and mark ready for the final.
  std::vector<Entrant*> finalists;
  for (Entrant& x : e) {
    // The slot follows the join order, but the name is read from the server, since e[2] asked for
    // "ann" and plays as "ann 2".
    const std::string name = View(watcher, t).Text(&x == &e[0] ? "player1Name" : &x == &e[1] ? "player2Name"
                                                                : &x == &e[2] ? "player3Name" : "player4Name");
    if (name == w1 || name == w2) {
      // The match may already be over for this client, so it leaves only a room it is still in.
      if (!View(*x.client, x.match).left) x.client->Leave(x.match);
      finalists.push_back(&x);
    }
  }
  ASSERT_EQ(finalists.size(), 2u);
  for (Entrant* f : finalists) f->client->Send(f->tournament, "mark_ready");
  for (Entrant* f : finalists) {
    const std::string seat = Entry(*f);
    ASSERT_FALSE(seat.empty());
    // The ref of the semi-final is overwritten; from here on match means the final.
    f->match = Answer(*f->client, f->client->ConsumeSeatReservation(seat)).ref;
    ASSERT_NE(f->match, 0u);
  }
  // Finalists were collected in bracket order, so the winner of match 1 is the host.
  PlayMatch(*finalists[0], *finalists[1]);
  if (View(*finalists[1]->client, finalists[1]->match).Boolean("waitingForGoldenGoal"))
    finalists[1]->client->Leave(finalists[1]->match);
  ASSERT_TRUE(Until([&] { return View(watcher, t).Boolean("hasFinishedMatch3"); }, 12000));
  const std::string champion = View(watcher, t).Text("match3Winner");
  EXPECT_TRUE(champion == w1 || champion == w2) << champion;
}

// Each refusal is tried before or after a genuine use of the same seat, so the order matters:
// seats[1] is redeemed last to show that two failed forgeries did not use it up.
TEST_F(TournamentTest, ForgedExpiredAndReusedReservationsAreRefused) {
  std::vector<Entrant> e = FourJoin({"ann", "bob", "cid", "dan"});
  for (Entrant& x : e) x.client->Send(x.tournament, "mark_ready");
  std::vector<std::string> seats;
  for (Entrant& x : e) seats.push_back(Entry(x));
  for (const std::string& s : seats) ASSERT_FALSE(s.empty());

  auto forged = net::ParseSeatReservation(seats[1]);
  ASSERT_TRUE(forged);
  forged->playerName = "ann";  // someone else's seat
  EXPECT_EQ(Answer(*e[1].client, e[1].client->ConsumeSeatReservation(net::ToJson(*forged))).code, 4003);
  // Parsed afresh so that the name is genuine again and the signature is the only thing wrong.
  forged = net::ParseSeatReservation(seats[1]);
  // Swaps one character for a different one: 'a' becomes 'b', anything else becomes 'a'.
  forged->signature[0] = forged->signature[0] == 'a' ? 'b' : 'a';
  EXPECT_EQ(Answer(*e[1].client, e[1].client->ConsumeSeatReservation(net::ToJson(*forged))).code, 4003);

  // Signed with the right secret, but long expired.
  auto real = net::ParseSeatReservation(seats[0]);
  rooms::SeatBook book(server_.secret());
  // The last argument lies a lifetime plus 120 before the genuine expiry, so even a full lifetime
  // counted from it ends 120 before that expiry.
  const auto old = book.Issue(real->roomId, real->roomName, real->address, real->playerName,
                              real->expires - rooms::SeatBook::kLifetime - 120);
  // 4004 rather than 4003 shows that the signature was accepted and the age alone was refused.
  EXPECT_EQ(Answer(*e[0].client, e[0].client->ConsumeSeatReservation(net::ToJson(old))).code, 4004);

  EXPECT_NE(Answer(*e[0].client, e[0].client->ConsumeSeatReservation(seats[0])).ref, 0u);
  EXPECT_EQ(Answer(*e[2].client, e[2].client->ConsumeSeatReservation(seats[0])).code, 4005) << "single use";
  // Valid JSON without the fields of a reservation has its own code, apart from a bad signature.
  EXPECT_EQ(Answer(*e[2].client, e[2].client->ConsumeSeatReservation("{\"room\":1}")).code, 4000);
  EXPECT_NE(Answer(*e[1].client, e[1].client->ConsumeSeatReservation(seats[1])).ref, 0u) << "the real one still works";
}

// Here no match has begun, so the others are told; in the full tournament above the same message
// must stay away after a knocked-out player leaves.
TEST_F(TournamentTest, APlayerLeavingTheTournamentIsHeardByTheOthers) {
  std::vector<Entrant> e = FourJoin({"ann", "bob"});
  e[1].client->Leave(e[1].tournament);
  EXPECT_TRUE(Message(*e[0].client, e[0].tournament, "player_left_tournment").has_value());
}
