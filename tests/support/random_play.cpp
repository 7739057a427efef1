/*
 * Changes the global position at random from a seeded generator, so one seed replays one run.
 * played_ is a stack for unmake_played_move to undo in reverse; edit empties it, since moves made
 * before an edit can no longer be taken back.
 */
#include "support/random_play.h"

#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere::testing {

std::vector<PlayedMove> legal_moves() {
  std::vector<PlayedMove> moves;
  const int mover = position.side_to_move;
  for (int to = FIRST_CELL; to <= LAST_CELL; ++to) {
    if (position.board[to] != CELL_EMPTY) continue;
    bool clone = false;
    // The mover's pieces hold mover + 1; one neighbour gives a single clone, each piece two away
    // its own jump.
    for (int o : NEIGHBOUR_OFFSETS) clone |= position.board[to + o] == mover + 1;
    if (clone) moves.push_back({NO_CELL, Cell(to), 0, 0});
    for (int o : JUMP_OFFSETS)
      if (position.board[to + o] == mover + 1) moves.push_back({Cell(to + o), Cell(to), 0, 0});
  }
  if (moves.empty()) moves.push_back({NO_CELL, MOVE_PASS, 0, 0});
  return moves;
}

void RandomPlay::play_move() {
  const auto moves = legal_moves();
  const PlayedMove& move = moves[random_() % moves.size()];
  played_.push_back(make_played_move(move.from, move.to));
}

bool RandomPlay::take_back() {
  if (played_.empty()) return false;
  unmake_played_move(played_.back());
  played_.pop_back();
  return true;
}

Cell RandomPlay::random_cell() {
  for (;;) {
    const Cell x = Cell(FIRST_CELL + random_() % (LAST_CELL - FIRST_CELL + 1));
    if (is_playable(x)) return x;
  }
}

void RandomPlay::edit() {
  played_.clear();
  const Cell x = random_cell();
  const std::uint8_t content = position.board[x];
  // Choice 0 blocks or removes; 1 and 2 place a random player's piece or convert to another owner:
  // owner 1 goes to 2 or 0.
  const unsigned choice = random_() % 3;
  if (content == CELL_BLOCKED) {
    unblock_cell(x);
  } else if (content == CELL_EMPTY) {
    if (choice == 0) block_cell(x);
    else place_piece(std::uint8_t(random_() % 3), x);
  } else {
    const std::uint8_t owner = owner_of(content);
    if (choice == 0) remove_piece(owner, x);
    else convert_piece(owner, std::uint8_t((owner + 1 + random_() % 2) % 3), x);
  }
}

void RandomPlay::step() {
  // Of ten: five play, three take back (playing instead when nothing is left), two edit.
  const unsigned choice = random_() % 10;
  if (choice < 5) play_move();
  else if (choice < 8) { if (!take_back()) play_move(); }
  else edit();
}

}  // namespace quillmere::testing
