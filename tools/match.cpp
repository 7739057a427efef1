/*
 * Provides the pieces of a match: a fixed table maps a game number to a seating, and
 * set_up_opening puts the start position on the engine's global position, then plays a few seeded
 * random moves unless the start alone is asked for. play_game plays on from whatever position it
 * finds, so the opening must be set up first, and it reads the final piece counts from that same
 * position. seat_points and game_points turn those counts into points. match_statistics and
 * elo_difference turn per-game points into a confidence interval and a rating difference.
 */
#include "match.h"

#include <time.h>

#include <cmath>
#include <random>

#include "engine/move_list.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"

namespace quillmere {

namespace {

// Row g % 6 gives each seat's player, 0 for A and 1 for B. Every row holds both players, so each
// player has one or two seats; game 7, for example, takes row 1, which is A B A.
constexpr std::uint8_t SEATING_TABLE[SEATINGS][PLAYERS] = {
    {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0},
};
constexpr double Z_95 = 1.959964;
constexpr double ELO_SCALE = 400;
constexpr std::uint64_t OPENING_MIX = 0x9E3779B97F4A7C15ull;

}  // namespace

Seating seating_of_game(int game) {
  const auto& row = SEATING_TABLE[game % SEATINGS];
  return {{row[0], row[1], row[2]}};
}

void set_up_opening(int opening, std::uint64_t seed, Openings openings) {
  set_up_position(START_POSITION);
  if (openings == Openings::START) return;
  // The generator is seeded from the seed and the opening number alone, so opening k is the same
  // in every worker and for every seating that shares it.
  std::mt19937_64 random(seed * OPENING_MIX + static_cast<std::uint64_t>(opening));
  MoveList list;
  // Fewer moves are played when the game ends first.
  for (int ply = 0; ply < OPENING_PLIES && !game_over(); ++ply) {
    list_moves(list);
    const Move move = list.moves[random() % static_cast<std::uint64_t>(list.length)];
    make_played_move(move.from, move.to);
  }
}

GameResult play_game(const ComputerPlayer players[2], const Seating& seating, MicrosecondClock clock) {
  GameResult result{};
  start_fresh();
  while (result.moves < LAST_COMPUTER_MOVE && !game_over()) {
    const int player = seating.player_of[position.side_to_move];
    const std::int64_t start = clock();
    const MoveChoice choice = choose_move(players[player]);
    const std::int64_t time = clock() - start;
    // Only moves the player searched add to its time; a pass is still played and counted in moves.
    if (choice.searched) {
      ++result.moves_of[player];
      result.time_of[player] += time;
      if (time > result.longest_of[player]) result.longest_of[player] = time;
    }
    make_played_move(choice.from, choice.to);
    ++result.moves;
  }
  for (int p = 0; p < PLAYERS; ++p) result.pieces[p] = position.piece_count[p];
  return result;
}

std::int64_t processor_microseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// Scores two half points for each other seat with fewer pieces and one for each tie, out of four.
// Pieces 10, 10 and 5 give seats 0 and 1 three halves each, which is 0.75, and seat 2 nothing.
double seat_points(const int pieces[PLAYERS], int seat) {
  int half_points = 0;
  for (int other = 0; other < PLAYERS; ++other) {
    if (other == seat) continue;
    if (pieces[seat] > pieces[other]) half_points += 2;
    else if (pieces[seat] == pieces[other]) half_points += 1;
  }
  return half_points / 4.0;
}

double game_points(const GameResult& result, const Seating& seating, int player) {
  double sum = 0;
  int seats = 0;
  for (int seat = 0; seat < PLAYERS; ++seat)
    if (seating.player_of[seat] == player) {
      sum += seat_points(result.pieces, seat);
      ++seats;
    }
  // seats is at least 1, because every seating row holds both players.
  return sum / seats;
}

MatchStatistics match_statistics(const double* points, int games) {
  double sum = 0;
  for (int g = 0; g < games; ++g) sum += points[g];
  const double mean = sum / games;
  if (games < 2) return {mean, mean, mean};
  double squares = 0;
  for (int g = 0; g < games; ++g) squares += (points[g] - mean) * (points[g] - mean);
  // The half width is the sample standard deviation divided by the square root of games. For
  // points 1 and 0: the mean is 0.5, squares is 0.5, 0.5 / 1 / 2 = 0.25, its root is 0.5, and the
  // half width is about 0.98.
  const double half_width = Z_95 * std::sqrt(squares / (games - 1) / games);
  return {mean, mean - half_width, mean + half_width};
}

// p = 0.75 gives 400 × log10(3), about 191.
double elo_difference(double p) { return ELO_SCALE * std::log10(p / (1 - p)); }

}  // namespace quillmere
