#include <cinttypes>
#include <cstdio>

#include "analysis.h"
#include "arguments.h"
#include "commands.h"
#include "computer/computer_player.h"
#include "computer/strong/strong_player.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "move_text.h"
#include "players.h"

namespace quillmere {

namespace {

int print_level_analysis(int level) {
  const Analysis analysis = analyse_position(level);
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

// The strong player has no score registers nor a principal variation; it
// tells the depth it reached instead.
int print_strong_analysis(const Player& player) {
  if (position.move_count[position.side_to_move] == 0) {
    std::printf("move --\nnodes 0\n");
    return 0;
  }
  const StrongResult result = strong_think(static_cast<unsigned>(player.amount), strong_method_of(player));
  std::printf("move %s\n", move_text(move_from, move_to).c_str());
  std::printf("depth %d\n", result.depth);
  std::printf("nodes %" PRIu64 "\n", result.nodes);
  return 0;
}

}  // namespace

int analyse_command(int argc, char** argv) {
  Arguments arguments(argc, argv, 2, {"position", "level", "player"});
  if (!arguments.error().empty()) return usage_error(arguments.error());
  if (arguments.has("player") == arguments.has("level"))
    return usage_error("analyse takes one of --level L and --player P");
  if (arguments.has("player")) {
    std::string error;
    const auto player = player_option(arguments, error);
    if (!player) return usage_error(error);
    if (!arguments.set_up_position()) return usage_error(arguments.error());
    if (player->kind == Player::Kind::CLASSIC) return print_level_analysis(static_cast<int>(player->amount));
    return print_strong_analysis(*player);
  }
  const auto level = arguments.integer("level", MIN_LEVEL, MAX_LEVEL);
  if (!level || !arguments.set_up_position()) return usage_error(arguments.error());
  return print_level_analysis(static_cast<int>(*level));
}

}  // namespace quillmere
