// Matches: the points of a game with and without ties, the six seatings,
// the statistics, and whole short matches of the real tool, whose output
// must not depend on how many workers play them when the players are
// limited by depth or nodes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "match.h"

namespace quillmere {
namespace {

// Each case lists the pieces per seat and the points each seat should get. The place with the most
// pieces scores 1, the second 0.5 and the third 0, and tied seats share the mean of the places
// they cover. For example, {20, 20, 10} gives (1 + 0.5) / 2 = 0.75 twice, and {10, 20, 10} gives
// (0.5 + 0) / 2 = 0.25 to each tied seat.
TEST(Match, SeatPointsShareTiedPlaces) {
  struct Case {
    int pieces[PLAYERS];
    double points[PLAYERS];
  };
  const Case cases[] = {
      {{30, 20, 10}, {1, 0.5, 0}},      {{10, 30, 20}, {0, 1, 0.5}},     {{20, 20, 10}, {0.75, 0.75, 0}},
      {{10, 20, 10}, {0.25, 1, 0.25}},  {{15, 15, 15}, {0.5, 0.5, 0.5}}, {{0, 0, 61}, {0.25, 0.25, 1}},
  };
  for (const Case& c : cases)
    for (int seat = 0; seat < PLAYERS; ++seat)
      EXPECT_EQ(seat_points(c.pieces, seat), c.points[seat])
          << c.pieces[0] << " " << c.pieces[1] << " " << c.pieces[2] << " seat " << seat;
}

// Twelve games give 36 seat slots, so the expected count of 6 for each player in each seat means 2
// players × 3 seats × 6 uses every slot exactly once.
TEST(Match, SixGamesGiveEachPlayerEverySeatAloneAndPaired) {
  std::set<std::string> seatings;
  int seats_of[2][PLAYERS] = {};
  for (int game = 0; game < 2 * SEATINGS; ++game) {
    const Seating s = seating_of_game(game);
    std::string text;
    for (int seat = 0; seat < PLAYERS; ++seat) {
      // A seating becomes a string such as "AAB", which lets the set catch seatings that repeat.
      text += static_cast<char>('A' + s.player_of[seat]);
      ++seats_of[s.player_of[seat]][seat];
    }
    seatings.insert(text);
    const Seating first_round = seating_of_game(game % SEATINGS);
    // Game g and game g mod SEATINGS must seat alike, so the second round repeats the first.
    EXPECT_TRUE(std::equal(s.player_of, s.player_of + PLAYERS, first_round.player_of)) << game;
  }
  EXPECT_EQ(seatings, (std::set<std::string>{"AAB", "ABA", "BAA", "ABB", "BAB", "BBA"}));
  for (const auto& player : seats_of)
    for (int count : player) EXPECT_EQ(count, 6);
}

// A player's points are the mean of the seat points of the seats it holds. With pieces 20, 20, 10
// the seat points are 0.75, 0.75 and 0. In bab, player 1 holds seats 0 and 2, giving (0.75 + 0) /
// 2 = 0.375.
TEST(Match, GamePointsAreTheMeanOfAPlayersSeats) {
  GameResult result{};
  result.pieces[0] = 20;
  result.pieces[1] = 20;
  result.pieces[2] = 10;
  const Seating aab = {{0, 0, 1}};
  EXPECT_EQ(game_points(result, aab, 0), 0.75);
  EXPECT_EQ(game_points(result, aab, 1), 0);
  const Seating bab = {{1, 0, 1}};
  EXPECT_EQ(game_points(result, bab, 0), 0.75);
  EXPECT_EQ(game_points(result, bab, 1), 0.375);
}

TEST(Match, StatisticsAndRatingDifference) {
  const double even[] = {0.5, 0.5, 0.5, 0.5};
  const MatchStatistics flat = match_statistics(even, 4);
  EXPECT_EQ(flat.mean, 0.5);
  EXPECT_EQ(flat.low, 0.5);
  EXPECT_EQ(flat.high, 0.5);
  // Mean 0.5, sample deviation 0.5: the interval is 1.96 x 0.5 / 2 wide each way.
  const double spread[] = {0, 1, 0, 1};
  const MatchStatistics wide = match_statistics(spread, 4);
  EXPECT_NEAR(wide.low, 0.5 - 1.959964 * std::sqrt(1.0 / 3) / 2, 1e-6);
  EXPECT_NEAR(wide.high, 0.5 + 1.959964 * std::sqrt(1.0 / 3) / 2, 1e-6);
  // The expected values fit 400 × log10(p / (1 − p)): p = 10/11 gives log10(10) = 1, so 400.
  EXPECT_NEAR(elo_difference(0.5), 0, 1e-9);
  EXPECT_NEAR(elo_difference(10.0 / 11), 400, 1e-9);
  EXPECT_NEAR(elo_difference(1.0 / 11), -400, 1e-9);
}

// Runs the tool binary at the path in QUILLMERE_TOOL with standard error discarded, and returns
// its standard output; a non-zero exit status fails the calling test.
std::string run_match(const std::string& options) {
  const std::string command = std::string(QUILLMERE_TOOL) + " match " + options + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << options;
  return out;
}

// The timings go to standard error, so the output is the same bytes.
TEST(MatchTool, AMatchDependsOnItsSeedAloneAndItsLinesAddUp) {
  const std::string one = run_match("--players classic:1,classic:2 --games 12 --seed 7 --jobs 1");
  const std::string two = run_match("--players classic:1,classic:2 --games 12 --seed 7 --jobs 2");
  EXPECT_EQ(one, two);
  EXPECT_EQ(one.find("speed"), std::string::npos);
  EXPECT_NE(one, run_match("--players classic:1,classic:2 --games 12 --seed 8"));

  std::istringstream lines(one);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "match A classic:1 B classic:2 games 12 seed 7");
  double sum_a = 0;
  for (int game = 1; game <= 12; ++game) {
    std::getline(lines, line);
    int number, opening, pieces[PLAYERS], moves;
    char seats[4];
    double a, b;
    // All nine fields must parse; %3s reads at most three seat letters into seats[4], leaving room
    // for the terminator.
    ASSERT_EQ(std::sscanf(line.c_str(), "game %d opening %d seats %3s pieces %d %d %d moves %d points A %lf B %lf",
                          &number, &opening, seats, &pieces[0], &pieces[1], &pieces[2], &moves, &a, &b),
              9)
        << line;
    EXPECT_EQ(number, game);
    // Each run of SEATINGS games shares one opening: games 1 to SEATINGS use opening 0.
    EXPECT_EQ(opening, (game - 1) / SEATINGS);
    const Seating seating = seating_of_game(game - 1);
    for (int seat = 0; seat < PLAYERS; ++seat) EXPECT_EQ(seats[seat], 'A' + seating.player_of[seat]) << line;
    GameResult result{};
    for (int p = 0; p < PLAYERS; ++p) result.pieces[p] = pieces[p];
    // Exact comparison of doubles relies on the tool printing the same values that game_points
    // computes.
    EXPECT_EQ(a, game_points(result, seating, 0)) << line;
    EXPECT_EQ(b, game_points(result, seating, 1)) << line;
    sum_a += a;
  }
  std::getline(lines, line);
  char mean[16];
  // The summary line must contain A's mean points over the twelve games, printed to three
  // decimals.
  std::snprintf(mean, sizeof mean, "mean %.3f", sum_a / 12);
  EXPECT_NE(line.find(mean), std::string::npos) << line;
}

// A strong player under a node budget plays alike in any worker, whatever
// the worker played before; and even six games, one opening, depend on the
// seed.
TEST(MatchTool, NodeBudgetsRepeatWithAnyNumberOfWorkers) {
  const std::string one = run_match("--players strong:nodes=2000,classic:2 --games 7 --seed 3 --jobs 1");
  EXPECT_EQ(one.rfind("match A strong:nodes=2000 B classic:2 games 7 seed 3\n", 0), 0u) << one;
  EXPECT_EQ(one, run_match("--players strong:nodes=2000,classic:2 --games 7 --seed 3 --jobs 2"));
  // Two seeds must differ even when all six games share one opening.
  EXPECT_NE(run_match("--players classic:2,classic:1 --games 6 --seed 4 --jobs 2"),
            run_match("--players classic:2,classic:1 --games 6 --seed 5 --jobs 2"));
}

// Asked for, every game starts from the new game: the second round of six
// seatings plays the first one again.
TEST(MatchTool, OpeningsFromTheStartRepeatEachRound) {
  const std::string out = run_match("--players classic:1,classic:2 --games 12 --openings start --jobs 2");
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  // Without --seed the header shows seed 1, followed by the openings option.
  EXPECT_EQ(line, "match A classic:1 B classic:2 games 12 seed 1 openings start");
  std::vector<std::string> games;
  while (std::getline(lines, line) && line.rfind("game ", 0) == 0) games.push_back(line.substr(line.find(" seats")));
  ASSERT_EQ(games.size(), 12u);
  for (int g = 0; g < SEATINGS; ++g) EXPECT_EQ(games[g], games[g + SEATINGS]) << g;
}

TEST(MatchTool, BadPlayersAreRefused) {
  for (const char* players : {"classic:1", "classic:0,classic:1", "strong:1,weak:3", "classic:1,strong:",
                              "classic:1,strong:nodes=0"}) {
    const std::string command =
        std::string(QUILLMERE_TOOL) + " match --players " + players + " >/dev/null 2>&1";
    // Each of these player lists must make the tool exit with the usage-error status 2.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2) << players;
  }
}

}  // namespace
}  // namespace quillmere
