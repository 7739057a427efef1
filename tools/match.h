// Matches between two computer players, A and B, on the three seats of one
// game: which seats each holds, the starts, one whole game, and the points.
// Game g of a match starts from opening g / 6 in seating g % 6, so every
// start is played in all six ways of sharing the seats out: A A B, A B A,
// B A A, A B B, B A B, B B A. Opening k is a few random moves from the new
// game drawn from the match's seed and k alone, or the new game itself when
// the match asks for it.
#pragma once

#include <cstdint>

#include "computer/door.h"
#include "engine/board.h"

namespace quillmere {

inline constexpr int SEATINGS = 6;
inline constexpr int OPENING_PLIES = 4;

// 0 for A, 1 for B, per seat.
struct Seating {
  std::uint8_t player_of[PLAYERS];
};
Seating seating_of_game(int game);

enum class Openings : std::uint8_t { RANDOM, START };

// Sets up the start of the opening.
void set_up_opening(int opening, std::uint64_t seed, Openings openings);

struct GameResult {
  int pieces[PLAYERS];
  int moves;
  // Per match player: moves chosen (passes not counted), the time they
  // took in microseconds, and the longest one.
  int moves_of[2];
  std::int64_t time_of[2];
  std::int64_t longest_of[2];
};

// Plays from the current position, with every player as fresh, until no
// one can move or the move limit the game's computer seats keep to, timing
// the moves on the clock given (the one that time budgets are measured on).
GameResult play_game(const ComputerPlayer players[2], const Seating& seating, MicrosecondClock clock);

// The processor time of the calling process, in microseconds: a budget that
// a busy machine cannot shorten.
std::int64_t processor_microseconds();

// The seat's points: 1 for most pieces, 0.5 for second, 0 for third, and
// tied seats share the points of the places they span.
double seat_points(const int pieces[PLAYERS], int seat);

// The mean of a match player's seat points in one game.
double game_points(const GameResult& result, const Seating& seating, int player);

struct MatchStatistics {
  double mean;
  double low, high;  // the 95 % confidence interval of the mean
};
// Over per-game means of one player's seat points.
MatchStatistics match_statistics(const double* points, int games);

// The rating difference that a mean score of p (0 < p < 1) stands for.
double elo_difference(double p);

}  // namespace quillmere
