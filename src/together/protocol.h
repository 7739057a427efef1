// The messages between a hosting program and the programs joined to its
// game, and the one place that reads and writes them (docs/protocol.md is
// their description for people). A message is one line of printable ASCII
// ended by a line feed, at most LONGEST_LINE bytes with it; its first word
// names it and the fields after it are separated by single blanks.
//
// Every line read comes from outside: read_host_message and
// read_guest_message check every field and give what is wrong, in a few
// words, rather than a message that a caller would have to check again. What
// they cannot know (whether a move is legal on the game's board, whether a
// number is the one due) is left to the room and to the game.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/board.h"
#include "engine/moves.h"

// The names of the messages are short and common, so they live apart.
namespace quillmere::wire {

inline constexpr int PROTOCOL_VERSION = 1;
inline constexpr std::size_t LONGEST_LINE = 4096;  // bytes, the line feed included
// The most moves a game's line holds, as the game's history does.
inline constexpr int LONGEST_GAME = 255;
inline constexpr std::size_t LONGEST_LOGIN = 32;

// The last words a joined program has for its person when the host ends
// the game there, by leaving or by going away without a word.
inline constexpr std::string_view HOST_LEFT = "the host left; the game is kept there";

// Seats are the players 0, 1, 2 (s, o, x); these stand for no seat.
inline constexpr int ANY_SEAT = -1;  // a join that takes whichever seat is free
inline constexpr int WATCHER = -1;   // a welcome to someone who watches

// A move as the engine's registers hold it: (NO_CELL, d) a clone onto d,
// (s, d) a jump, (NO_CELL, MOVE_PASS) a pass; on the wire in the game's own
// words (engine/notation.h): "B2", "A5-C5", "--".
using WireMove = Move;

// The first line of each side, the same in every version of the protocol,
// so that a mismatch can always be told and named.
struct Greeting {
  int version = PROTOCOL_VERSION;
};

// The last line of either side: why it ends the connection. Like the
// greeting, the same in every version.
struct Bye {
  std::string reason;  // may be empty
};

// From a joining program to the host.
struct Join {
  int seat = ANY_SEAT;
};
struct Watch {};
struct Look {};  // asks for the seats once, for a listing of the open games
// A person's move for the host to check and play: in the game of this
// serial, as the move of this number (1 for the first).
struct Play {
  int serial = 0;
  int number = 0;
  WireMove move;
};

// From the host to a joined program.
struct Welcome {
  int seat = WATCHER;
};
// The whole game, on joining and after every change of the whole game: the
// board at move 0 and the side to move there, the recorded line of moves
// and how many of them are played. Each has a new, larger serial.
struct Game {
  int serial = 0;
  std::string board;  // a position string's nine rows, without the side
  int side = 0;
  int played = 0;
  std::vector<WireMove> line;
  bool operator==(const Game&) const = default;
};
// What plays each seat.
enum class SeatKind {
  host,      // the hosting person, at the host's keyboard
  open,      // a person's seat that no one has joined: the host's keyboard plays it meanwhile
  player,    // the person joined to it
  away,      // its person left; the game waits for them there
  computer,  // the computer at a level, maybe standing in for a person who left
};
struct SeatText {
  SeatKind kind = SeatKind::open;
  int level = 0;      // computer: 1 .. 16, but not 10
  std::string login;  // host, player, away: who; computer: for whom, or empty
  bool operator==(const SeatText&) const = default;
};
struct Seats {
  std::array<SeatText, PLAYERS> seat;
  int watchers = 0;
};
// A move the host has played: the next of the line, by its number.
struct Moved {
  int number = 0;
  WireMove move;
};
// A Play that the host did not play, with why.
struct Denied {
  int number = 0;
  std::string reason;
};

using GuestMessage = std::variant<Greeting, Join, Watch, Look, Play, Bye>;
using HostMessage = std::variant<Greeting, Welcome, Game, Seats, Moved, Denied, Bye>;

// The line of a message, without its line feed. A reason is written with
// every byte that is not printable ASCII as '?' and cut where the line
// would pass LONGEST_LINE; every other field is the caller's to get right
// (a login by is_login, a board by check_position_text).
std::string message_line(const GuestMessage& message);
std::string message_line(const HostMessage& message);
std::string message_line(const Greeting& message);  // the two both sides send
std::string message_line(const Bye& message);

// Reads one line, without its line feed: "" and the message, or what is
// wrong with the line.
std::string read_guest_message(std::string_view line, GuestMessage& message);
std::string read_host_message(std::string_view line, HostMessage& message);

// The words a mismatch of versions is told in: "protocol version 2 here,
// 1 there". The first greeting of a side names it its own version.
std::string version_mismatch(int here, int there);

// A login name as the information line may show it: 1 .. LONGEST_LOGIN of
// letters, digits, '.', '_', '-', and a '$' at the end (names the system's
// tools make); anything else is no login.
bool is_login(std::string_view text);

}  // namespace quillmere::wire
