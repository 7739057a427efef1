/*
 * Turns a KeptGame into the "name value" text described in the header and reads such text back.
 * kept_game_text writes the header, the game lines, every setting in table order and the cursor
 * last. parse_kept_game checks the header and version, then read_game takes start, line, move and
 * seats in that fixed order while playing the line on the engine's position. read_settings then
 * takes the remaining lines in any order. find_standing runs only once everything has been
 * accepted, and the EngineKept lives through all of this.
 */
#include "record/kept_game_text.h"

#include <array>

#include "computer/player.h"
#include "engine/engine_kept.h"
#include "engine/moves.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "record/record_scanner.h"

namespace quillmere {

namespace {

constexpr std::string_view HEADER = "quillmere session ";  // and the version
constexpr int FIRST_VERSION = 1;
// Matches the five-digit cap in number_of, so no accepted number can overflow an int.
constexpr int LARGEST_NUMBER = 99999;
constexpr std::string_view PERSON_SEAT = "you";
constexpr std::string_view CURSOR = "cursor";
constexpr std::size_t SETTING_COUNT = std::size(SETTINGS);

// A whole decimal number from 0 to largest, nothing else; -1 otherwise.
int number_of(std::string_view text, int largest = LARGEST_NUMBER) {
  // Leading zeros pass ("007" gives 7); "123456" fails here before any arithmetic.
  if (text.empty() || text.size() > 5) return -1;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = 10 * number + (c - '0');
  }
  return number <= largest ? number : -1;
}

// The level is refused before the cast when negative, and otherwise accepted only when
// LEVEL_SETTING has an entry for it.
bool is_level(int level) { return level >= 0 && setting_entry(LEVEL_SETTING, static_cast<std::uint16_t>(level)); }

// The seat as version 2 on writes it, or in version 1 as a level (0 a
// person).
bool read_seat(std::string_view text, int version, std::uint8_t& level, PlayerKind& kind) {
  // Versions 2 and 3 write seats as text; only version 1 reaches the numeric branch below.
  if (version != FIRST_VERSION) return read_seat_text(text, level, kind);
  kind = PlayerKind::CLASSIC;
  const int number = number_of(text);
  // PERSON is accepted even when it is not itself a level.
  if (number != PERSON && !is_level(number)) return false;
  level = static_cast<std::uint8_t>(number);
  return true;
}

// Reads the text line by line.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  // The next line as its name and the value after one blank; false at the
  // end of the text or without a line end.
  bool next(std::string_view& name, std::string_view& value) {
    // Every line must end with '\n', so a text whose last line lacks one reads as damaged.
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return false;
    ++line_;
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    // The name runs to the first blank; the value keeps any further blanks, as the seats and line
    // values need.
    const std::size_t blank = line.find(' ');
    name = line.substr(0, blank);
    value = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    // A line of nothing but the name has no blank, an empty line of moves.
    return blank == std::string_view::npos || !value.empty() || name == "line";
  }
  // The value after the name that the next line must start with.
  bool value(std::string_view expected, std::string_view& value) {
    std::string_view name;
    return next(name, value) && name == expected;
  }
  bool at_end() const { return rest_.empty(); }
  int line() const { return line_; }

 private:
  std::string_view rest_;
  int line_ = 0;
};

// Plays the line's moves from the start position, each checked as legal.
bool read_line(std::string_view moves, KeptGame& game) {
  // An empty value plays no moves and leaves line_length at 0.
  game.line_length = 0;
  while (!moves.empty()) {
    const std::size_t end = moves.find(' ');
    const std::string_view move = moves.substr(0, end);
    // Checked before storing, so from and to never go past MAX_MOVES entries.
    if (game.line_length == MAX_MOVES) return false;
    const std::optional<Move> read = read_move_text(move);
    if (!read) return false;
    // The engine takes its move from move_from and move_to: legality is checked against the
    // position as it stands, then the move is played on it.
    move_from = read->from;
    move_to = read->to;
    if (!ready_move_is_legal()) return false;
    make_move();
    game.from[game.line_length] = move_from;
    game.to[game.line_length] = move_to;
    ++game.line_length;
    if (end == std::string_view::npos) break;
    moves.remove_prefix(end + 1);
    // "B2 " fails here.
    if (moves.empty()) return false;  // a blank at the end
  }
  return true;
}

// The game where it stands: the start with move_number moves played.
void find_standing(KeptGame& game) {
  // After read_line the engine stands at the end of the line, so the start is set up again before
  // replaying only the first move_number moves.
  set_up_position(game.start);
  for (int index = 0; index < game.move_number; ++index) make_played_move(game.from[index], game.to[index]);
  for (int player = 0; player < PLAYERS; ++player) game.piece_count[player] = position.piece_count[player];
  game.finished = quillmere::game_over();
}

bool read_game(LineReader& reader, int version, KeptGame& game) {
  std::string_view text;
  if (!reader.value("start", text)) return false;
  game.start = text;
  // Besides checking the start, this leaves the engine there, which read_line needs before it
  // plays the first move.
  if (!set_up_position(text).empty()) return false;
  std::string_view moves;
  if (!reader.value("line", moves) || !read_line(moves, game)) return false;
  // The largest allowed move number is the line's length: with four recorded moves "move 5" gives
  // -1 and is refused.
  if (!reader.value("move", text) || (game.move_number = number_of(text, game.line_length)) < 0) return false;
  if (!reader.value("seats", text)) return false;
  for (int player = 0; player < PLAYERS; ++player) {
    const std::size_t end = text.find(' ');
    // Every seat but the last must be followed by a blank, and the last must not. With three
    // players "you 6" fails at the second seat and "you 6 7 8" fails at the third.
    if ((end == std::string_view::npos) != (player == PLAYERS - 1)) return false;
    if (!read_seat(text.substr(0, end), version, game.level_of[player], game.kind_of[player])) return false;
    if (end != std::string_view::npos) text.remove_prefix(end + 1);
  }
  game.kinds_kept = version != FIRST_VERSION;
  return true;
}

// The settings by name, each once, in any order; those missing keep their
// start values.
bool read_settings(LineReader& reader, KeptGame& game) {
  bool seen[SETTING_COUNT + 1] = {};
  // A setting that is missing keeps the first value of its row.
  for (std::size_t row = 0; row < SETTING_COUNT; ++row) game.settings[row] = SETTINGS[row].values.front().value;
  // A missing cursor line leaves the cursor at the centre.
  game.cursor_cell = CENTRE_CELL;
  while (!reader.at_end()) {
    std::string_view name, value;
    if (!reader.next(name, value)) return false;
    std::size_t row = 0;
    while (row < SETTING_COUNT && name != SETTINGS[row].name) ++row;
    if (seen[row]) return false;
    seen[row] = true;
    if (row < SETTING_COUNT) {
      const int number = number_of(value);
      // The number must be one of that row's entries, not merely a number of up to five digits.
      if (number < 0 || !setting_entry(SETTINGS[row], static_cast<std::uint16_t>(number))) return false;
      game.settings[row] = static_cast<std::uint16_t>(number);
    } else if (name != CURSOR || (game.cursor_cell = cell_named(value)) == NO_CELL) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string seat_text(std::uint8_t level, PlayerKind kind) {
  if (level == PERSON) return std::string(PERSON_SEAT);
  return level_player_name({kind, level});
}

bool read_seat_text(std::string_view text, std::uint8_t& level, PlayerKind& kind) {
  // A person seat also gets CLASSIC, so kind is set on every successful read.
  kind = PlayerKind::CLASSIC;
  if (text == PERSON_SEAT) {
    level = PERSON;
    return true;
  }
  const std::optional<LevelPlayer> player = parse_level_player(text);
  if (!player || !is_level(player->level)) return false;
  kind = player->kind;
  level = static_cast<std::uint8_t>(player->level);
  return true;
}

std::string kept_game_text(const KeptGame& game) {
  std::string text(HEADER);
  text += std::to_string(KEPT_GAME_VERSION) + "\nstart " + game.start + "\nline";
  for (int index = 0; index < game.line_length; ++index) {
    // Each move brings its own leading blank, so a game without moves writes the bare "line" that
    // LineReader::next accepts.
    text += ' ' + move_text(game.from[index], game.to[index]);
  }
  text += "\nmove " + std::to_string(game.move_number) + "\nseats";
  for (int player = 0; player < PLAYERS; ++player)
    text += ' ' + seat_text(game.level_of[player], game.kind_of[player]);
  text += '\n';
  for (std::size_t row = 0; row < SETTING_COUNT; ++row)
    text += std::string(SETTINGS[row].name) + ' ' + std::to_string(game.settings[row]) + '\n';
  // Last, so that all before it is what must be flushed.
  const std::array<char, 2> cursor = cell_name(game.cursor_cell);
  return text + std::string(CURSOR) + ' ' + std::string(cursor.data(), cursor.size()) + '\n';
}

std::string_view without_cursor(std::string_view text) {
  // The last "\ncursor " is searched for; the newline before it is kept, so the result ends with
  // the last settings line's end. Text without a cursor comes back whole.
  const std::size_t cursor = text.rfind("\n" + std::string(CURSOR) + ' ');
  return cursor == std::string_view::npos ? text : text.substr(0, cursor + 1);
}

std::string_view game_part(std::string_view text) {
  // The result runs through the newline ending the seats line. When there is no seats line, or it
  // has no line end, the whole text comes back.
  const std::size_t seats = text.find("\nseats ");
  const std::size_t end = seats == std::string_view::npos ? seats : text.find('\n', seats + 1);
  return end == std::string_view::npos ? text : text.substr(0, end + 1);
}

std::string parse_kept_game(std::string_view text, KeptGame& game) {
  LineReader reader(text);
  std::string_view name, version_text;
  if (!text.starts_with(HEADER) || !reader.next(name, version_text)) return "not a kept game";
  // next split the header line at its first blank, so version_text is "session 3" and the number
  // after its blank is 3.
  const int version = number_of(version_text.substr(version_text.find(' ') + 1));
  if (version < 0) return "not a kept game";
  if (version > KEPT_GAME_VERSION) return "written by a newer version of quillmere";
  const EngineKept kept;
  if (version < FIRST_VERSION || !read_game(reader, version, game) || !read_settings(reader, game))
    return "damaged at line " + std::to_string(reader.line());
  find_standing(game);
  return "";
}

}  // namespace quillmere
