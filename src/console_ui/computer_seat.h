// The computer's seats, as they join a turn: the level keys with which a
// person picks a level and hands the seat to the computer, the rules that
// give a seat back to a person, and the computer's own cycle of a turn.
#pragma once

#include <cstdint>

#include "computer/door.h"
#include "platform/key_codes.h"

namespace quillmere {

// On entry to a turn: from LAST_COMPUTER_MOVE on, and when the game is over,
// the seat of the side to move goes back to a person.
void hand_over_seat();

// A digit 1 .. 9 sets the selected level; 1 followed by 1 .. 6 gives 11 .. 16.
bool is_level_digit(KeyCode key);
void select_level(KeyCode digit, KeyCode previous_key);

// Space: the computer of the selected level and kind takes the seat of the
// side to move for this very turn (nothing once the game is over).
void give_seat_to_computer();

// The computer chooses its move. True when the move stands ready in the
// move registers; false when a key stopped it: the key is read and dropped
// with an error beep, and the seat now belongs to a person.
bool computer_cycle();

// The computer thinks for the side to move as the player of the kind at the
// level: the note (a format taking the level, "thinking at level %d") on the
// turn line meanwhile, its progress on the information line. Its move then
// stands in the move registers. False when a key came meanwhile, even after
// the search: the key is read and dropped, and the move is not to be played.
bool think_aloud(const char* note, PlayerKind kind, std::uint8_t level);

}  // namespace quillmere
