#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "analysis.h"
#include "arguments.h"
#include "commands.h"
#include "computer/computer_player.h"
#include "computer/door.h"
#include "engine/position_string.h"

namespace quillmere {

namespace {

constexpr long DEFAULT_LEVEL = 6;

struct BenchPosition {
  const char* name;
  const char* position;
};

// Openings, middle games and endings, with and without blocked cells; the
// endings reach passes and finished games inside the tree. Changing the suite
// changes the node signature.
const BenchPosition SUITE[] = {
    {"start", "s...o/....../......./......../x.......x/......../......./....../o...s s"},
    {"opening", "..so./.sss../......./......../x......xx/......x./......./....../o...s o"},
    {"middle", ".sss./.sssss/.oooxs./.sooxxxx/.sssooxxx/..soo.../...oo.o/...xxo/o..xx s"},
    {"ending", "xooos/xxooss/xxxxoss/xooxxoso/..ooxoooo/..oossoo/..oxxss/.xxsss/xxxss x"},
    {"blocked-start", "s...o/....../......./...##.../x...#...x/...##.../......./....../o...s s"},
    {"ring-start", "s#..o/#...../......./......../x.......x/......../......./.....#/o..#s x"},
    {"blocked-middle", "oosss/ooos../ssos.../sss##..x/....#..xx/...##.xx/..xxx.x/.xsx../xxsx. o"},
    {"ring-middle", "s#.../#...../xx..ooo/xxsssooo/sxsssosxx/xos..sso/os..sss/.....#/...#o x"},
    {"blocked-ending", "sssoo/ossoos/sssooss/xxx##sss/xxx.#.ooo/...##soo/..x.ssx/xxxssx/xxx.x o"},
};

}  // namespace

// Each position from a fresh state of the player, so that the output is a
// signature of the search: it changes only when the search behaves
// differently, never by making it faster. At a level the total node count
// says it; a strong player under a node budget spends all its nodes, so its
// lines also tell the depth each search finished, and the moves and depths
// say it.
int bench_command(int argc, char** argv) {
  Arguments arguments(argc, argv, 2, {"level", "player"});
  if (arguments.has("level") && arguments.has("player"))
    return usage_error("bench takes at most one of --level L and --player P");
  std::optional<ComputerPlayer> player;
  if (arguments.has("player")) {
    player = arguments.player("player");
  } else if (const auto level = arguments.integer_or("level", DEFAULT_LEVEL, MIN_LEVEL, MAX_LEVEL)) {
    player = player_at_level(PlayerKind::CLASSIC, static_cast<int>(*level));
  }
  if (!player) return usage_error(arguments.error());

  std::uint64_t total_nodes = 0;
  std::chrono::steady_clock::duration total_time{};
  for (const BenchPosition& entry : SUITE) {
    set_up_position(entry.position);
    const auto start = std::chrono::steady_clock::now();
    const Analysis analysis = analyse_position(*player);
    const auto time = std::chrono::steady_clock::now() - start;
    total_nodes += analysis.choice.nodes;
    total_time += time;
    std::printf("%-15s move %-5s ", entry.name, analysis.move.c_str());
    if (player->limit != PlayerLimit::DEPTH) std::printf("depth %2d ", analysis.choice.depth);
    std::printf("nodes %10" PRIu64 " time_ms %6lld\n", analysis.choice.nodes,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(time).count()));
    std::fflush(stdout);
  }
  const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(total_time).count();
  const std::uint64_t nps = microseconds > 0 ? total_nodes * 1000000 / microseconds : 0;
  std::printf("total nodes %" PRIu64 " time_ms %lld nps %" PRIu64 "\n", total_nodes,
              static_cast<long long>(microseconds / 1000), nps);
  return 0;
}

}  // namespace quillmere
