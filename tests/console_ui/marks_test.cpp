// The marks of Ctrl-T: the cells a chosen piece can clone to and jump to and
// the cells of the last move, checked against the rules engine's list of
// moves after random games; switched off, the specified picture again.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/marks.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
#include "engine/move_list.h"
#include "engine/position.h"
#include "platform/console.h"
#include "platform/headless_host.h"
#include "screen_reading.h"
#include "support/random_play.h"

namespace quillmere {
namespace {

// The background on which the screen shows the cell.
int shown_background(Cell cell) {
  locate_cell(cell);
  return screen.cells[screen_y - 1][screen_x - 1].attribute >> BACKGROUND_SHIFT;
}

// What the marks must be with the piece chosen: the engine's clones next to
// it and its jumps, then the cells of the last move.
int expected_background(Cell cell, Cell chosen, const MoveList& moves) {
  for (int i = 0; i < moves.length; ++i) {
    const Move& move = moves.moves[i];
    if (move.to != cell) continue;
    if (move.from == chosen) return CYAN;
    if (move.from == NO_CELL && is_neighbour_offset(cell - chosen)) return GREEN;
  }
  const int last = move_number - 1;
  if (last >= 0 && (history_to[last] == cell || (history_from[last] != NO_CELL && history_from[last] == cell)))
    return BROWN;
  return BLACK;
}

TEST(Marks, AreTheChosenPiecesLegalTargetsAndTheLastMove) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    start_run();
    show_marks = 1;
    std::mt19937 random(seed);
    for (int moves = 0; moves < 8 * static_cast<int>(seed); ++moves) {
      const std::vector<PlayedMove> legal = testing::legal_moves();
      const PlayedMove& chosen = legal[random() % legal.size()];
      move_from = chosen.from;
      move_to = chosen.to;
      commit_move();
    }
    MoveList moves;
    list_moves(moves);
    const std::uint8_t mover = position.side_to_move;
    for (int piece = FIRST_CELL; piece <= LAST_CELL; ++piece) {
      if (position.board[piece] != mover + 1) continue;
      mark_cells(static_cast<Cell>(piece));
      for (int cell = FIRST_CELL; cell <= LAST_CELL; ++cell) {
        if (!is_playable(cell)) continue;
        ASSERT_EQ(shown_background(static_cast<Cell>(cell)),
                  expected_background(static_cast<Cell>(cell), static_cast<Cell>(piece), moves))
            << "cell " << cell << ", piece " << piece;
      }
    }
    EXPECT_EQ(testing::board_picture_differences(), "");
    show_marks = 0;
    mark_cells(NO_CELL);
    for (int cell = FIRST_CELL; cell <= LAST_CELL; ++cell) {
      if (!is_playable(cell)) continue;
      EXPECT_EQ(shown_background(static_cast<Cell>(cell)), BLACK) << cell;
    }
  }
}

// The same keys with the marks switched on and off again leave the screen
// of a run that never had them, to the cell and the colour.
TEST(Marks, SwitchedOffTheyLeaveTheSpecifiedPicture) {
  // s clones A2, o B5, x E2; s chooses A1.
  const std::string keys = "Home Home Home Home Right Enter Right Right Down Right Enter "
                           "Down Down Down Left Left Left Enter Up Up Up Up Left Enter";
  const std::string plain = run_headless_text(keys + " @screen", run_game);
  const std::string marked = run_headless_text("Ctrl-T " + keys + " @screen Ctrl-T", run_game);
  const std::size_t last_dump = marked.rfind("screen\n");
  EXPECT_EQ(marked.substr(last_dump), plain.substr(plain.rfind("screen\n")));
  const std::string shown = marked.substr(0, last_dump);
  EXPECT_NE(shown.find("\nbackgrounds\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("s   4 A1"), std::string::npos) << shown;
}

}  // namespace
}  // namespace quillmere
