#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "analysis.h"
#include "arguments.h"
#include "commands.h"
#include "computer/computer_player.h"
#include "position_string.h"

namespace quillmere {

namespace {

constexpr long DEFAULT_LEVEL = 6;

const char* const SUITE[] = {
    "s...o/....../......./......../x.......x/......../......./....../o...s s",
};

}  // namespace

int bench_command(int argc, char** argv) {
  Arguments arguments(argc, argv, 2, {"level"});
  long level = DEFAULT_LEVEL;
  if (arguments.has("level")) {
    const auto given = arguments.integer("level", MIN_LEVEL, MAX_LEVEL);
    if (!given) return usage_error(arguments.error());
    level = *given;
  }
  if (!arguments.error().empty()) return usage_error(arguments.error());

  std::uint64_t total_nodes = 0;
  std::chrono::steady_clock::duration total_time{};
  int index = 0;
  for (const char* text : SUITE) {
    set_up_position(text);
    const auto start = std::chrono::steady_clock::now();
    const Analysis analysis = analyse_position(static_cast<int>(level));
    const auto time = std::chrono::steady_clock::now() - start;
    total_nodes += analysis.nodes;
    total_time += time;
    std::printf("%2d %-5s nodes %10" PRIu64 " time_ms %6lld  %s\n", ++index,
                analysis.has_move ? analysis.move.c_str() : "--", analysis.nodes,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(time).count()),
                text);
    std::fflush(stdout);
  }
  const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(total_time).count();
  const std::uint64_t nps = microseconds > 0 ? total_nodes * 1000000 / microseconds : 0;
  std::printf("total nodes %" PRIu64 " time_ms %lld nps %" PRIu64 "\n", total_nodes,
              static_cast<long long>(microseconds / 1000), nps);
  return 0;
}

}  // namespace quillmere
