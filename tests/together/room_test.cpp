// The host's room over real sockets: peers that speak raw lines join, watch
// and play, break the protocol in every way the room must name, leave by a
// kill and come back, and read nothing while the game goes on.
#include "together/room.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/notation.h"
#include "link_peers.h"
#include "platform/user_names.h"

namespace quillmere {
namespace {

using testing::RawPeer;

const std::string START_BOARD = "s...o/....../......./......../x.......x/......../......./....../o...s";
const std::string GREETING = "quillmere protocol 1";
// The room numbers games itself: new_game() carries serial 0 but the first game is sent as "game
// 1", and the next set_game sends "game 2".
const std::string NEW_GAME = "game 1 " + START_BOARD + " s 0";

wire::Game new_game() { return wire::Game{0, START_BOARD, 0, 0, {}}; }

// Renders an event as a short text for comparisons. ANY_SEAT shows as '-', and any other seat
// shows as its glyph.
std::string event_text(const RoomEvent& event) {
  const char seat = event.seat == wire::ANY_SEAT ? '-' : player_glyph[event.seat];
  switch (event.kind) {
    case RoomEvent::Kind::play:
      return std::string("play ") + seat + ' ' + std::to_string(event.play.number) + ' ' + move_text(event.play.move.from, event.play.move.to);
    case RoomEvent::Kind::seat_taken: return std::string("taken ") + seat + ' ' + event.login;
    case RoomEvent::Kind::seat_freed: return std::string("freed ") + seat + ' ' + event.login + ": " + event.reason;
    case RoomEvent::Kind::watchers: return "watchers";
  }
  return {};
}

class RoomTest : public ::testing::Test {
 protected:
  // ASSERT inside a void helper returns only from the helper. The game is set at once so every
  // later joiner receives a game line.
  void open_room(int host_seat, std::size_t queue_bound = DEFAULT_QUEUE_BOUND) {
    RoomOptions options;
    options.name = "game";
    options.host_seat = host_seat;
    options.queue_bound = queue_bound;
    std::string error;
    ASSERT_TRUE(room.open(options, error)) << error;
    room.set_game(new_game());
  }
  // A peer that has greeted the room and sent the lines.
  std::unique_ptr<RawPeer> enter(const std::vector<std::string>& lines) {
    auto peer = std::make_unique<RawPeer>(places.room_path("game"));
    peer->send_line(GREETING);
    for (const std::string& line : lines) peer->send_line(line);
    return peer;
  }
  std::vector<std::string> lines_after_greeting(RawPeer& peer) {
    std::vector<std::string> lines = peer.lines_to_end(pump);
    if (!lines.empty() && lines.front() == GREETING) lines.erase(lines.begin());
    return lines;
  }
  // The next n lines, greeting and all.
  std::vector<std::string> next_lines(RawPeer& peer, int n) {
    std::vector<std::string> lines;
    // A missing line becomes "(nothing)", so a short answer shows up as a mismatch in the vector
    // comparison.
    for (int i = 0; i < n; ++i) lines.push_back(peer.line(pump).value_or("(nothing)"));
    return lines;
  }
  // Serves the room as the game would: then takes what it must act on.
  void serve() {
    room.serve(5);
    // Every pending event is drained after each serve, so events() and next_event() see them in
    // arrival order.
    for (RoomEvent event; room.next_event(event);) events_.push_back(event);
  }
  std::vector<std::string> events() {
    std::vector<std::string> texts;
    for (const RoomEvent& event : events_) texts.push_back(event_text(event));
    events_.clear();
    return texts;
  }
  // Serves until the room has an event for the game, which it gives.
  RoomEvent next_event() {
    EXPECT_TRUE(testing::pump_until(pump, [&] { return !events_.empty(); }));
    // If the wait timed out, a default event is returned after the failed expectation.
    if (events_.empty()) return {};
    const RoomEvent event = events_.front();
    events_.erase(events_.begin());
    return event;
  }

  testing::OwnPlaces places;
  Room room;
  std::vector<RoomEvent> events_;
  // Every wait on a peer's line runs serve(), so the room keeps working while the test reads. The
  // lambda uses room and events_, which are declared before it.
  testing::Pump pump = [this] { serve(); };
  // Host and peers all run as this user, so every taken seat shows this login.
  const std::string me = shown_login(this_user());
};

TEST_F(RoomTest, AJoinGetsTheGameAndEveryoneIsToldTheSeats) {
  open_room(0);
  auto player = enter({"join o"});
  EXPECT_EQ(next_lines(*player, 4),
            (std::vector<std::string>{GREETING, "welcome o", NEW_GAME, "seats host:" + me + " player:" + me + " open 0"}));
  auto watcher = enter({"watch"});
  EXPECT_EQ(next_lines(*watcher, 4), (std::vector<std::string>{GREETING, "welcome watcher", NEW_GAME,
                                                                "seats host:" + me + " player:" + me + " open 1"}));
  EXPECT_EQ(player->line(pump), "seats host:" + me + " player:" + me + " open 1");
  // The watcher's arrival gives a bare "watchers" event; the look gives none, and it does not stay
  // counted, since watchers is still 1 below.
  EXPECT_EQ(events(), (std::vector<std::string>{"taken o " + me, "watchers"}));

  room.play({NO_CELL, 33});
  EXPECT_EQ(player->line(pump), "move 1 B2");
  EXPECT_EQ(watcher->line(pump), "move 1 B2");
  auto looker = enter({"look"});
  EXPECT_EQ(lines_after_greeting(*looker),
            (std::vector<std::string>{"seats host:" + me + " player:" + me + " open 1", "bye"}));
  EXPECT_EQ(room.seats().watchers, 1);
}

TEST_F(RoomTest, ASeatThatIsNotFreeIsRefusedWithWhy) {
  open_room(0);
  // Level 6 on seat x makes the computer play it, which is what "join x" is refused for.
  room.set_levels({0, 0, 6});
  auto player = enter({"join o"});
  ASSERT_TRUE(testing::pump_until(pump, [&] { return room.seats().seat[1].kind == wire::SeatKind::player; }));
  const struct {
    const char* join;
    std::string bye;
  } cases[] = {
      {"join s", "bye seat s is the host's"},
      {"join o", "bye seat o is taken by " + me},
      {"join x", "bye the computer plays seat x"},
      {"join any", "bye no seat is free"},
  };
  for (const auto& c : cases) {
    auto refused = enter({c.join});
    EXPECT_EQ(lines_after_greeting(*refused), std::vector<std::string>{c.bye}) << c.join;
  }
}

TEST_F(RoomTest, ABrokenMessageEndsTheConnectionWithWhatWasWrong) {
  // With ANY_SEAT the host holds no seat, so each case's bytes carry their own greeting where one
  // is needed.
  open_room(wire::ANY_SEAT);
  const struct {
    const char* name;
    std::string bytes;  // after nothing: the greeting is the test's
    std::string bye;
  } cases[] = {
      {"no greeting", "join o\n", "bye bad message: a greeting was due"},
      {"unknown", "hello\n", "bye bad message: unknown message"},
      {"other version", "quillmere protocol 2\njoin o\n", "bye protocol version 1 here, 2 there"},
      {"control byte", GREETING + "\njoin o\r\n", "bye bad message: byte that is not printable ASCII"},
      {"endless line", GREETING + '\n' + std::string(wire::LONGEST_LINE, 'w'), "bye bad message: line too long"},
      {"watcher plays", GREETING + "\nwatch\nplay 1 1 B2\n", "bye bad message: only a seat's person plays"},
      {"two visits", GREETING + "\nwatch\nwatch\n", "bye bad message: already in the game"},
      {"two greetings", GREETING + '\n' + GREETING + '\n', "bye bad message: a second greeting"},
  };
  for (const auto& c : cases) {
    RawPeer peer(places.room_path("game"));
    peer.send(c.bytes);
    const std::vector<std::string> lines = peer.lines_to_end(pump);
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_EQ(lines.back(), c.bye) << c.name;
  }
  // None of them took a seat or stayed among the watchers.
  EXPECT_EQ(room.seats().watchers, 0);
  // Only the two cases that watch count: each one arrives and is dropped, and each of those
  // changes gives one "watchers" event, 2 × 2 = 4.
  EXPECT_EQ(events(), (std::vector<std::string>{"watchers", "watchers", "watchers", "watchers"}));
}

TEST_F(RoomTest, AMoveReachesTheGameOnlyOnItsSeatsTurnAsTheMoveDue) {
  open_room(wire::ANY_SEAT);
  auto s = enter({"join s"});
  auto o = enter({"join o"});
  // Seat s sees five lines (greeting, welcome, game, then seats for its own join and for o's
  // join); o sees only four.
  next_lines(*s, 5);
  next_lines(*o, 4);
  EXPECT_EQ(events(), (std::vector<std::string>{"taken s " + me, "taken o " + me}));

  // A play names the serial, the move number and the move. These three are refused before the game
  // hears of them: the wrong seat's turn, a move number that is not due, and an old serial.
  o->send_line("play 1 1 B2");
  EXPECT_EQ(o->line(pump), "denied 1 it is s's turn");
  s->send_line("play 1 2 B2");
  EXPECT_EQ(s->line(pump), "denied 2 move 1 is due");
  s->send_line("play 2 1 B2");
  EXPECT_EQ(s->line(pump), "denied 1 the game has changed");

  s->send_line("play 1 1 B2");
  // A valid request only becomes an event; peers get "move 1" only once the game calls room.play.
  EXPECT_EQ(event_text(next_event()), "play s 1 B2");
  room.play({NO_CELL, 33});
  EXPECT_EQ(s->line(pump), "move 1 B2");
  EXPECT_EQ(o->line(pump), "move 1 B2");

  // The game finds this one illegal and says so.
  o->send_line("play 1 2 A1");
  const RoomEvent illegal = next_event();
  EXPECT_EQ(event_text(illegal), "play o 2 A1");
  room.deny(illegal, "illegal move");
  EXPECT_EQ(o->line(pump), "denied 2 illegal move");

  room.set_levels({0, 6, 0});
  o->send_line("play 1 2 A4");
  // Handing seat o to the computer first sends new seats to everyone, then denies the pending
  // request.
  EXPECT_EQ(o->line(pump), "seats player:" + me + " computer:6:" + me + " open 0");
  EXPECT_EQ(o->line(pump), "denied 2 the computer plays seat o");
  room.set_levels({0, 0, 0});

  // A request made before the whole game changed is not played after it.
  o->send_line("play 1 2 A4");
  // The request is still waiting when the new game replaces the old one. It is then denied as
  // stale, and no play event is raised.
  room.set_game(new_game());
  EXPECT_EQ(o->line(pump), "seats player:" + me + " player:" + me + " open 0");
  EXPECT_EQ(o->line(pump), "game 2 " + START_BOARD + " s 0");
  EXPECT_EQ(o->line(pump), "denied 2 the game has changed");
  EXPECT_EQ(events(), std::vector<std::string>{});
}

TEST_F(RoomTest, APlayerKilledMidTurnFreesTheSeatAndTakesItBackWhereItStands) {
  open_room(0);
  const std::string path = places.room_path("game");
  const pid_t player = fork();
  // The child connects, joins o and waits forever. _exit leaves without running the fixture's
  // destructors inside the child.
  if (player == 0) {
    RawPeer peer(path);
    peer.send_line(GREETING);
    peer.send_line("join o");
    pause();
    _exit(0);
  }
  EXPECT_EQ(event_text(next_event()), "taken o " + me);
  room.play({NO_CELL, 33});
  room.serve(0);
  kill(player, SIGKILL);
  waitpid(player, nullptr, 0);
  EXPECT_EQ(event_text(next_event()), "freed o " + me + ": connection closed");
  // A lost connection leaves the seat away, still under its person's name, instead of opening it.
  EXPECT_EQ(room.seats().seat[1], (wire::SeatText{wire::SeatKind::away, 0, me}));

  // The game goes on without the seat's person; the computer may stand in.
  room.set_levels({0, 6, 0});
  EXPECT_EQ(room.seats().seat[1], (wire::SeatText{wire::SeatKind::computer, 6, me}));
  room.play({NO_CELL, 36});

  // "join any" gets seat o back even though x is open. The game line shows both moves, B2 and B5,
  // played meanwhile, and the computer level stays on the seat.
  auto back = enter({"join any"});
  EXPECT_EQ(next_lines(*back, 4),
            (std::vector<std::string>{GREETING, "welcome o", "game 1 " + START_BOARD + " s 2 B2 B5",
                                      "seats host:" + me + " computer:6:" + me + " open 0"}));
  EXPECT_EQ(events(), std::vector<std::string>{"taken o " + me});
}

TEST_F(RoomTest, AReaderThatNeverReadsHoldsNoOneBackAndIsDroppedPastItsQueue) {
  // The child below joins as a watcher and never reads, so the room's queue for it can only grow.
  open_room(wire::ANY_SEAT, 0);  // the smallest queue the room allows
  const pid_t stalled = fork();
  if (stalled == 0) {
    RawPeer peer(places.room_path("game"));
    peer.send_line(GREETING);
    peer.send_line("watch");
    pause();
    _exit(0);
  }
  auto reader = enter({"watch"});
  ASSERT_TRUE(testing::pump_until(pump, [&] { return room.seats().watchers == 2; }));
  while (reader->line(pump).value_or("seats open open open 2") != "seats open open open 2") continue;

  // A thousand moves, four games of 250 passes, each read as it comes (the
  // stalled watcher may be dropped on the way, and the seats told anew).
  int moves_read = 0;
  // This pump serves without draining events, so only the reader's lines are waited on.
  const testing::Pump serve_only = [this] { room.serve(0); };
  const auto next_game_or_move = [&] {
    std::string line = reader->line(serve_only).value_or("");
    while (line.substr(0, 6) == "seats ") line = reader->line(serve_only).value_or("");
    return line;
  };
  for (int game = 0; game < 4; ++game) {
    room.set_game(new_game());
    EXPECT_EQ(next_game_or_move().substr(0, 5), "game ");
    for (int move = 1; move <= 250; ++move) {
      room.play({NO_CELL, MOVE_PASS});
      room.serve(0);
      moves_read += next_game_or_move() == "move " + std::to_string(move) + " --";
    }
  }
  EXPECT_EQ(moves_read, 1000);

  // Whole games of 250 moves, until the stalled watcher is past its queue.
  wire::Game long_game = new_game();
  long_game.line.assign(250, wire::WireMove{NO_CELL, MOVE_PASS});
  // Whole games of 250 passes are sent until the room drops the stalled watcher, with at most 2000
  // tries. The reader takes each game in full, so only the stalled one falls behind.
  for (int sent = 0; sent < 2000 && room.seats().watchers == 2; ++sent) {
    room.set_game(long_game);
    room.serve(0);
    while (std::optional<std::string> line = reader->line(serve_only))
      if (line->substr(0, 5) == "game ") break;
  }
  // Only the stalled watcher was dropped; the reader that kept up is still counted.
  EXPECT_EQ(room.seats().watchers, 1);
  kill(stalled, SIGKILL);
  waitpid(stalled, nullptr, 0);
}

TEST_F(RoomTest, ALiveRoomKeepsItsNameAndAStaleSocketIsReplaced) {
  open_room(0);
  Room second;
  RoomOptions options;
  options.name = "game";
  std::string error;
  // A second room under a live room's name is refused, and the error names the game.
  EXPECT_FALSE(second.open(options, error));
  EXPECT_EQ(error, "a game named game is already open");

  // A room whose program was killed leaves its socket behind.
  const pid_t killed = fork();
  if (killed == 0) {
    Room doomed;
    RoomOptions doomed_options;
    doomed_options.name = "old";
    std::string ignored;
    if (!doomed.open(doomed_options, ignored)) _exit(1);
    // The child kills itself right after opening, so the room never removes its socket.
    kill(getpid(), SIGKILL);
  }
  waitpid(killed, nullptr, 0);
  ASSERT_EQ(access(places.room_path("old").c_str(), F_OK), 0);
  options.name = "old";
  // The socket file is still there, yet opening under its name succeeds because no room answers on
  // it.
  EXPECT_TRUE(second.open(options, error)) << error;
}

}  // namespace
}  // namespace quillmere
