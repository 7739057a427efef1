// The game settings: single values set at start, changed only by keys and
// commands, lasting for the run and never saved. (show_thinking belongs to the
// computer player's thinking display.)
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

}  // namespace quillmere
