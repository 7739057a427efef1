/*
 * Runs the analyse subcommand: it reads the --position option and exactly one of --level or
 * --player, sets up the position, and prints what that computer player makes of it.
 */
#include <cstdio>
#include <optional>

#include "analysis.h"
#include "arguments.h"
#include "commands.h"
#include "computer/computer_player.h"

namespace quillmere {

int analyse_command(int argc, char** argv) {
  Arguments arguments(argc, argv, 2, {"position", "level", "player"});
  if (!arguments.error().empty()) return usage_error(arguments.error());
  // Comparing the two has() results refuses both the case where both options are given and the
  // case where neither is.
  if (arguments.has("player") == arguments.has("level"))
    return usage_error("analyse takes one of --level L and --player P");
  std::optional<ComputerPlayer> player;
  if (arguments.has("player")) {
    player = arguments.player("player");
  } else if (const auto level = arguments.integer("level", MIN_LEVEL, MAX_LEVEL)) {
    player = player_at_level(PlayerKind::CLASSIC, static_cast<int>(*level));
  }
  // A failed level or player parse leaves player empty and records the message, and
  // set_up_position records its own, so one usage_error covers all three failures.
  if (!player || !arguments.set_up_position()) return usage_error(arguments.error());
  print_analysis(*player, analyse_position(*player), stdout);
  return 0;
}

}  // namespace quillmere
