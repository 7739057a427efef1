// The protocol's lines: every message as docs/protocol.md shows it, written
// and read back to the same message; lines that break a rule, each named
// by the reader; and the texts a writer must make safe.
#include <gtest/gtest.h>

#include <string>

#include "together/protocol.h"

namespace quillmere {
namespace {

using namespace wire;

// The board used by every game case below: nine rows split by slashes, where row A has five cells.
const std::string START_BOARD = "s...o/....../......./......../x.......x/......../......./....../o...s";

// Pairs a host message with the exact line it must write as and be read back from.
struct HostCase {
  const char* line;
  HostMessage message;
};

// In the first game case, side 0 is written "s", and the line holds three moves: {NO_CELL,33} is
// B2, {26,46} is A5-C5 and {NO_CELL,MOVE_PASS} is "--". The count of 2 says only two of those
// three were played. A Bye with an empty reason is written as a bare "bye".
const HostCase HOST_LINES[] = {
    {"quillmere protocol 1", Greeting{1}},
    {"welcome o", Welcome{1}},
    {"welcome watcher", Welcome{WATCHER}},
    {"game 7 s...o/....../......./......../x.......x/......../......./....../o...s s 2 B2 A5-C5 --",
     Game{7, START_BOARD, 0, 2, {{NO_CELL, 33}, {26, 46}, {NO_CELL, MOVE_PASS}}}},
    {"game 1 s...o/....../......./......../x...#...x/......../......./....../o...s x 0",
     Game{1, "s...o/....../......./......../x...#...x/......../......./....../o...s", 2, 0, {}}},
    {"seats host:alice player:bob computer:6 2",
     Seats{{{{SeatKind::host, 0, "alice"}, {SeatKind::player, 0, "bob"}, {SeatKind::computer, 6, ""}}}, 2}},
    {"seats open away:bob computer:16:carol 0",
     Seats{{{{SeatKind::open, 0, ""}, {SeatKind::away, 0, "bob"}, {SeatKind::computer, 16, "carol"}}}, 0}},
    {"move 12 I9-G9", Moved{12, {110, 90}}},
    {"denied 4 it is x's turn", Denied{4, "it is x's turn"}},
    {"bye the host left; the game is kept there", Bye{"the host left; the game is kept there"}},
    {"bye", Bye{""}},
};

// Pairs a guest message with its line; a Greeting and a Bye are shared with the host side.
struct GuestCase {
  const char* line;
  GuestMessage message;
};

// Seats are named with the same letters as in welcome: "join x" is seat 2, and "any" is ANY_SEAT.
// A play carries the game's serial, the move number and the move.
const GuestCase GUEST_LINES[] = {
    {"quillmere protocol 1", Greeting{1}},
    {"join x", Join{2}},
    {"join any", Join{ANY_SEAT}},
    {"watch", Watch{}},
    {"look", Look{}},
    {"play 3 1 E2", Play{3, 1, {NO_CELL, 63}}},
    {"play 999999999 255 --", Play{999999999, 255, {NO_CELL, MOVE_PASS}}},
    {"bye", Bye{""}},
};

// Messages are compared by their written lines and by which alternative the variant holds, so two
// alternatives that write the same text would still differ.
bool same(const HostMessage& a, const HostMessage& b) { return message_line(a) == message_line(b) && a.index() == b.index(); }
bool same(const GuestMessage& a, const GuestMessage& b) { return message_line(a) == message_line(b) && a.index() == b.index(); }

TEST(Protocol, EveryMessageIsWrittenAsItsLineAndReadBack) {
  for (const HostCase& c : HOST_LINES) {
    EXPECT_EQ(message_line(c.message), c.line);
    HostMessage read;
    // An empty error means the line was read; ASSERT stops the loop here so a half-filled message
    // is never compared.
    ASSERT_EQ(read_host_message(c.line, read), "") << c.line;
    EXPECT_TRUE(same(read, c.message)) << c.line;
  }
  for (const GuestCase& c : GUEST_LINES) {
    EXPECT_EQ(message_line(c.message), c.line);
    GuestMessage read;
    ASSERT_EQ(read_guest_message(c.line, read), "") << c.line;
    EXPECT_TRUE(same(read, c.message)) << c.line;
  }
  // Fields that the round trip above could miss by writing them as read.
  HostMessage game;
  read_host_message(HOST_LINES[3].line, game);
  // Index 1 of the line is the jump A5-C5, from cell 26 to cell 46.
  EXPECT_EQ(std::get<Game>(game).line[1], (WireMove{26, 46}));
  EXPECT_EQ(std::get<Game>(game).side, 0);
}

// A line paired with the exact error text the reader must return for it.
struct BadLine {
  const char* line;
  const char* wrong;
};

// The reader refuses extra or trailing spaces, a carriage return before any field is parsed, and
// the move numbers 0, 01 and 256. It refuses a game whose count exceeds the moves it lists, and a
// board whose second row has five cells instead of six.
const BadLine BAD_HOST_LINES[] = {
    {"", "empty message"},
    {"hello", "unknown message"},
    {"welcome  o", "welcome: bad fields"},
    {"welcome o ", "welcome: bad fields"},
    {"welcome q", "welcome: no such seat"},
    {"move 1 B2\r", "byte that is not printable ASCII"},
    {"move 0 B2", "move: bad move number"},
    {"move 01 B2", "move: bad move number"},
    {"move 256 B2", "move: bad move number"},
    {"move 1 A6", "move: bad move"},        // no such cell: row A has five
    {"move 1 A1-A2", "move: bad move"},     // neighbours: a jump goes two away
    {"move 1 A1-A1", "move: bad move"},
    {"move 1 b2", "move: bad move"},
    {"move 1", "move: bad fields"},
    {"quillmere protocol 0", "quillmere: bad version"},
    {"quillmere protocol one", "quillmere: bad version"},
    {"quillmere protocols 1", "quillmere: bad fields"},
    {"game 1 s...o/....../......./......../x.......x/......../......./....../o...s s 1", "game: more moves played than recorded"},
    {"game 1 s...o/...../......./......../x.......x/......../......./....../o...s s 0", "game: bad board"},
    {"game 1 s...o/....../......./......../x.......x/......../......./....../o...s q 0", "game: bad side to move"},
    {"game 0 s...o/....../......./......../x.......x/......../......./....../o...s s 0", "game: bad serial"},
    {"game 1 s...o/....../......./......../x.......x/......../......./....../o...s s 0 B2 B9", "game: bad move"},
    {"seats open open 0", "seats: bad seat"},
    {"seats open open open", "seats: bad fields"},
    {"seats open:bob open open 0", "seats: bad seat"},
    {"seats host open open 0", "seats: bad seat"},
    {"seats player:bob/x open open 0", "seats: bad seat"},
    {"seats computer:10 open open 0", "seats: bad seat"},
    {"seats computer:17 open open 0", "seats: bad seat"},
    {"seats computer:6: open open 0", "seats: bad seat"},
    {"seats open open open -1", "seats: bad count of watchers"},
    {"denied 3", "denied: bad fields"},
};

TEST(Protocol, EveryBrokenRuleIsNamed) {
  for (const BadLine& c : BAD_HOST_LINES) {
    HostMessage read;
    EXPECT_EQ(read_host_message(c.line, read), c.wrong) << c.line;
  }
  // The last case shows that a message only a host sends is unknown to the guest reader.
  const BadLine bad_guest_lines[] = {
      {"join", "join: bad fields"},
      {"join s o", "join: bad fields"},
      {"watch now", "watch: bad fields"},
      {"play 1 1", "play: bad fields"},
      {"play 0 1 B2", "play: bad serial"},
      {"play 1 1 Z9", "play: bad move"},
      {"welcome s", "unknown message"},  // a host's message
  };
  for (const BadLine& c : bad_guest_lines) {
    GuestMessage read;
    EXPECT_EQ(read_guest_message(c.line, read), c.wrong) << c.line;
  }
  GuestMessage read;
  // A line of LONGEST_LINE - 1 bytes still gets parsed and fails only as unknown, while one byte
  // more is refused for its length. So LONGEST_LINE bounds the line from above and is never
  // reached.
  EXPECT_EQ(read_guest_message(std::string(LONGEST_LINE - 1, 'x'), read), "unknown message");
  EXPECT_EQ(read_guest_message(std::string(LONGEST_LINE, 'x'), read), "line too long");
  // The length is given so the string keeps its NUL byte; built from a plain C string it would end
  // before the NUL.
  EXPECT_EQ(read_guest_message(std::string("bye \0", 5), read), "byte that is not printable ASCII");
}

// The serial 999999999 and LONGEST_GAME jumps of five characters each make the longest game line.
// It must stay under LONGEST_LINE, and one jump more is refused by count.
TEST(Protocol, TheLongestGameFitsItsLineAndOneMoveMoreIsRefused) {
  Game game{999999999, START_BOARD, 0, LONGEST_GAME, {}};
  game.line.assign(LONGEST_GAME, WireMove{110, 90});
  const std::string line = message_line(game);
  EXPECT_LT(line.size(), LONGEST_LINE);
  HostMessage read;
  EXPECT_EQ(read_host_message(line, read), "");
  EXPECT_EQ(read_host_message(line + " I9-G9", read), "game: too many moves");
}

TEST(Protocol, ReasonsAreWrittenPrintableAndCutToTheLine) {
  // The tab and newline each become '?'. The long run of 'r' is cut so the whole line is
  // LONGEST_LINE - 1 bytes, which the reader still accepts.
  const std::string line = message_line(Bye{"tab\there\n" + std::string(2 * LONGEST_LINE, 'r')});
  EXPECT_EQ(line.substr(0, 15), "bye tab?here?rr");
  EXPECT_EQ(line.size(), LONGEST_LINE - 1);
  HostMessage read;
  EXPECT_EQ(read_host_message(line, read), "");
  // DEL (0x7f) is not printable either and is written as '?' too.
  EXPECT_EQ(message_line(Denied{9, "x\x7f"}), "denied 9 x?");
}

TEST(Protocol, AVersionMismatchNamesBothVersions) {
  // This side's version comes first and the other side's second.
  EXPECT_EQ(version_mismatch(1, 2), "protocol version 1 here, 2 there");
}

TEST(Protocol, LoginNames) {
  // These cases show that a trailing '$' is accepted, but '$' alone or inside a name is refused.
  // ':', '/', spaces and non-ASCII bytes are refused too, as are the empty name and names longer
  // than LONGEST_LOGIN.
  for (const char* login : {"alice", "Bob_2", "a.b-c", "machine$"}) EXPECT_TRUE(is_login(login)) << login;
  EXPECT_TRUE(is_login(std::string(LONGEST_LOGIN, 'a')));
  for (const char* not_login : {"", "$", "a$b", "a b", "a:b", "a/b", "\xc3\xa9"})
    EXPECT_FALSE(is_login(not_login)) << not_login;
  EXPECT_FALSE(is_login(std::string(LONGEST_LOGIN + 1, 'a')));
}

}  // namespace
}  // namespace quillmere
