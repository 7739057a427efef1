#include "console_ui/computer_seat.h"

#include <cstdio>

#include "computer/door.h"
#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/key_reading.h"
#include "console_ui/refusal.h"
#include "console_ui/screen_layout.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace quillmere {

namespace {

constexpr unsigned END_OF_THINKING_HZ = 880;

// Level 10 cannot be chosen: 0 is no level key, and 1 then 0 is just 0.
constexpr KeyCode TENS_DIGIT = '1';
constexpr KeyCode HIGHEST_UNITS_AFTER_TENS = '6';
constexpr std::uint8_t TENS = 10;

constexpr const char THINKING_NOTE[] = "thinking at level %d";
constexpr const char DEPTH_NOTE[] = ", depth %d";
const char* thinking_note;
int depth_note_column;
std::uint8_t thinking_level;

std::uint8_t& seat_level() { return level_of[position.side_to_move]; }

void announce_thinking() {
  move_cursor(TURN_TEXT_COLUMN, TURN_ROW);
  set_text_colour(DARK_GREY);
  print_formatted(thinking_note, thinking_level);
  start_thinking_report();
}

void end_thinking() {
  end_thinking_report();
  move_cursor(TURN_TEXT_COLUMN, TURN_ROW);
  clear_to_line_end();
}

// The depth reached behind the turn line's note, where the level does not
// say it. The thinking line, when shown, goes on where its cursor stood.
void show_depth_reached(int depth) {
  const int column = screen.cursor_column - screen.window_left + 1;
  const int row = screen.cursor_row - screen.window_top + 1;
  move_cursor(depth_note_column, TURN_ROW);
  set_text_colour(DARK_GREY);
  print_formatted(DEPTH_NOTE, depth);
  move_cursor(column, row);
}

}  // namespace

// The door passes for a side without a move, without a word on the turn
// line; otherwise the note stands there while the computer thinks.
bool think_aloud(const char* note, PlayerKind kind, std::uint8_t level) {
  const ComputerPlayer player = player_at_level(kind, level);
  thinking_note = note;
  thinking_level = level;
  depth_note_column = TURN_TEXT_COLUMN + std::snprintf(nullptr, 0, note, level);
  ThinkingWatch watch{announce_thinking, nullptr, end_thinking};
  if (player.limit != PlayerLimit::DEPTH) watch.depth_reached = show_depth_reached;
  choose_move(player, watch);
  // A key that came even after the search finished still stops the move.
  if (!key_waiting()) return true;
  read_key_code();
  return false;
}

void hand_over_seat() {
  if (move_number >= LAST_COMPUTER_MOVE) seat_level() = PERSON;
  if (game_over()) seat_level() = PERSON;
}

bool is_level_digit(KeyCode key) { return key >= '1' && key <= '9'; }

void select_level(KeyCode digit, KeyCode previous_key) {
  selected_level = static_cast<std::uint8_t>(digit - '0');
  if (previous_key == TENS_DIGIT && digit <= HIGHEST_UNITS_AFTER_TENS)
    selected_level = static_cast<std::uint8_t>(TENS + selected_level);
}

void give_seat_to_computer() {
  if (game_over()) return;
  seat_level() = selected_level;
  kind_of[position.side_to_move] = selected_kind;
}

bool computer_cycle() {
  if (think_aloud(THINKING_NOTE, kind_of[position.side_to_move], seat_level())) {
    tone_on(END_OF_THINKING_HZ);
    delay_ms(beep_ms);
    tone_off();
    return true;
  }
  move_from = NO_CELL;
  seat_level() = PERSON;
  const char glyph = player_glyph[position.side_to_move];
  refuse("%c was thinking: stopped, you play %c now", glyph, glyph);
  return false;
}

}  // namespace quillmere
