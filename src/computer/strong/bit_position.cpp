/*
 * Turns the rules engine's board into per-player 64-bit sets over the playable cells, and plays
 * moves on copies of those sets. build_tables runs once, during static initialisation. It fills in
 * the mapping between board cells and numbers, each number's neighbour and jump sets, and the hash
 * keys. Every function after it reads only bit_tables. play_move and play_pass keep the key equal
 * to the XOR of one piece key per piece and the key of the side to move, as
 * bit_position_from_engine first computes it.
 */
#include "computer/strong/bit_position.h"

#include "engine/position.h"

namespace quillmere::strong {

namespace {

constexpr std::uint8_t NO_NUMBER = 0xFF;

// A fixed generator, so that hash keys are the same in every run.
std::uint64_t next_random(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

BitTables build_tables() {
  BitTables t{};
  // Board cells that are not playable keep NO_NUMBER.
  for (auto& n : t.number_of) n = NO_NUMBER;
  // Numbers are handed out in board order, so the board must have exactly CELLS playable cells for
  // cell_of to be filled one to one.
  int n = 0;
  for (int x = 0; x < BOARD_SIZE; ++x)
    if (is_playable(x)) {
      t.cell_of[n] = static_cast<Cell>(x);
      t.number_of[x] = static_cast<std::uint8_t>(n++);
    }
  for (int c = 0; c < CELLS; ++c) {
    for (int o : NEIGHBOUR_OFFSETS)
      if (is_playable(t.cell_of[c] + o)) t.neighbours[c] |= bit(t.number_of[t.cell_of[c] + o]);
    for (int o : JUMP_OFFSETS)
      if (is_playable(t.cell_of[c] + o)) t.jumps[c] |= bit(t.number_of[t.cell_of[c] + o]);
  }
  // Keys are drawn from this seed, piece keys first, row by row, then side keys, so reordering
  // these loops changes every key.
  std::uint64_t state = 0x5157494C4C4D45ull;
  for (auto& row : t.piece_key)
    for (auto& key : row) key = next_random(state);
  for (auto& key : t.side_key) key = next_random(state);
  return t;
}

}  // namespace

const BitTables bit_tables = build_tables();

BitPosition bit_position_from_engine() {
  // The value-initialised key starts at 0, so the key is just the XOR of the keys added below.
  BitPosition pos{};
  for (int c = 0; c < CELLS; ++c) {
    const std::uint8_t content = position.board[bit_tables.cell_of[c]];
    if (content == CELL_EMPTY) pos.open |= bit(c);
    if (holds_piece(content)) {
      pos.pieces[owner_of(content)] |= bit(c);
      pos.key ^= bit_tables.piece_key[owner_of(content)][c];
    }
  }
  pos.side = position.side_to_move;
  pos.key ^= bit_tables.side_key[pos.side];
  return pos;
}

NumberSet clone_targets(const BitPosition& pos, int player) {
  NumberSet reach = 0;
  // b &= b - 1 clears the lowest set bit: b = 0b1010 visits number 1, then number 3, then stops at
  // 0.
  for (NumberSet b = pos.pieces[player]; b; b &= b - 1) reach |= bit_tables.neighbours[lowest_number(b)];
  return reach & pos.open;
}

bool can_move(const BitPosition& pos, int player) {
  for (NumberSet b = pos.pieces[player]; b; b &= b - 1) {
    const int c = lowest_number(b);
    // Returns at the first piece with an open cell one or two steps away; only a player with no
    // such piece gets false.
    if ((bit_tables.neighbours[c] | bit_tables.jumps[c]) & pos.open) return true;
  }
  return false;
}

bool no_one_can_move(const BitPosition& pos) {
  return !can_move(pos, 0) && !can_move(pos, 1) && !can_move(pos, 2);
}

int generate_moves(const BitPosition& pos, int player, BitMove* list, int length) {
  const auto mover = static_cast<std::uint8_t>(player);
  // Clone targets are a union, so a cell touched by several of the mover's pieces gives one clone,
  // with from = CLONE. Jumps follow, one per piece and open jump cell. The caller's list must have
  // room past length.
  for (NumberSet b = clone_targets(pos, player); b; b &= b - 1)
    list[length++] = {CLONE, static_cast<std::uint8_t>(lowest_number(b)), mover};
  for (NumberSet s = pos.pieces[player]; s; s &= s - 1) {
    const int from = lowest_number(s);
    for (NumberSet d = bit_tables.jumps[from] & pos.open; d; d &= d - 1)
      list[length++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(lowest_number(d)),
                        mover};
  }
  return length;
}

void play_move(const BitPosition& pos, BitMove move, int next_side, BitPosition& child) {
  child = pos;
  const int m = move.mover;
  const auto& keys = bit_tables.piece_key;
  const NumberSet to = bit(move.to);
  child.pieces[m] |= to;
  child.open &= ~to;
  child.key ^= keys[m][move.to];
  // A jump also empties its source cell and takes back that cell's key.
  if (move.from != CLONE) {
    child.pieces[m] &= ~bit(move.from);
    child.open |= bit(move.from);
    child.key ^= keys[m][move.from];
  }
  for (int q = 0; q < PLAYERS; ++q) {
    if (q == m) continue;
    // pos.pieces[q] still equals child.pieces[q] here, since only the mover's set has changed.
    // Captured cells stay occupied, so open is untouched, and each one swaps q's key for the
    // mover's.
    const NumberSet captured = bit_tables.neighbours[move.to] & pos.pieces[q];
    child.pieces[q] &= ~captured;
    child.pieces[m] |= captured;
    for (NumberSet b = captured; b; b &= b - 1) child.key ^= keys[q][lowest_number(b)] ^ keys[m][lowest_number(b)];
  }
  child.side = static_cast<std::uint8_t>(next_side);
  // If next_side equals pos.side, the two XORs cancel and the key stays as it is, as the side
  // does.
  child.key ^= bit_tables.side_key[pos.side] ^ bit_tables.side_key[next_side];
}

void play_pass(const BitPosition& pos, int next_side, BitPosition& child) {
  child = pos;
  child.side = static_cast<std::uint8_t>(next_side);
  child.key ^= bit_tables.side_key[pos.side] ^ bit_tables.side_key[next_side];
}

}  // namespace quillmere::strong
