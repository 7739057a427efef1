#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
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
constexpr double MICROSECONDS_PER_MS = 1000;
constexpr double MICROSECONDS_PER_S = 1e6;
// Scores so near 0 or 1 stand for no finite rating difference; the
// difference is shown at these bounds instead.
constexpr double LOWEST_SCORE = 0.001;
constexpr double HIGHEST_SCORE = 0.999;
constexpr int RESULT_FIELDS = 11;

double clamped(double p) { return p < LOWEST_SCORE ? LOWEST_SCORE : p > HIGHEST_SCORE ? HIGHEST_SCORE : p; }

// One game a line through the pipe from a worker, short enough to be
// written whole.
void send_result(int fd, int game, const GameResult& r) {
  char line[256];
  const int length = std::snprintf(
      line, sizeof line, "%d %d %d %d %d %d %d %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n", game,
      r.pieces[0], r.pieces[1], r.pieces[2], r.moves, r.moves_of[0], r.moves_of[1], r.time_of[0],
      r.time_of[1], r.longest_of[0], r.longest_of[1]);
  if (write(fd, line, static_cast<std::size_t>(length)) != length) _exit(1);
}

bool receive_result(const char* line, int games, int& game, GameResult& r) {
  return std::sscanf(line, "%d %d %d %d %d %d %d %" SCNd64 " %" SCNd64 " %" SCNd64 " %" SCNd64, &game,
                     &r.pieces[0], &r.pieces[1], &r.pieces[2], &r.moves, &r.moves_of[0], &r.moves_of[1],
                     &r.time_of[0], &r.time_of[1], &r.longest_of[0],
                     &r.longest_of[1]) == RESULT_FIELDS &&
         game >= 0 && game < games;
}

[[noreturn]] void run_worker(int fd, int worker, int jobs, int games, const Player* players[2],
                             std::uint64_t seed, MicrosecondClock clock) {
  install_strong_clock(clock);
  for (int game = worker; game < games; game += jobs) {
    set_up_opening(game / SEATINGS, seed);
    send_result(fd, game, play_game(players, seating_of_game(game), clock));
  }
  _exit(0);
}

std::string seats_text(const Seating& seating) {
  std::string text;
  for (std::uint8_t p : seating.player_of) text += p == 0 ? 'A' : 'B';
  return text;
}

void print_player(char letter, const Player& player, const std::vector<double>& points, int seats) {
  const MatchStatistics s = match_statistics(points.data(), static_cast<int>(points.size()));
  std::printf("%c %-14s seats %4d  mean %.3f  ci %.3f %.3f\n", letter, player.name.c_str(), seats,
              s.mean, s.low, s.high);
}

}  // namespace

// With --clock processor the strong player's budget and the speed figures
// count the processor time of the worker instead of the time that passes,
// so that a machine busy with other work does not shorten the budget.
//
// Runs the games in worker processes, since the computer players keep their
// state in globals; the results come back by game number, so the output
// depends on the seed alone, not on the number of workers.
int match_command(int argc, char** argv) {
  Arguments arguments(argc, argv, 2, {"players", "games", "seed", "jobs", "clock"});
  const auto games = arguments.integer_or("games", SEATINGS, 1, MAX_GAMES);
  const auto seed = arguments.integer_or("seed", 1, 0, 1'000'000'000);
  const long cores = static_cast<long>(std::thread::hardware_concurrency());
  const auto jobs = arguments.integer_or("jobs", cores > 0 ? cores : 1, 1, MAX_JOBS);
  if (!games || !seed || !jobs) return usage_error(arguments.error());
  if (!arguments.has("players")) return usage_error("option --players is required");
  const std::string clock_name = arguments.has("clock") ? arguments.text("clock") : "wall";
  if (clock_name != "wall" && clock_name != "processor")
    return usage_error("option --clock must be wall or processor, not '" + clock_name + "'");
  const MicrosecondClock clock = clock_name == "wall" ? steady_microseconds : processor_microseconds;
  const std::string text = arguments.text("players");
  const std::size_t comma = text.find(',');
  const auto a = comma == std::string::npos ? std::nullopt : parse_player(text.substr(0, comma));
  const auto b = comma == std::string::npos ? std::nullopt : parse_player(text.substr(comma + 1));
  if (!a || !b)
    return usage_error("option --players must be two players separated by a comma, each " +
                       std::string(PLAYER_FORMS) + ", not '" + text + "'");
  const Player* players[2] = {&*a, &*b};
  const int game_total = static_cast<int>(*games);
  const int workers = static_cast<int>(std::min<long>(*jobs, game_total));

  const std::int64_t start = steady_microseconds();
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return usage_error("cannot make a pipe");
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<pid_t> children;
  for (int w = 0; w < workers; ++w) {
    const pid_t child = fork();
    if (child == 0) {
      close(pipe_ends[0]);
      run_worker(pipe_ends[1], w, workers, game_total, players, static_cast<std::uint64_t>(*seed), clock);
    }
    if (child > 0) children.push_back(child);
  }
  close(pipe_ends[1]);

  std::vector<GameResult> results(static_cast<std::size_t>(game_total));
  std::vector<bool> done(static_cast<std::size_t>(game_total));
  int finished = 0;
  double a_points = 0;
  std::FILE* in = fdopen(pipe_ends[0], "r");
  char line[256];
  while (in && std::fgets(line, sizeof line, in)) {
    int game;
    GameResult r{};
    if (!receive_result(line, game_total, game, r) || done[static_cast<std::size_t>(game)]) continue;
    results[static_cast<std::size_t>(game)] = r;
    done[static_cast<std::size_t>(game)] = true;
    a_points += game_points(r, seating_of_game(game), 0);
    ++finished;
    std::fprintf(stderr, "\rmatch: %d/%d games, %s scores %.3f", finished, game_total, a->name.c_str(),
                 a_points / finished);
  }
  if (in) std::fclose(in);
  std::fprintf(stderr, "\n");
  bool workers_ok = true;
  for (pid_t child : children) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      workers_ok = false;
  }
  if (!workers_ok || finished != game_total || static_cast<int>(children.size()) != workers) {
    std::fprintf(stderr, "quillmere-tool: match: %d of %d games came back\n", finished, game_total);
    return 1;
  }
  const double wall = static_cast<double>(steady_microseconds() - start) / MICROSECONDS_PER_S;

  std::printf("match A %s B %s games %d seed %ld\n", a->name.c_str(), b->name.c_str(), game_total, *seed);
  std::vector<double> points[2];
  int seats[2] = {0, 0};
  int moves_of[2] = {0, 0};
  std::int64_t time_of[2] = {0, 0}, longest_of[2] = {0, 0};
  for (int g = 0; g < game_total; ++g) {
    const GameResult& r = results[static_cast<std::size_t>(g)];
    const Seating seating = seating_of_game(g);
    for (int p = 0; p < 2; ++p) {
      points[p].push_back(game_points(r, seating, p));
      moves_of[p] += r.moves_of[p];
      time_of[p] += r.time_of[p];
      if (r.longest_of[p] > longest_of[p]) longest_of[p] = r.longest_of[p];
    }
    for (std::uint8_t p : seating.player_of) ++seats[p];
    std::printf("game %4d opening %3d seats %s pieces %2d %2d %2d moves %3d points A %.3f B %.3f\n", g + 1,
                g / SEATINGS, seats_text(seating).c_str(), r.pieces[0], r.pieces[1], r.pieces[2], r.moves,
                points[0].back(), points[1].back());
  }
  print_player('A', *a, points[0], seats[0]);
  print_player('B', *b, points[1], seats[1]);
  const MatchStatistics s = match_statistics(points[0].data(), game_total);
  std::printf("elo A-B %+.0f  ci %+.0f %+.0f\n", elo_difference(clamped(s.mean)),
              elo_difference(clamped(s.low)), elo_difference(clamped(s.high)));
  // The benchmark: how fast each player chooses its moves. Timings vary from
  // run to run; every line above depends on the seed alone when both
  // players are classic.
  for (int p = 0; p < 2; ++p) {
    const double mean_ms = moves_of[p] ? time_of[p] / MICROSECONDS_PER_MS / moves_of[p] : 0;
    const double per_second = time_of[p] ? moves_of[p] * MICROSECONDS_PER_S / time_of[p] : 0;
    std::printf("speed %c moves %d  mean_ms %.1f  longest_ms %.1f  moves_a_second %.2f\n", p == 0 ? 'A' : 'B',
                moves_of[p], mean_ms, longest_of[p] / MICROSECONDS_PER_MS, per_second);
  }
  std::printf("speed wall_s %.1f jobs %d clock %s\n", wall, workers, clock_name.c_str());
  return 0;
}

}  // namespace quillmere
