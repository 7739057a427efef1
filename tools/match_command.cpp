/*
 * Plays a match between two computer players in forked worker processes and reports it.
 * read_options checks the command line into a MatchOptions, which each child gets as a copy when
 * it is forked. play_games forks the workers; each plays every workers-th game and writes one text
 * line per game into a shared pipe. The parent parses those lines back into results indexed by
 * game number while showing progress. print_results then writes each game and the per-player
 * statistics to standard output, and print_speed writes the timings to standard error.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "match.h"
#include "platform/clock.h"

namespace quillmere {

namespace {

constexpr long MAX_GAMES = 100'000;
constexpr long MAX_JOBS = 64;
constexpr long MAX_SEED = 1'000'000'000;
constexpr double MICROSECONDS_PER_MS = 1000;
constexpr double MICROSECONDS_PER_S = 1e6;
// Scores so near 0 or 1 stand for no finite rating difference; the
// difference is shown at these bounds instead.
constexpr double LOWEST_SCORE = 0.001;
constexpr double HIGHEST_SCORE = 0.999;
// The number of values in one result line, all of which receive_result needs sscanf to fill.
constexpr int RESULT_FIELDS = 11;

// Everything the workers need; it is built before the fork.
struct MatchOptions {
  ComputerPlayer players[2];
  int games;
  long seed;
  int workers;
  std::string clock_name;
  MicrosecondClock clock;
  Openings openings;
};

// With the bounds 0.001 and 0.999 the rating difference shown stays within about ±1200, since 400
// × log10(999) is about 1199.8.
double clamped(double p) { return p < LOWEST_SCORE ? LOWEST_SCORE : p > HIGHEST_SCORE ? HIGHEST_SCORE : p; }

// The options, or a message for standard error.
std::optional<MatchOptions> read_options(int argc, char** argv, std::string& error) {
  Arguments arguments(argc, argv, 2, {"players", "games", "seed", "jobs", "clock", "openings"});
  // Six games by default: one opening in every seating.
  const auto games = arguments.integer_or("games", SEATINGS, 1, MAX_GAMES);
  const auto seed = arguments.integer_or("seed", 1, 0, MAX_SEED);
  // hardware_concurrency may report 0, in which case the default is one job.
  const long cores = static_cast<long>(std::thread::hardware_concurrency());
  const auto jobs = arguments.integer_or("jobs", cores > 0 ? cores : 1, 1, MAX_JOBS);
  // Taken before the later checks so that a bad number leaves its message; those checks overwrite
  // it with their own.
  error = arguments.error();
  if (!games || !seed || !jobs) return std::nullopt;
  if (!arguments.has("players")) {
    error = "option --players is required";
    return std::nullopt;
  }
  MatchOptions options{};
  options.games = static_cast<int>(*games);
  options.seed = *seed;
  // No more workers than games, so no worker is forked with nothing to play.
  options.workers = static_cast<int>(std::min<long>(*jobs, *games));
  options.clock_name = arguments.has("clock") ? arguments.text("clock") : "wall";
  if (options.clock_name != "wall" && options.clock_name != "processor") {
    error = "option --clock must be wall or processor, not '" + options.clock_name + "'";
    return std::nullopt;
  }
  options.clock = options.clock_name == "wall" ? steady_microseconds : processor_microseconds;
  const std::string openings = arguments.has("openings") ? arguments.text("openings") : "random";
  if (openings != "random" && openings != "start") {
    error = "option --openings must be random or start, not '" + openings + "'";
    return std::nullopt;
  }
  options.openings = openings == "start" ? Openings::START : Openings::RANDOM;
  const std::string text = arguments.text("players");
  const std::size_t comma = text.find(',');
  // Splits at the first comma; without a comma both players are missing and the message below is
  // given.
  const auto a = comma == std::string::npos ? std::nullopt : parse_player(text.substr(0, comma));
  const auto b = comma == std::string::npos ? std::nullopt : parse_player(text.substr(comma + 1));
  if (!a || !b) {
    error = "option --players must be two players separated by a comma, each " + std::string(PLAYER_FORMS) +
            ", not '" + text + "'";
    return std::nullopt;
  }
  options.players[0] = *a;
  options.players[1] = *b;
  return options;
}

// One game a line through the pipe from a worker, short enough to be
// written whole.
void send_result(int fd, int game, const GameResult& r) {
  // Eleven numbers, the game number first, in the order receive_result reads them back.
  char line[256];
  const int length = std::snprintf(
      line, sizeof line, "%d %d %d %d %d %d %d %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n", game,
      r.pieces[0], r.pieces[1], r.pieces[2], r.moves, r.moves_of[0], r.moves_of[1], r.time_of[0],
      r.time_of[1], r.longest_of[0], r.longest_of[1]);
  // A line of at most 256 bytes is under PIPE_BUF, so POSIX makes each write whole and lines from
  // different workers never interleave. A short write ends the worker with status 1, which
  // play_games then sees; _exit skips flushing the stdio buffers the child inherited.
  if (write(fd, line, static_cast<std::size_t>(length)) != length) _exit(1);
}

// The range check keeps a bad game number from indexing results and done.
bool receive_result(const char* line, int games, int& game, GameResult& r) {
  return std::sscanf(line, "%d %d %d %d %d %d %d %" SCNd64 " %" SCNd64 " %" SCNd64 " %" SCNd64, &game,
                     &r.pieces[0], &r.pieces[1], &r.pieces[2], &r.moves, &r.moves_of[0], &r.moves_of[1],
                     &r.time_of[0], &r.time_of[1], &r.longest_of[0],
                     &r.longest_of[1]) == RESULT_FIELDS &&
         game >= 0 && game < games;
}

// Plays games worker, worker + workers, and so on: with 3 workers and 10 games, worker 1 plays
// games 1, 4 and 7. The budget clock is installed first so that time budgets run on the chosen
// clock.
[[noreturn]] void run_worker(int fd, int worker, const MatchOptions& options) {
  install_budget_clock(options.clock);
  for (int game = worker; game < options.games; game += options.workers) {
    set_up_opening(game / SEATINGS, static_cast<std::uint64_t>(options.seed), options.openings);
    send_result(fd, game, play_game(options.players, seating_of_game(game), options.clock));
  }
  // Ends the child without returning into the parent's code or running its exit handlers.
  _exit(0);
}

// Plays the games in worker processes, since the computer players keep
// their state in globals, and gathers their results by game number; a
// progress line runs on standard error. False when a worker failed.
bool play_games(const MatchOptions& options, std::vector<GameResult>& results) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    std::fprintf(stderr, "quillmere-tool: match: cannot make a pipe\n");
    return false;
  }
  // Flushed before forking so that buffered output is not written again by each child.
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<pid_t> children;
  for (int w = 0; w < options.workers; ++w) {
    const pid_t child = fork();
    if (child == 0) {
      close(pipe_ends[0]);
      // Never returns, so a child never forks workers of its own.
      run_worker(pipe_ends[1], w, options);
    }
    // A failed fork returns -1 and is left out of children; the count check below then fails the
    // match.
    if (child > 0) children.push_back(child);
  }
  // The parent keeps only the read end, so fgets reaches end of file once every worker has exited
  // and closed its write end.
  close(pipe_ends[1]);

  results.assign(static_cast<std::size_t>(options.games), GameResult{});
  std::vector<bool> done(static_cast<std::size_t>(options.games));
  int finished = 0;
  double a_points = 0;
  const std::string a_name = player_name(options.players[0]);
  std::FILE* in = fdopen(pipe_ends[0], "r");
  char line[256];
  while (in && std::fgets(line, sizeof line, in)) {
    int game;
    GameResult r{};
    // Skips malformed lines and games already received.
    if (!receive_result(line, options.games, game, r) || done[static_cast<std::size_t>(game)]) continue;
    results[static_cast<std::size_t>(game)] = r;
    done[static_cast<std::size_t>(game)] = true;
    a_points += game_points(r, seating_of_game(game), 0);
    ++finished;
    // The \r rewrites the one progress line in place; the score is A's mean so far.
    std::fprintf(stderr, "\rmatch: %d/%d games, %s scores %.3f", finished, options.games, a_name.c_str(),
                 a_points / finished);
  }
  if (in) std::fclose(in);
  std::fprintf(stderr, "\n");
  bool workers_ok = static_cast<int>(children.size()) == options.workers;
  for (pid_t child : children) {
    int status = 0;
    // A worker that did not exit normally with status 0 fails the match, even if all its games
    // came back.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      workers_ok = false;
  }
  // Every game must have come back exactly once.
  if (!workers_ok || finished != options.games) {
    std::fprintf(stderr, "quillmere-tool: match: %d of %d games came back\n", finished, options.games);
    return false;
  }
  return true;
}

std::string seats_text(const Seating& seating) {
  std::string text;
  // Seating {0, 1, 0} gives "ABA".
  for (std::uint8_t p : seating.player_of) text += p == 0 ? 'A' : 'B';
  return text;
}

// seats is how many seats the player held over the match, shown beside the statistics of its
// per-game points.
void print_player(char letter, const ComputerPlayer& player, const std::vector<double>& points, int seats) {
  const MatchStatistics s = match_statistics(points.data(), static_cast<int>(points.size()));
  std::printf("%c %-14s seats %4d  mean %.3f  ci %.3f %.3f\n", letter, player_name(player).c_str(), seats,
              s.mean, s.low, s.high);
}

// The games and what they add up to, on standard output: with players
// limited by depth or nodes alone, the same seed gives the same bytes
// whatever the number of workers.
void print_results(const MatchOptions& options, const std::vector<GameResult>& results) {
  std::printf("match A %s B %s games %d seed %ld%s\n", player_name(options.players[0]).c_str(),
              player_name(options.players[1]).c_str(), options.games, options.seed,
              options.openings == Openings::START ? " openings start" : "");
  std::vector<double> points[2];
  int seats[2] = {0, 0};
  for (int g = 0; g < options.games; ++g) {
    const GameResult& r = results[static_cast<std::size_t>(g)];
    const Seating seating = seating_of_game(g);
    for (int p = 0; p < 2; ++p) points[p].push_back(game_points(r, seating, p));
    // Each game hands out three seats, so over the six games of one opening each player holds
    // nine.
    for (std::uint8_t p : seating.player_of) ++seats[p];
    // Games are numbered from 1 here, but the opening number and the seating come from the 0-based
    // g.
    std::printf("game %4d opening %3d seats %s pieces %2d %2d %2d moves %3d points A %.3f B %.3f\n", g + 1,
                g / SEATINGS, seats_text(seating).c_str(), r.pieces[0], r.pieces[1], r.pieces[2], r.moves,
                points[0].back(), points[1].back());
  }
  print_player('A', options.players[0], points[0], seats[0]);
  print_player('B', options.players[1], points[1], seats[1]);
  // A's interval is mapped through the clamped bounds. Because the rating difference rises with p,
  // low and high keep their order.
  const MatchStatistics s = match_statistics(points[0].data(), options.games);
  std::printf("elo A-B %+.0f  ci %+.0f %+.0f\n", elo_difference(clamped(s.mean)),
              elo_difference(clamped(s.low)), elo_difference(clamped(s.high)));
}

// The benchmark, how fast each player chooses its moves, on standard error:
// timings vary from run to run.
void print_speed(const MatchOptions& options, const std::vector<GameResult>& results, double wall_s) {
  // Sums over all games, per player: the moves searched, their total time and the longest single
  // move.
  for (int p = 0; p < 2; ++p) {
    int moves = 0;
    std::int64_t time = 0, longest = 0;
    for (const GameResult& r : results) {
      moves += r.moves_of[p];
      time += r.time_of[p];
      if (r.longest_of[p] > longest) longest = r.longest_of[p];
    }
    // Zero moves or zero time print 0 rather than dividing by zero.
    const double mean_ms = moves ? time / MICROSECONDS_PER_MS / moves : 0;
    const double per_second = time ? moves * MICROSECONDS_PER_S / time : 0;
    std::fprintf(stderr, "speed %c moves %d  mean_ms %.1f  longest_ms %.1f  moves_a_second %.2f\n",
                 p == 0 ? 'A' : 'B', moves, mean_ms, longest / MICROSECONDS_PER_MS, per_second);
  }
  std::fprintf(stderr, "speed wall_s %.1f jobs %d clock %s\n", wall_s, options.workers, options.clock_name.c_str());
}

}  // namespace

// With --clock processor a time budget and the speed figures count the
// processor time of the worker instead of the time that passes, so that a
// machine busy with other work does not shorten the budget.
int match_command(int argc, char** argv) {
  std::string error;
  const std::optional<MatchOptions> options = read_options(argc, argv, error);
  if (!options) return usage_error(error);
  // The wall time given to print_speed covers forking, playing and gathering, measured on the
  // steady clock whatever --clock says.
  const std::int64_t start = steady_microseconds();
  std::vector<GameResult> results;
  // Exit status 1 rather than the usage status, because the options were valid.
  if (!play_games(*options, results)) return 1;
  print_results(*options, results);
  // Standard output is flushed before the speed lines go to standard error.
  std::fflush(stdout);
  print_speed(*options, results, static_cast<double>(steady_microseconds() - start) / MICROSECONDS_PER_S);
  return 0;
}

}  // namespace quillmere
