// The fixed picture: cell places, cell glyphs and colours, the status line,
// the error beep and the move flash.
#include <gtest/gtest.h>

#include <functional>

#include "console_ui/display.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "game_host.h"
#include "platform/console.h"
#include "screen_reading.h"

namespace quillmere {
namespace {

using testing::GameHost;
using testing::row_colours;
using testing::row_text;
using testing::Sound;

// set_up_position answers with a message for a bad position string, so any non-empty answer stops
// the test before it checks a position that was never set.
#define set_up(text) ASSERT_EQ(set_up_position(text), "")

TEST(Display, CellsStandAsARegularHexagon) {
  struct Case {
    Cell cell;
    int x, y;
  };
  // Corner cells, the centre and one cell off those lines: 73 = 66 + 11 − 1 × 4, so from the
  // centre's (10, 6) it is one step down-right and four left, (10 + 1 − 8, 6 + 1) = (3, 7).
  for (const Case& c : {Case{22, 6, 2}, Case{26, 14, 2}, Case{66, 10, 6}, Case{62, 2, 6},
                        Case{70, 18, 6}, Case{106, 6, 10}, Case{110, 14, 10}, Case{73, 3, 7}}) {
    locate_cell(c.cell);
    EXPECT_EQ(screen_x, c.x) << int(c.cell);
    EXPECT_EQ(screen_y, c.y) << int(c.cell);
  }
  // Every neighbour step has its own direction on screen.
  struct Step {
    int offset, dx, dy;
  };
  for (const Step& s : {Step{-11, -1, -1}, Step{-10, 1, -1}, Step{-1, -2, 0}, Step{1, 2, 0},
                        Step{10, -1, 1}, Step{11, 1, 1}}) {
    locate_cell(CENTRE_CELL);
    // locate_cell answers through screen_x and screen_y, so the centre's place is copied before
    // the second call overwrites it.
    const int x = screen_x, y = screen_y;
    locate_cell(static_cast<Cell>(CENTRE_CELL + s.offset));
    EXPECT_EQ(screen_x - x, s.dx) << s.offset;
    EXPECT_EQ(screen_y - y, s.dy) << s.offset;
  }
}

TEST(Display, EachContentHasItsGlyphAndColour) {
  struct Case {
    std::uint8_t content;
    char glyph;
    std::uint8_t colour;
  };
  // Located once only. Every draw below still lands at row 6, column 10 and leaves the cursor at
  // 11, so draw_cell writes at the located cell rather than at the cursor.
  locate_cell(CENTRE_CELL);
  for (const Case& c : {Case{CELL_EMPTY, '.', DARK_GREY}, Case{1, 's', LIGHT_GREEN},
                        Case{2, 'o', LIGHT_RED}, Case{3, 'x', LIGHT_BLUE},
                        Case{CELL_BLOCKED, '#', LIGHT_GREY}, Case{4, '?', LIGHT_GREY},
                        Case{CELL_OFF_BOARD, '?', LIGHT_GREY}}) {
    draw_cell(c.content);
    const ScreenCell drawn = screen.cells[6 - 1][10 - 1];
    EXPECT_EQ(drawn.character, c.glyph) << int(c.content);
    EXPECT_EQ(drawn.attribute, c.colour) << int(c.content);
    EXPECT_EQ(screen.cursor_column, 11);
    EXPECT_EQ(screen.attribute & FOREGROUND_BITS, c.colour);
  }
}

TEST(Display, CellNamesOnScreen) {
  move_cursor(1, 1);
  // Each name takes two columns: cell 0 writes two blanks and cell 1 two dashes.
  for (Cell cell : {Cell(0), Cell(1), Cell(22), Cell(62), Cell(106), Cell(110)}) write_cell_name(cell);
  EXPECT_EQ(row_text(1, 1, 12), "  --A1E1I5I9");
}

TEST(Display, BracketsShareTheColumnBetweenNeighbours) {
  start_run();
  locate_cell(65);  // E4 at column 8
  draw_cursor_brackets(true);
  EXPECT_EQ(row_text(6, 7, 9), "(.)");
  EXPECT_EQ(screen.cursor_column, 8);
  position.side_to_move = 2;
  locate_cell(66);  // E5 at column 10: its "(" is E4's ")"
  draw_cursor_brackets(true);
  EXPECT_EQ(row_text(6, 7, 11), "(.(.)");
  // E4 at column 8 and E5 at 10 share column 9, which keeps the colour of the bracket drawn last.
  EXPECT_EQ(row_colours(6).substr(6, 5), "a8989");
  draw_cursor_brackets(false);
  // Erasing E5's brackets blanks column 9 as well, so E4's closing bracket is not put back.
  EXPECT_EQ(row_text(6, 7, 11), "(. . ");
}

TEST(Display, StatusLineShowsCountsAndTheEndOfTheGame) {
  set_up("sss.o/....../......./......../x.......x/......../......./....../o...s s");
  move_cursor(1, 20);
  set_text_colour(LIGHT_GREY);
  draw_status_line();
  // The counts 4, 2 and 2 are right-aligned in fixed fields, so the later 26 fills the same
  // columns.
  EXPECT_EQ(row_text(2, 22, 40), "            4  2  2");
  EXPECT_EQ(row_colours(2).substr(21, 19), "77777777777aaccc999");

  // Nobody can move: every cell is filled.
  set_up("sssss/ssssss/sssssss/ssssssss/ooooooooo/xxxxxxxx/xxxxxxx/xxxxxx/xxxxx s");
  // With the board full nobody can move, so the line's blank head becomes GAME OVER in a colour of
  // its own.
  draw_status_line();
  EXPECT_EQ(row_text(2, 22, 40), "GAME OVER  26  9 26");
  EXPECT_EQ(row_colours(2).substr(21, 19), "eeeeeeeeeeeaaccc999");
}

TEST(Display, ErrorBeep) {
  GameHost host;
  error_beep();
  EXPECT_EQ(host.take_sounds(), (std::vector<Sound>{{440, 25}}));
  EXPECT_EQ(host.elapsed_ms(), 25u);
}

// What the screen shows at each step of a flash (each step ends in a delay).
std::vector<std::string> flash_frames(std::function<std::string()> snapshot) {
  GameHost host;
  std::vector<std::string> frames;
  // The frame is taken as each delay starts, so it shows what was drawn just before that pause.
  host.on_delay = [&] { frames.push_back(snapshot()); };
  flash_move();
  // Each step waits 100 ms, so the clock reads 100 ms per frame, and zero when there are no
  // frames.
  EXPECT_EQ(host.elapsed_ms(), frames.size() * 100);
  return frames;
}

std::vector<std::string> blinking(const std::string& on, const std::string& off) {
  return {on, off, on, off, on, off};
}

TEST(Display, FlashBlinksTheMoveThreeTimes) {
  start_run();
  auto row_2 = [] { return row_text(2, 5, 11); };

  move_from = 0;
  move_to = 23;  // a clone onto A2: the destination only
  EXPECT_EQ(flash_frames(row_2), blinking(" s(.). ", " s . . "));

  move_from = 22;
  move_to = 24;  // a jump A1 -> A3: source and destination
  EXPECT_EQ(flash_frames(row_2), blinking("(s).(.)", " s . . "));

  // A pass blinks E4, D5 and F6 in the mover's colour, whoever moves.
  move_to = MOVE_PASS;
  position.side_to_move = 1;
  auto centre = [] {
    return row_text(5, 9, 13) + "|" + row_text(6, 7, 13) + "|" + row_text(7, 9, 13) + "|" +
           row_colours(6).substr(6, 3);
  };
  // Three lit and three dark frames. Row 6's colours at columns 7 to 9 are the same in both
  // states.
  EXPECT_EQ(flash_frames(centre), blinking(".(.).|(.). . |.(.).|c8c", ". . .| . . . |. . .|c8c"));

  animate_moves = 0;
  // With animate_moves at 0 the flash makes no delay, so no frame is taken.
  EXPECT_TRUE(flash_frames(centre).empty());
}

}  // namespace
}  // namespace quillmere
