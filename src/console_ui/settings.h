// The game settings: single values, changed only by keys and commands,
// lasting for the run; the terminal game keeps them with the game in its
// kept file. (show_thinking belongs to the computer player's thinking
// display.)
//
// The settings that a kept game holds by name are rows of one table: the
// name, every value, the start value, and for those with a key of their own
// the key, its words in the key legend and its entry in the manual. The
// kept file reads and writes them through the table, and the command table
// makes its options topic from it, so a new setting is one row here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>

#include "computer/computer_player.h"
#include "computer/player.h"
#include "computer/thinking_display.h"
#include "engine/board.h"
#include "platform/key_codes.h"

namespace quillmere {

inline constexpr std::uint8_t PERSON = 0;  // a seat's level when a person plays it

extern std::uint8_t level_of[PLAYERS];  // per seat: the computer's level, or PERSON
// Per computer seat: which computer plays it, the specified level search
// (CLASSIC) or the strong player (STRONG), whose level is a time a move.
extern PlayerKind kind_of[PLAYERS];
extern std::uint8_t selected_level;     // the level that Space gives
extern Cell cursor_cell;                // the cell under the board cursor
extern std::uint8_t animate_moves;      // moves blink before they are played
extern std::uint16_t beep_ms;           // length of the tone that ends the computer's turn
extern std::uint8_t show_marks;         // the marks of marks.h, off at the start

// The kind that Space gives: chosen on the command line (--opponent=strong)
// for the whole process, so a new run does not reset it.
extern PlayerKind selected_kind;

// Every setting, show_thinking included, to its value at the start of a run:
// all seats persons', the first value of each row of the table below, the
// cursor on the centre.
void set_start_settings();

// The levels that the level keys can choose: 1 to MAX_LEVEL but 10, which
// no key gives (0 is no level key).
inline constexpr int LEVEL_NO_KEY_GIVES = 10;
inline constexpr int SELECTABLE_LEVELS = MAX_LEVEL - MIN_LEVEL;

struct SettingValue {
  std::uint16_t value;
  // What the information line says when the key chose it: a format that
  // may show the value with %d.
  const char* outcome;
};

struct Setting {
  const char* name;                      // its line in a kept game: "tone 100"
  std::span<const SettingValue> values;  // all it takes: the first at the start, the key steps on in turn
  std::uint16_t (*get)();
  void (*set)(std::uint16_t value);
  // 0 for a setting with keys of its own elsewhere (the level digits).
  KeyCode key;
  const char* key_name;  // as the legend and the manual name it: "Ctrl-S"
  const char* legend;    // its words in the legend, after the key's name
  const char* manual;    // its entry in the manual page, roff
};

template <auto& variable>
std::uint16_t setting_value() {
  return variable;
}
template <auto& variable>
void set_setting(std::uint16_t value) {
  variable = static_cast<std::remove_reference_t<decltype(variable)>>(value);
}
// Switching the thinking off also clears what it showed.
void set_show_thinking(std::uint16_t value);

namespace setting_values {

inline constexpr auto LEVELS = [] {
  std::array<SettingValue, SELECTABLE_LEVELS> levels{};
  std::size_t next = 0;
  for (int level = MIN_LEVEL; level <= MAX_LEVEL; ++level)
    if (level != LEVEL_NO_KEY_GIVES) levels[next++] = {static_cast<std::uint16_t>(level), "level %d for Space"};
  return levels;
}();
inline constexpr SettingValue THINKING[] = {{0, "thinking hidden"}, {1, "thinking shown"}};
inline constexpr SettingValue BLINKING[] = {{1, "moves blink"}, {0, "moves without blinking"}};
inline constexpr char TONE_OUTCOME[] = "tone %d ms";
inline constexpr SettingValue TONE_MS[] = {
    {1, TONE_OUTCOME}, {10, TONE_OUTCOME}, {100, TONE_OUTCOME}, {1000, TONE_OUTCOME}};
inline constexpr SettingValue MARKS[] = {{0, "marks off"}, {1, "marks on"}};

}  // namespace setting_values

inline constexpr Setting SETTINGS[] = {
    {"level", setting_values::LEVELS, setting_value<selected_level>, set_setting<selected_level>, 0, nullptr,
     nullptr, nullptr},
    {"thinking", setting_values::THINKING, setting_value<show_thinking>, set_show_thinking, KEY_CTRL_A, "Ctrl-A",
     "thinking", "Show the computer's thinking on rows 12 and 13, or stop showing it."},
    {"blink", setting_values::BLINKING, setting_value<animate_moves>, set_setting<animate_moves>, KEY_CTRL_B,
     "Ctrl-B", "blink", "Blink each move before it is played (on at the start), or stop blinking."},
    {"tone", setting_values::TONE_MS, setting_value<beep_ms>, set_setting<beep_ms>, KEY_CTRL_S, "Ctrl-S", "tone",
     "The length of the tone that ends the computer's turn: 1, 10, 100 or 1000\n"
     "milliseconds, in turn."},
    {"marks", setting_values::MARKS, setting_value<show_marks>, set_setting<show_marks>, KEY_CTRL_T, "Ctrl-T",
     "marks",
     "Mark the cells of the last move (brown), and the empty cells a chosen piece\n"
     "can clone to (green) and jump to (cyan), or stop marking them (off at the\n"
     "start).\n"
     "Without colours the marked cells stand in reverse."},
};

// The selected level's row, whose keys are the level digits of the
// computer seats.
inline constexpr const Setting& LEVEL_SETTING = SETTINGS[0];

// The row that the key steps, or nullptr.
const Setting* setting_of_key(KeyCode key);
// The row's entry for the value, or nullptr when it takes no such value.
const SettingValue* setting_entry(const Setting& setting, std::uint16_t value);
// The key of the row: the next value in turn, its outcome noted.
void step_setting(const Setting& setting);
// The outcome of the row's value, for the information line.
void note_setting(const Setting& setting);

}  // namespace quillmere
