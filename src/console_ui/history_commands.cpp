#include "console_ui/history_commands.h"

#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/refusal.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere {

namespace {

void hand_all_seats_to_persons() {
  for (std::uint8_t& level : level_of) level = PERSON;
}

bool recorded_move_ahead() { return !history_full() && history_to[move_number] != HISTORY_END; }

void load_recorded_move() {
  move_from = history_from[move_number];
  move_to = history_to[move_number];
}

}  // namespace

void play_ready_move() {
  if (history_full()) {
    refuse("no room for more moves");
    return;
  }
  flash_move();
  commit_move();
  history_to[move_number] = HISTORY_END;
}

void take_back_one() {
  if (move_number > 0) take_back_move();
  hand_all_seats_to_persons();
}

void take_back_all() {
  while (move_number > 0) take_back_move();
  hand_all_seats_to_persons();
}

// Stops where a player has a real choice again.
void replay_next() {
  if (recorded_move_ahead()) {
    do {
      load_recorded_move();
      flash_move();
      commit_move();
    } while (position.move_count[position.side_to_move] == 0 && recorded_move_ahead());
  }
  hand_all_seats_to_persons();
}

// The players move in turn, a pass being a move too, so the side to move
// last moved PLAYERS moves back.
void take_back_my_move() {
  if (move_number < PLAYERS) {
    refuse("nothing of yours to take back");
    return;
  }
  for (int move = 0; move < PLAYERS; ++move) take_back_move();
}

void replay_all() {
  while (recorded_move_ahead()) {
    load_recorded_move();
    commit_move();
  }
  hand_all_seats_to_persons();
}

}  // namespace quillmere
