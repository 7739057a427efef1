#include <cinttypes>
#include <cstdio>

#include "analysis.h"
#include "arguments.h"
#include "commands.h"
#include "computer/computer_player.h"

namespace quillmere {

int analyse_command(int argc, char** argv) {
  Arguments arguments(argc, argv, 2, {"position", "level"});
  const auto level = arguments.integer("level", MIN_LEVEL, MAX_LEVEL);
  if (!level || !arguments.set_up_position()) return usage_error(arguments.error());
  const Analysis analysis = analyse_position(static_cast<int>(*level));
  if (!analysis.has_move) {
    std::printf("move --\nnodes 0\n");
    return 0;
  }
  std::printf("move %s\n", analysis.move.c_str());
  std::printf("scores %u %u %u\n", analysis.score_mover, analysis.score_next, analysis.score_prev);
  std::printf("pv %s\n", analysis.principal_variation.c_str());
  std::printf("nodes %" PRIu64 "\n", analysis.nodes);
  return 0;
}

}  // namespace quillmere
