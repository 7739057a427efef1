// The game settings: single values, changed only by keys and commands,
// lasting for the run; the terminal game keeps them with the game in its
// session file. (show_thinking belongs to the computer player's thinking
// display.)
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace quillmere {

inline constexpr std::uint8_t PERSON = 0;  // a seat's level when a person plays it

extern std::uint8_t level_of[PLAYERS];  // per seat: the computer's level, or PERSON
extern std::uint8_t selected_level;     // the level that Space gives
extern Cell cursor_cell;                // the cell under the board cursor
extern std::uint8_t animate_moves;      // moves blink before they are played
extern std::uint16_t beep_ms;           // length of the tone that ends the computer's turn

// Every setting, show_thinking included, to its value at the start of a run:
// all seats persons', level 1 selected, the cursor on the centre, thinking
// not shown, moves blinking, a tone of 1 ms.
void set_start_settings();

}  // namespace quillmere
