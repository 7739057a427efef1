// Turns of a game played together from several terminals: the turn input's
// hooks, which the program that links the game (linked_game/) fills in.
// Without them every turn is played at this keyboard, as specified.
//
// A move or a whole game that comes from another terminal reaches the turn
// input as KEY_FROM_LINK, a code that no key gives, and only while the turn
// input waits for a key: never inside a prompt or while the computer thinks.
#pragma once

#include "platform/key_codes.h"

namespace quillmere {

inline constexpr KeyCode KEY_FROM_LINK = extended_key(0xFE);

struct TurnLink {
  // On KEY_FROM_LINK: carries out what came. KEY_ENTER when a move now
  // stands ready in the move registers, another code to hand the command
  // loop (the whole game changed: the turn starts anew), 0 to read on.
  KeyCode (*take)();
  // Why this keyboard may not use the key now, or nullptr when it may.
  const char* (*refusal)(KeyCode key);
  // A move completed at this keyboard: true when it is played here, false
  // when it went elsewhere (a joined program asks the host to play it).
  bool (*play_here)();
};

void link_turns(const TurnLink* link);  // nullptr: every turn played here

// True while the turn input waits for a key.
bool awaiting_turn_key();

// For the turn input.
KeyCode read_turn_key();
KeyCode take_from_link();
const char* refused_here(KeyCode key);
bool move_played_here();

}  // namespace quillmere
