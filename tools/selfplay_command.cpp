#include <cstdio>
#include <optional>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "computer/door.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "move_text.h"
#include "record/record_format.h"

namespace quillmere {

namespace {

struct Seats {
  ComputerPlayer of[PLAYERS];
};

// "a,b,c": one level per seat, in player order.
std::optional<Seats> parse_levels(const std::string& text) {
  Seats levels{};
  std::size_t start = 0;
  for (int p = 0; p < PLAYERS; ++p) {
    const std::size_t end = p == PLAYERS - 1 ? text.size() : text.find(',', start);
    if (end == std::string::npos) return std::nullopt;
    const auto level = parse_integer(text.substr(start, end - start), MIN_LEVEL, MAX_LEVEL);
    if (!level) return std::nullopt;
    levels.of[p] = player_at_level(PlayerKind::CLASSIC, static_cast<int>(*level));
    start = end + 1;
  }
  return levels;
}

}  // namespace

// Plays every seat as the computer in one run, as the game does with three
// computer seats and no key pressed: the search state carries over from move
// to move, and a side that cannot move passes without thinking. A test of the
// game's computer seats plays the same game through the whole program and
// compares the two. With --player every seat plays that player instead.
int selfplay_command(int argc, char** argv) {
  Arguments arguments(argc, argv, 2, {"position", "levels", "player", "max-moves"});
  if (!arguments.error().empty()) return usage_error(arguments.error());
  if (arguments.has("levels") == arguments.has("player"))
    return usage_error("selfplay takes one of --levels a,b,c and --player P");
  std::optional<Seats> seats;
  if (arguments.has("player")) {
    const auto player = arguments.player("player");
    if (!player) return usage_error(arguments.error());
    seats = Seats{{*player, *player, *player}};
  } else {
    seats = parse_levels(arguments.text("levels"));
  }
  if (!seats)
    return usage_error("option --levels must be three levels from 1 to 16 separated by commas, not '" +
                       arguments.text("levels") + "'");
  const auto max_moves = arguments.integer_or("max-moves", LAST_COMPUTER_MOVE, 0, LARGEST_MOVE_NUMBER);
  if (!max_moves || !arguments.set_up_position()) return usage_error(arguments.error());

  start_fresh();
  MoveLineWriter lines(stdout);
  int moves = 0;
  while (moves < *max_moves && !game_over()) {
    const MoveChoice choice = choose_move(seats->of[position.side_to_move]);
    lines.add(++moves, choice.from, choice.to);
    make_played_move(choice.from, choice.to);
  }
  lines.finish();
  std::printf("result %d %d %d moves %d\n", position.piece_count[0], position.piece_count[1],
              position.piece_count[2], moves);
  return 0;
}

}  // namespace quillmere
