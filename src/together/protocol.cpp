/*
 * Turns protocol messages into single text lines and back. Writing goes through Writer, which has
 * one overload per message type and is visited over the GuestMessage or HostMessage variant; free
 * texts pass through carried_text, so a written line stays printable and fits. Reading starts with
 * first_word, which checks the whole line's length and bytes and takes its first word. The
 * read_*_message function then picks a reader by that word, and read_as runs it on a fresh message
 * through the shared Words cursor. Each reader gives "" or a short wrong, which comes back
 * prefixed with the message's word, and the caller's message is replaced only on success.
 */
#include "together/protocol.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/notation.h"
#include "engine/position_string.h"

namespace quillmere::wire {

namespace {

// The greeting line's fixed text. Its first word names the message, and read_greeting checks the
// word after it.
constexpr std::string_view GREETING = "quillmere protocol";
// Upper bounds for parsed numbers. Each fits in nine digits, the most number_of accepts, so no
// bound here is cut short by that length check.
constexpr int LARGEST_VERSION = 99999;
constexpr int LARGEST_SERIAL = 999999999;
constexpr int LARGEST_WATCHERS = 9999;
constexpr int LARGEST_LEVEL = 16;
// A level that is_level refuses even though it lies within 1 .. LARGEST_LEVEL.
constexpr int LEVEL_LEFT_OUT = 10;
// Separates a seat's kind from its level and login, as in computer:5:name.
constexpr char SEAT_FIELD_MARK = ':';
constexpr std::string_view ANY_SEAT_TEXT = "any";
constexpr std::string_view WATCHER_TEXT = "watcher";
constexpr char UNPRINTABLE_MARK = '?';

// Maps each SeatKind to its word on the wire. has_login tells seat_text_of that the kind takes
// exactly one login after the mark.
struct SeatKindName {
  SeatKind kind;
  std::string_view name;
  bool has_login;  // the host, a player and one away always name a login
};
constexpr SeatKindName SEAT_KIND_NAMES[] = {
    {SeatKind::host, "host", true},
    {SeatKind::open, "open", false},
    {SeatKind::player, "player", true},
    {SeatKind::away, "away", true},
    {SeatKind::computer, "computer", false},
};

// Printable ASCII with the blank included; a tab or any byte above 126 is not.
bool is_printable(char c) { return c >= ' ' && c <= '~'; }

// Reads a line word by word: single blanks between words, none at either
// end; the rest of the line can be taken whole as a text.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // Takes the text up to the next blank. False at the end of the line or on an empty word, which a
  // leading blank or two blanks in a row give. Example: "a  b" gives "a", then an empty word and
  // false with rest_ left at "b", so done() is false afterwards.
  bool next(std::string_view& word) {
    if (rest_.empty()) return false;
    const std::size_t blank = rest_.find(' ');
    word = rest_.substr(0, blank);
    rest_ = blank == std::string_view::npos ? std::string_view{} : rest_.substr(blank + 1);
    // Lets done() catch a trailing blank: after "a " the rest is empty, yet the line is not well
    // formed.
    ended_with_blank_ = blank != std::string_view::npos;
    return !word.empty();
  }
  // Whether every word has been read, and the line did not end in a blank.
  bool done() const { return rest_.empty() && !ended_with_blank_; }
  // Hands over the whole remainder, blanks and all, for free text such as a reason; afterwards
  // done() is true.
  std::string_view rest() {
    ended_with_blank_ = false;
    return std::exchange(rest_, {});
  }

 private:
  std::string_view rest_;
  bool ended_with_blank_ = false;
};

// A decimal number from smallest to largest, written without leading zeros.
std::optional<int> number_of(std::string_view text, int smallest, int largest) {
  // At most nine digits, so the number cannot overflow an int before the range check. "0" is
  // allowed but "007" and "" are not, which keeps each number's text unique.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = 10 * number + (c - '0');
  }
  // Example: "0" read as a serial, with smallest 1, is refused here.
  if (number < smallest || number > largest) return std::nullopt;
  return number;
}

// A move in the game's own words; a jump must be one (the engine's text
// reader leaves legality to its caller, but no two cells but a jump's pair
// are ever sent).
std::optional<WireMove> move_of(std::string_view text) {
  const std::optional<Move> move = read_move_text(text);
  // A clone or a pass has from == NO_CELL and is kept as read. A two-cell text whose cells are not
  // a jump apart is refused here.
  if (move && move->from != NO_CELL && !is_jump_offset(move->to - move->from)) return std::nullopt;
  return move;
}

std::optional<int> seat_of(std::string_view text) {
  // A longer or empty text, or a negative result from player_of_glyph, gives no seat.
  const int seat = text.size() == 1 ? player_of_glyph(text[0]) : -1;
  return seat >= 0 ? std::optional(seat) : std::nullopt;
}

// Levels 1 .. LARGEST_LEVEL except LEVEL_LEFT_OUT.
bool is_level(int level) { return level >= 1 && level <= LARGEST_LEVEL && level != LEVEL_LEFT_OUT; }

// Splits at the first mark into the kind's word and the rest. Example: "computer:5:name" gives
// level 5 and login "name", and "computer:5" gives no login. "open" takes no mark, so "open:" is
// refused. "player:name" needs a login that passes is_login.
std::optional<SeatText> seat_text_of(std::string_view text) {
  const std::size_t mark = text.find(SEAT_FIELD_MARK);
  const std::string_view name = text.substr(0, mark);
  const std::string_view rest = mark == std::string_view::npos ? std::string_view{} : text.substr(mark + 1);
  for (const SeatKindName& kind : SEAT_KIND_NAMES) {
    if (kind.name != name) continue;
    SeatText seat{kind.kind, 0, {}};
    if (kind.kind == SeatKind::computer) {
      const std::size_t second = rest.find(SEAT_FIELD_MARK);
      // number_of bounds the range; is_level then also refuses LEVEL_LEFT_OUT.
      const std::optional<int> level = number_of(rest.substr(0, second), 1, LARGEST_LEVEL);
      if (!level || !is_level(*level)) return std::nullopt;
      seat.level = *level;
      if (second == std::string_view::npos) return seat;
      if (!is_login(rest.substr(second + 1))) return std::nullopt;
      seat.login = rest.substr(second + 1);
      return seat;
    }
    // Kinds without a login take no mark at all, not even one with an empty field.
    if (!kind.has_login) return mark == std::string_view::npos ? std::optional(seat) : std::nullopt;
    if (!is_login(rest)) return std::nullopt;
    seat.login = rest;
    return seat;
  }
  // The kind's word matched no entry of the table.
  return std::nullopt;
}

// Gives an empty word for a kind that is not in the table.
std::string_view seat_kind_name(SeatKind kind) {
  for (const SeatKindName& name : SEAT_KIND_NAMES)
    if (name.kind == kind) return name.name;
  return {};
}

// A text to carry: printable, and short enough that its line fits.
std::string carried_text(std::string_view text, std::size_t room) {
  std::string carried(text.substr(0, room));
  std::replace_if(carried.begin(), carried.end(), [](char c) { return !is_printable(c); }, UNPRINTABLE_MARK);
  return carried;
}

// The line so far and a text after it, cut to fit.
std::string with_text(std::string line, std::string_view text) {
  if (text.empty()) return line;
  line += ' ';
  // Room for the text so that the line, without its line feed, stays below LONGEST_LINE. Example:
  // "bye " is 4 bytes, so a reason keeps at most 4091 and the line is 4095 bytes, the most
  // first_word accepts. The min keeps the subtraction from wrapping.
  const std::size_t room = LONGEST_LINE - 1 - std::min(line.size(), LONGEST_LINE - 1);
  return line + carried_text(text, room);
}

// seat is ANY_SEAT or an index into player_glyph.
std::string seat_word(int seat) { return seat == ANY_SEAT ? std::string(ANY_SEAT_TEXT) : std::string(1, player_glyph[seat]); }

// Writes each message's line; there is one overload per type so std::visit can pick it.
struct Writer {
  std::string operator()(const Greeting& m) const { return std::string(GREETING) + ' ' + std::to_string(m.version); }
  std::string operator()(const Bye& m) const { return with_text("bye", m.reason); }
  std::string operator()(const Join& m) const { return "join " + seat_word(m.seat); }
  std::string operator()(const Watch&) const { return "watch"; }
  std::string operator()(const Look&) const { return "look"; }
  std::string operator()(const Play& m) const {
    return "play " + std::to_string(m.serial) + ' ' + std::to_string(m.number) + ' ' + move_text(m.move.from, m.move.to);
  }
  std::string operator()(const Welcome& m) const {
    // WATCHER and ANY_SEAT share a value, so the watcher case is tested first; otherwise seat_word
    // would write "any".
    return "welcome " + (m.seat == WATCHER ? std::string(WATCHER_TEXT) : seat_word(m.seat));
  }
  std::string operator()(const Game& m) const {
    std::string line = "game " + std::to_string(m.serial) + ' ' + m.board + ' ' + seat_word(m.side) + ' ' +
                       std::to_string(m.played);
    // The whole recorded line is written, including moves after the played ones, each as one word.
    for (const WireMove& move : m.line) line += ' ' + move_text(move.from, move.to);
    return line;
  }
  std::string operator()(const Seats& m) const {
    std::string line = "seats";
    for (const SeatText& seat : m.seat) {
      line += ' ';
      line += seat_kind_name(seat.kind);
      // Example: a computer at level 5 for login name writes computer:5:name. An open seat's login
      // is never written, since seat_text_of refuses any field after open. A login is cut to
      // LONGEST_LOGIN bytes.
      if (seat.kind == SeatKind::computer) line += SEAT_FIELD_MARK + std::to_string(seat.level);
      if (!seat.login.empty() && seat.kind != SeatKind::open)
        line += SEAT_FIELD_MARK + carried_text(seat.login, LONGEST_LOGIN);
    }
    return line + ' ' + std::to_string(m.watchers);
  }
  std::string operator()(const Moved& m) const { return "move " + std::to_string(m.number) + ' ' + move_text(m.move.from, m.move.to); }
  std::string operator()(const Denied& m) const {
    // An empty reason is written as "denied", because read_denied refuses a Denied without a
    // reason; this way every written Denied reads back.
    return with_text("denied " + std::to_string(m.number), m.reason.empty() ? "denied" : m.reason);
  }
};

// The readers of the messages, each given the words after the first.
using Reading = std::string;  // "" or what is wrong
// The single wrong given for a field that is missing, extra or badly separated.
constexpr const char* BAD_FIELDS = "bad fields";

// Expects exactly two words after the first: the greeting's second word, then a version from 1 to
// LARGEST_VERSION. Field errors come first, so a line with an extra word is bad fields even when
// its version is fine.
Reading read_greeting(Words& words, Greeting& greeting) {
  std::string_view word, version;
  if (!words.next(word) || word != GREETING.substr(GREETING.find(' ') + 1) || !words.next(version) || !words.done())
    return BAD_FIELDS;
  const std::optional<int> number = number_of(version, 1, LARGEST_VERSION);
  if (!number) return "bad version";
  greeting.version = *number;
  return {};
}

Reading read_bye(Words& words, Bye& bye) {
  // Takes the rest as it is: an empty reason and a reason with blanks are both accepted, so a bye
  // never fails to read.
  bye.reason = words.rest();
  return {};
}

// A message of one field, a seat's glyph or the word that stands for no
// seat.
Reading read_seat_field(Words& words, std::string_view no_seat_word, int no_seat, int& seat) {
  // Exactly one word: either the no-seat word or a single seat glyph.
  std::string_view word;
  if (!words.next(word) || !words.done()) return BAD_FIELDS;
  if (word == no_seat_word) {
    seat = no_seat;
    return {};
  }
  const std::optional<int> glyph_seat = seat_of(word);
  if (!glyph_seat) return "no such seat";
  seat = *glyph_seat;
  return {};
}

Reading read_join(Words& words, Join& join) { return read_seat_field(words, ANY_SEAT_TEXT, ANY_SEAT, join.seat); }

// Used for watch and look: any word after the first is bad fields.
Reading read_nothing(Words& words) { return words.done() ? Reading{} : BAD_FIELDS; }

// All three fields must be present before any is judged; then serial, number and move are reported
// in that order. Whether the number is the one due is left to the room.
Reading read_play(Words& words, Play& play) {
  std::string_view serial, number, move;
  if (!words.next(serial) || !words.next(number) || !words.next(move) || !words.done()) return BAD_FIELDS;
  const std::optional<int> s = number_of(serial, 1, LARGEST_SERIAL);
  const std::optional<int> n = number_of(number, 1, LONGEST_GAME);
  const std::optional<WireMove> m = move_of(move);
  if (!s) return "bad serial";
  if (!n) return "bad move number";
  if (!m) return "bad move";
  play = {*s, *n, *m};
  return {};
}

Reading read_welcome(Words& words, Welcome& welcome) {
  return read_seat_field(words, WATCHER_TEXT, WATCHER, welcome.seat);
}

// Fills game only after the fixed fields pass. A later failure leaves game partly filled, and
// read_as then drops it.
Reading read_game(Words& words, Game& game) {
  std::string_view serial, board, side, played, word;
  if (!words.next(serial) || !words.next(board) || !words.next(side) || !words.next(played)) return BAD_FIELDS;
  const std::optional<int> s = number_of(serial, 1, LARGEST_SERIAL);
  if (!s) return "bad serial";
  const std::optional<int> p = seat_of(side);
  if (!p) return "bad side to move";
  // Board and side are checked together as one position text, with the side's glyph after the
  // rows; a non-empty result from check_position_text is its error.
  if (!check_position_text(std::string(board) + ' ' + std::string(side)).empty()) return "bad board";
  const std::optional<int> count = number_of(played, 0, LONGEST_GAME);
  if (!count) return "bad count of moves played";
  game.serial = *s;
  game.board = board;
  game.side = *p;
  game.line.clear();
  // The remaining words are moves. words.next stops at the end or at an empty word, and done()
  // below tells the two apart.
  while (words.next(word)) {
    const std::optional<WireMove> move = move_of(word);
    if (!move) return "bad move";
    // Checked before the push, so the line never holds more than LONGEST_GAME moves.
    if (game.line.size() == LONGEST_GAME) return "too many moves";
    game.line.push_back(*move);
  }
  if (!words.done()) return BAD_FIELDS;
  // The played count may be less than the recorded line but not more. Example: played 1 with two
  // moves recorded is kept; played 3 with two moves is refused.
  if (*count > static_cast<int>(game.line.size())) return "more moves played than recorded";
  game.played = *count;
  return {};
}

Reading read_seats(Words& words, Seats& seats) {
  std::string_view word;
  // Exactly PLAYERS seat words in seat order, then the count of watchers as the last word.
  for (SeatText& seat : seats.seat) {
    if (!words.next(word)) return BAD_FIELDS;
    const std::optional<SeatText> text = seat_text_of(word);
    if (!text) return "bad seat";
    seat = *text;
  }
  if (!words.next(word) || !words.done()) return BAD_FIELDS;
  const std::optional<int> watchers = number_of(word, 0, LARGEST_WATCHERS);
  if (!watchers) return "bad count of watchers";
  seats.watchers = *watchers;
  return {};
}

Reading read_moved(Words& words, Moved& moved) {
  std::string_view number, move;
  if (!words.next(number) || !words.next(move) || !words.done()) return BAD_FIELDS;
  const std::optional<int> n = number_of(number, 1, LONGEST_GAME);
  const std::optional<WireMove> m = move_of(move);
  if (!n) return "bad move number";
  if (!m) return "bad move";
  moved = {*n, *m};
  return {};
}

// Unlike a bye's, the reason after the number is required.
Reading read_denied(Words& words, Denied& denied) {
  std::string_view number;
  if (!words.next(number)) return BAD_FIELDS;
  const std::optional<int> n = number_of(number, 1, LONGEST_GAME);
  if (!n) return "bad move number";
  denied.number = *n;
  denied.reason = words.rest();
  if (denied.reason.empty()) return BAD_FIELDS;
  return {};
}

// A message of type M read by a reader that takes the words and an M.
template <typename M, typename Variant, typename Reader>
Reading read_as(Words& words, Variant& message, Reader reader) {
  // Reads into a fresh M, so a failed read leaves the caller's variant as it was.
  M read;
  Reading wrong = reader(words, read);
  if (wrong.empty()) message = std::move(read);
  return wrong;
}

// For messages without fields: only checks that nothing follows the first word.
template <typename M, typename Variant>
Reading read_empty(Words& words, Variant& message) {
  Reading wrong = read_nothing(words);
  if (wrong.empty()) message = M{};
  return wrong;
}

// The checks every line passes before its words are read: its length, its
// bytes and its first word; gives "" with the first word, or what is wrong.
Reading first_word(std::string_view line, Words& words, std::string_view& word) {
  // line excludes its line feed, so at most LONGEST_LINE - 1 bytes are allowed: 4095 passes, 4096
  // does not.
  if (line.size() >= LONGEST_LINE) return "line too long";
  // Checked over the whole line before any word is read, so the readers see printable ASCII only.
  if (!std::all_of(line.begin(), line.end(), is_printable)) return "byte that is not printable ASCII";
  // An empty line, or one that starts with a blank.
  if (!words.next(word)) return "empty message";
  return {};
}

// The greeting's first word, which names the message; read_greeting checks the second.
constexpr std::string_view GREETING_WORD = GREETING.substr(0, GREETING.find(' '));

}  // namespace

std::string message_line(const GuestMessage& message) { return std::visit(Writer{}, message); }
std::string message_line(const HostMessage& message) { return std::visit(Writer{}, message); }
// Greeting and Bye belong to both variants; these overloads write them without choosing one.
std::string message_line(const Greeting& message) { return Writer{}(message); }
std::string message_line(const Bye& message) { return Writer{}(message); }

// Dispatches on the first word. A reader's error comes back as, for example, "play: bad serial";
// "unknown message" and first_word's errors carry no prefix.
std::string read_guest_message(std::string_view line, GuestMessage& message) {
  Words words(line);
  std::string_view word;
  Reading wrong = first_word(line, words, word);
  if (!wrong.empty()) return wrong;
  if (word == GREETING_WORD) wrong = read_as<Greeting>(words, message, read_greeting);
  else if (word == "join") wrong = read_as<Join>(words, message, read_join);
  else if (word == "watch") wrong = read_empty<Watch>(words, message);
  else if (word == "look") wrong = read_empty<Look>(words, message);
  else if (word == "play") wrong = read_as<Play>(words, message, read_play);
  else if (word == "bye") wrong = read_as<Bye>(words, message, read_bye);
  else return "unknown message";
  return wrong.empty() ? wrong : std::string(word) + ": " + wrong;
}

// The host's set of messages. Greeting and Bye use the same readers as on the guest side.
std::string read_host_message(std::string_view line, HostMessage& message) {
  Words words(line);
  std::string_view word;
  Reading wrong = first_word(line, words, word);
  if (!wrong.empty()) return wrong;
  if (word == GREETING_WORD) wrong = read_as<Greeting>(words, message, read_greeting);
  else if (word == "welcome") wrong = read_as<Welcome>(words, message, read_welcome);
  else if (word == "game") wrong = read_as<Game>(words, message, read_game);
  else if (word == "seats") wrong = read_as<Seats>(words, message, read_seats);
  else if (word == "move") wrong = read_as<Moved>(words, message, read_moved);
  else if (word == "denied") wrong = read_as<Denied>(words, message, read_denied);
  else if (word == "bye") wrong = read_as<Bye>(words, message, read_bye);
  else return "unknown message";
  return wrong.empty() ? wrong : std::string(word) + ": " + wrong;
}

std::string version_mismatch(int here, int there) {
  return "protocol version " + std::to_string(here) + " here, " + std::to_string(there) + " there";
}

// Example: "ab$" is a login, but "$" and "a$b" are not. An empty text, or one longer than
// LONGEST_LOGIN bytes, never is.
bool is_login(std::string_view text) {
  if (text.empty() || text.size() > LONGEST_LOGIN) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain && !(c == '$' && i + 1 == text.size() && i > 0)) return false;
  }
  return true;
}

}  // namespace quillmere::wire
