/*
 * Converts between the game in play and wire::Game. game_snapshot splits the kept start string at
 * its blank into board and side, and copies the move line. take_up_snapshot replays a received
 * line twice. The first pass is a legality check that stops at the first refused move. The second
 * pass commits every move into the history and then takes moves back down to the played count.
 */
#include "linked_game/game_snapshot.h"

#include <algorithm>

#include "console_ui/display.h"
#include "console_ui/history.h"
#include "engine/engine_kept.h"
#include "engine/moves.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "platform/console.h"
#include "record/game_keeper.h"
#include "record/record_scanner.h"

namespace quillmere {

namespace {

// A position string is the board, a blank and the glyph of the side to move.
constexpr char BOARD_END = ' ';

// The inverse of the split in game_snapshot: the board, a blank, then the glyph of the side to
// move.
std::string start_of(const wire::Game& game) { return game.board + BOARD_END + player_glyph[game.side]; }

// The move calls below take no arguments, so each move reaches them through the move_from and
// move_to registers.
void load_registers(const Move& move) {
  move_from = move.from;
  move_to = move.to;
}

}  // namespace

wire::Game game_snapshot() {
  const KeptGame& kept = game_in_play();
  wire::Game game;
  const std::size_t board_end = kept.start.find(BOARD_END);
  game.board = kept.start.substr(0, board_end);
  // The glyph right after the blank names the side to move.
  game.side = player_of_glyph(kept.start[board_end + 1]);
  game.played = kept.move_number;
  for (int index = 0; index < kept.line_length; ++index) game.line.push_back({kept.from[index], kept.to[index]});
  return game;
}

bool one_move_on(const wire::Game& earlier, const wire::Game& later) {
  const auto played = static_cast<std::size_t>(earlier.played);
  // With earlier.played at 3, later must be at 4, hold exactly 4 line moves, and match earlier's
  // first 3.
  return later.board == earlier.board && later.side == earlier.side && later.played == earlier.played + 1 &&
         later.line.size() == played + 1 &&
         std::equal(earlier.line.begin(), earlier.line.begin() + earlier.played, later.line.begin());
}

bool recorded_move_fits() { return !history_full() && ready_move_is_legal(); }

std::string take_up_snapshot(const wire::Game& game) {
  {
    // The check runs inside this scope around EngineKept, so a refused line returns before the
    // game in play is touched.
    const EngineKept kept;
    set_up_position(start_of(game));
    for (std::size_t index = 0; index < game.line.size(); ++index) {
      load_registers(game.line[index]);
      if (!ready_move_is_legal())
        return "move " + std::to_string(index + 1) + " " + move_text(move_from, move_to);
      make_move();
    }
  }
  redraw_on_change = 0;
  set_up_position(start_of(game));
  set_text_colour(LIGHT_GREY);  // as a run starts: the screen is cleared in it
  draw_screen();
  clear_history();
  for (const Move& move : game.line) {
    load_registers(move);
    commit_move();
  }
  while (move_number > game.played) take_back_move();
  // No cell is left chosen once the line has been laid in.
  move_from = NO_CELL;
  return "";
}

}  // namespace quillmere
