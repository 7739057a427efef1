/*
 * Turns a Session into its line-per-value text and back. session_text writes the lines in the
 * fixed order in which read_body reads them. parse_session checks the header and version first,
 * and LineReader counts the lines it takes so that a failure can name its line. The line of moves
 * is checked by setting up the start position and playing each move on the engine's position, so
 * parsing changes that position.
 */
#include "record/session_text.h"

#include <algorithm>
#include <array>

#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "record/record_scanner.h"

namespace quillmere {

namespace {

// The trailing blank separates the header from the version; parse_session looks the line up by the
// header without it, so "quillmere session 1" yields "1".
constexpr std::string_view HEADER = "quillmere session ";
constexpr int LARGEST_VERSION = 99999;
// The values the keys can set: levels 1 to 16 but 10, the tone's lengths.
constexpr int LARGEST_LEVEL = 16;
constexpr int LEVEL_LEFT_OUT = 10;
// A tone must equal one of these exactly: 50 passes number_of but is refused.
constexpr std::array<int, 4> TONE_LENGTHS = {1, 10, 100, 1000};
constexpr std::string_view PASS_TEXT = "--";
constexpr char JUMP_MARK = '-';

// Fifteen levels: 1 to 9 and 11 to 16.
bool is_level(int level) { return level >= 1 && level <= LARGEST_LEVEL && level != LEVEL_LEFT_OUT; }

void add_cell(std::string& text, Cell cell) {
  const std::array<char, 2> name = cell_name(cell);
  text.append(name.data(), name.size());
}

// A clone is written as its destination alone and a jump as source, dash, destination; read_line
// tells them apart by length and by the dash at index 2.
void add_move(std::string& text, Cell from, Cell to) {
  if (from != NO_CELL) {
    add_cell(text, from);
    text += JUMP_MARK;
  }
  add_cell(text, to);
}

// A whole decimal number from 0 to largest, nothing else; -1 otherwise.
int number_of(std::string_view text, int largest) {
  // Five digits at most keeps the value within an int; leading zeros pass, so "007" reads as 7.
  if (text.empty() || text.size() > 5) return -1;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = 10 * number + (c - '0');
  }
  return number <= largest ? number : -1;
}

// A cell of the hexagon by its name, or NO_CELL.
Cell cell_of(std::string_view name) {
  if (name.size() != 2 || name[0] < 'A' || name[0] > 'I' || name[1] < '1' || name[1] > '9') return NO_CELL;
  const int cell = FIRST_CELL + ROW_STRIDE * (name[0] - 'A') + (name[1] - '1');
  return position.board[cell] & OFF_BOARD_BIT ? NO_CELL : static_cast<Cell>(cell);
}

// Reads the text line by line, each line expected to start with a name.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  // The value after "name ", or false when the next line is not so.
  bool value(std::string_view name, std::string_view& value) {
    // Counted before any check, so line() names the last line taken, whether it failed here or in
    // a later check of its value.
    ++line_;
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (line == name) {  // an empty line of moves
      value = {};
      return true;
    }
    // The blank after the name keeps a longer name from matching: with name "level", "levels 3" is
    // refused.
    if (line.substr(0, name.size()) != name || line.size() <= name.size() || line[name.size()] != ' ')
      return false;
    value = line.substr(name.size() + 1);
    return true;
  }
  int number(std::string_view name, int largest) {
    std::string_view text;
    return value(name, text) ? number_of(text, largest) : -1;
  }
  bool at_end() const { return rest_.empty(); }
  int line() const { return line_; }

 private:
  std::string_view rest_;
  int line_ = 0;
};

// Plays the line's moves from the start position, each checked as legal.
bool read_line(std::string_view moves, Session& session) {
  session.line_length = 0;
  while (!moves.empty()) {
    const std::size_t end = moves.find(' ');
    const std::string_view move = moves.substr(0, end);
    // Checked before a move is stored, so no more than MAX_MOVES moves fill from and to.
    if (session.line_length == MAX_MOVES) return false;
    move_from = NO_CELL;
    if (move == PASS_TEXT) {
      move_to = MOVE_PASS;
    } else if (move.size() == 5 && move[2] == JUMP_MARK) {
      move_from = cell_of(move.substr(0, 2));
      move_to = cell_of(move.substr(3));
      if (move_from == NO_CELL) return false;
    } else {
      move_to = cell_of(move);
    }
    // make_move plays each accepted move, so the next one is checked on the position it follows.
    if (move_to == NO_CELL || !ready_move_is_legal()) return false;
    make_move();
    session.from[session.line_length] = move_from;
    session.to[session.line_length] = move_to;
    ++session.line_length;
    if (end == std::string_view::npos) break;
    moves.remove_prefix(end + 1);
    if (moves.empty()) return false;  // a blank at the end
  }
  return true;
}

bool read_body(LineReader& reader, Session& session) {
  std::string_view text;
  if (!reader.value("start", text)) return false;
  session.start = text;
  redraw_on_change = 0;
  // An empty result means the position was set up; the moves are then played from it.
  if (!set_up_position(text).empty()) return false;
  std::string_view moves;
  if (!reader.value("line", moves) || !read_line(moves, session)) return false;
  // Any count from 0 to the line's length is accepted; 0 means every move is taken back.
  session.move_number = reader.number("move", session.line_length);
  if (session.move_number < 0) return false;
  if (!reader.value("seats", text)) return false;
  for (int player = 0; player < PLAYERS; ++player) {
    const std::size_t end = text.find(' ');
    const int level = number_of(text.substr(0, end), LARGEST_LEVEL);
    if (level != PERSON && !is_level(level)) return false;
    session.level_of[player] = static_cast<std::uint8_t>(level);
    // Every value but the last must end at a blank and the last at the line's end, so a missing or
    // extra value fails.
    if ((end == std::string_view::npos) != (player == PLAYERS - 1)) return false;
    if (end != std::string_view::npos) text.remove_prefix(end + 1);
  }
  const int level = reader.number("level", LARGEST_LEVEL);
  if (!is_level(level)) return false;
  session.selected_level = static_cast<std::uint8_t>(level);
  if (!reader.value("cursor", text) || (session.cursor_cell = cell_of(text)) == NO_CELL) return false;
  const int thinking = reader.number("thinking", 1);
  if (thinking < 0) return false;
  session.show_thinking = static_cast<std::uint8_t>(thinking);
  const int blink = reader.number("blink", 1);
  if (blink < 0) return false;
  session.animate_moves = static_cast<std::uint8_t>(blink);
  // A bad number gives -1, which matches no length.
  const int tone = reader.number("tone", TONE_LENGTHS.back());
  if (std::find(TONE_LENGTHS.begin(), TONE_LENGTHS.end(), tone) == TONE_LENGTHS.end()) return false;
  session.beep_ms = static_cast<std::uint16_t>(tone);
  return reader.at_end();
}

}  // namespace

std::string session_text(const Session& session) {
  std::string text(HEADER);
  // An empty line of moves comes out as "line" alone, which value() reads as an empty value.
  text += std::to_string(SESSION_VERSION) + "\nstart " + session.start + "\nline";
  for (int index = 0; index < session.line_length; ++index) {
    text += ' ';
    add_move(text, session.from[index], session.to[index]);
  }
  text += "\nmove " + std::to_string(session.move_number) + "\nseats";
  // std::to_string promotes each uint8_t, so levels are written as digits, not as characters.
  for (std::uint8_t level : session.level_of) text += ' ' + std::to_string(level);
  text += "\nlevel " + std::to_string(session.selected_level) + "\ncursor ";
  add_cell(text, session.cursor_cell);
  text += "\nthinking " + std::to_string(session.show_thinking) + "\nblink " +
          std::to_string(session.animate_moves) + "\ntone " + std::to_string(session.beep_ms) + "\n";
  return text;
}

std::string parse_session(std::string_view text, Session& session) {
  LineReader reader(text);
  std::string_view version;
  if (!reader.value(HEADER.substr(0, HEADER.size() - 1), version)) return "not a session file";
  const int number = number_of(version, LARGEST_VERSION);
  if (number < 0) return "not a session file";
  if (number > SESSION_VERSION) return "written by a newer version of quillmere";
  if (number != SESSION_VERSION || !read_body(reader, session))
    return "damaged at line " + std::to_string(reader.line());
  return "";
}

}  // namespace quillmere
