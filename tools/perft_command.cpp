/*
 * Sets up the position from the options, then prints the perft count for each depth from 1 to the
 * depth given, one line per depth, flushed as it goes.
 */
#include <cinttypes>
#include <cstdio>

#include "arguments.h"
#include "commands.h"
#include "perft.h"

namespace quillmere {

namespace {
constexpr long MAX_PERFT_DEPTH = 20;
}

int perft_command(int argc, char** argv) {
  Arguments arguments(argc, argv, 2, {"position", "depth"});
  const auto depth = arguments.integer("depth", 1, MAX_PERFT_DEPTH);
  if (!depth || !arguments.set_up_position()) return usage_error(arguments.error());
  // Each depth is counted afresh from the same position.
  for (int d = 1; d <= *depth; ++d) {
    std::printf("%d %" PRIu64 "\n", d, perft(d));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace quillmere
