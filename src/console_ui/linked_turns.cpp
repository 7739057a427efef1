/*
 * Forwards the turn input's questions to the hooks given to link_turns, answers as for play at
 * this keyboard alone while none are set, and flags the wait for a key.
 */
#include "console_ui/linked_turns.h"

#include "console_ui/key_reading.h"

namespace quillmere {

namespace {

const TurnLink* turn_link;
bool awaiting;

}  // namespace

void link_turns(const TurnLink* link) { turn_link = link; }

bool awaiting_turn_key() { return awaiting; }

KeyCode read_turn_key() {
  // Set only across the blocking read, so awaiting_turn_key is true just while the turn input
  // waits.
  awaiting = true;
  const KeyCode key = read_key_code();
  awaiting = false;
  return key;
}

KeyCode take_from_link() { return turn_link ? turn_link->take() : 0; }

const char* refused_here(KeyCode key) { return turn_link ? turn_link->refusal(key) : nullptr; }

bool move_played_here() { return turn_link == nullptr || turn_link->play_here(); }

}  // namespace quillmere
