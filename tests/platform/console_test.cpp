// The console semantics as a table: each case runs operations in a small
// window on a screen filled with dots and compares the window with a frame of
// one cell around it, the cursor and the bells.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"

namespace quillmere {
namespace {

// The window of every case: columns 3-7, rows 2-4 (5 x 3).
constexpr int LEFT = 3, TOP = 2, RIGHT = 7, BOTTOM = 4;
// Every cell starts as a dot, so the frame around each picture shows at once any write that
// escapes the window.
constexpr std::uint8_t FILL = '.';
constexpr std::uint8_t FILL_ATTRIBUTE = 0x1E;

// Records only the number of ring_bell calls; it never has a key waiting and its tones and delays
// do nothing, so no case pauses.
class BellCounter final : public Host {
 public:
  bool key_waiting() override { return false; }
  std::uint8_t read_key() override { return 0; }
  void tone_on(unsigned) override {}
  void tone_off() override {}
  void delay_ms(unsigned) override {}
  void ring_bell() override { ++bells; }
  int bells = 0;
};

// reset_screen blanks every cell, as ConsoleStart checks, so it has to run before the dots are
// written.
void fill_screen() {
  reset_screen();
  for (auto& row : screen.cells)
    for (auto& cell : row) cell = {FILL, FILL_ATTRIBUTE};
}

// Each byte goes through put_char on its own, so control codes take the same path as printable
// ones.
void put_text(const char* text) {
  while (*text) put_char(static_cast<std::uint8_t>(*text++));
}

// Rows 1-5, columns 2-8: the window and the frame around it.
std::vector<std::string> framed_window() {
  std::vector<std::string> rows;
  // Cells are indexed from zero while rows and columns count from one: window row 2 column 3 is
  // cells[1][2], the second character of the second string.
  for (int row = TOP - 1; row <= BOTTOM + 1; ++row) {
    std::string text;
    for (int column = LEFT - 1; column <= RIGHT + 1; ++column)
      text += static_cast<char>(screen.cells[row - 1][column - 1].character);
    rows.push_back(text);
  }
  return rows;
}

struct ConsoleCase {
  const char* name;
  std::function<void()> operations;
  std::vector<std::string> picture;  // rows 1-5, columns 2-8
  int cursor_column, cursor_row;     // on the whole screen
  int bells;
};

// Wrapping and scrolling happen as the last cell is written: 'e' in column 7 leaves the cursor at
// column 3 of row 3, and PrintFormatted's six characters put five on row 2 and ':' on row 3.
const ConsoleCase CASES[] = {
    {"WritesAndAdvances", [] { put_text("ab"); },
     {".......", ".ab   .", ".     .", ".     .", "......."}, 5, 2, 0},
    {"WrapsAtOnceAfterTheLastColumn", [] { put_text("abcde"); },
     {".......", ".abcde.", ".     .", ".     .", "......."}, 3, 3, 0},
    {"ScrollsAtOnceAfterTheLastCell", [] { put_text("abcdefghijklmno"); },
     {".......", ".fghij.", ".klmno.", ".     .", "......."}, 3, 4, 0},
    {"KeepsScrolling", [] { put_text("abcdefghijklmnopq"); },
     {".......", ".fghij.", ".klmno.", ".pq   .", "......."}, 5, 4, 0},
    {"BellWritesNothing", [] { put_text("a\ab"); },
     {".......", ".ab   .", ".     .", ".     .", "......."}, 5, 2, 1},
    {"BackspaceStepsLeftNotPastTheEdge", [] { put_text("ab\b\b\bc"); },
     {".......", ".cb   .", ".     .", ".     .", "......."}, 4, 2, 0},
    {"LineFeedKeepsTheColumn", [] { put_text("ab\nc"); },
     {".......", ".ab   .", ".  c  .", ".     .", "......."}, 6, 3, 0},
    {"LineFeedScrollsAtTheBottom", [] { put_text("a\n\n\nb"); },
     {".......", ".     .", ".     .", ". b   .", "......."}, 5, 4, 0},
    {"CarriageReturnToTheFirstColumn", [] { put_text("abc\rd"); },
     {".......", ".dbc  .", ".     .", ".     .", "......."}, 4, 2, 0},
    {"OtherCodesAreStored", [] { put_text("\t\x01"); },
     {".......", ".\t\x01   .", ".     .", ".     .", "......."}, 5, 2, 0},
    {"MoveCursorIsRelativeToTheWindow", [] { move_cursor(5, 3); put_text("ab"); },
     {".......", ".     .", ".    a.", ".b    .", "......."}, 4, 4, 0},
    {"MoveCursorOutsideIsIgnored",
     [] {
       // (2,2) in window coordinates is screen column 4 row 3, where the 'a' lands; each later
       // call lies outside the 5 x 3 window and leaves the cursor there.
       move_cursor(2, 2);
       move_cursor(0, 1);
       move_cursor(6, 1);
       move_cursor(1, 4);
       move_cursor(-3, -3);
       put_char('a');
     },
     {".......", ".     .", ". a   .", ".     .", "......."}, 5, 3, 0},
    {"ClearWindowHomesTheCursor", [] { move_cursor(3, 3); put_text("ab"); clear_window(); },
     {".......", ".     .", ".     .", ".     .", "......."}, 3, 2, 0},
    {"ClearToLineEndStopsAtTheWindowEdge",
     [] {
       // Ten characters fill window rows 1 and 2; clearing from column 3 of row 1 blanks columns
       // 3-5 of that row only.
       put_text("abcdefghij");
       move_cursor(3, 1);
       clear_to_line_end();
     },
     {".......", ".ab   .", ".fghij.", ".     .", "......."}, 5, 2, 0},
    {"InsertLineMovesLowerRowsDown",
     [] {
       // Inserting at window row 2 blanks it, pushes fghij down and drops klmn off the bottom,
       // while the cursor keeps its place.
       put_text("abcdefghijklmn");
       move_cursor(4, 2);
       insert_line();
     },
     {".......", ".abcde.", ".     .", ".fghij.", "......."}, 6, 3, 0},
    {"InsertLineOnTheBottomRowBlanksIt",
     [] {
       // The bottom row has nothing below it to move, so the insert only blanks it.
       put_text("abcdefghijklmn");
       move_cursor(1, 3);
       insert_line();
     },
     {".......", ".abcde.", ".fghij.", ".     .", "......."}, 3, 4, 0},
    {"DeleteLineMovesLowerRowsUp",
     [] {
       // Deleting window row 1 lifts the lower rows and leaves a blank bottom row; the cursor
       // stays at window column 2 row 1.
       put_text("abcdefghijklmn");
       move_cursor(2, 1);
       delete_line();
     },
     {".......", ".fghij.", ".klmn .", ".     .", "......."}, 4, 2, 0},
    {"PrintFormatted", [] { print_formatted(" %2d%d:", 7, 12); },
     {".......", ".  712.", ".:    .", ".     .", "......."}, 4, 3, 0},
};

void PrintTo(const ConsoleCase& c, std::ostream* out) { *out << c.name; }

class Console : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(Console, Case) {
  const ConsoleCase& c = GetParam();
  BellCounter host;
  // The counter is a local, so it is installed only for the operations and uninstalled before the
  // function ends.
  install_host(host);
  fill_screen();
  // Clearing turns the window's dots into the blanks seen in every picture, while the frame keeps
  // its dots.
  set_window(LEFT, TOP, RIGHT, BOTTOM);
  clear_window();
  c.operations();
  uninstall_host();
  EXPECT_EQ(framed_window(), c.picture);
  EXPECT_EQ(screen.cursor_column, c.cursor_column);
  EXPECT_EQ(screen.cursor_row, c.cursor_row);
  EXPECT_EQ(host.bells, c.bells);
}

INSTANTIATE_TEST_SUITE_P(Semantics, Console, ::testing::ValuesIn(CASES),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ConsoleStart, BlankInLightGreyWithTheWholeScreenAsWindow) {
  fill_screen();
  // reset_screen runs after the dots, so the checks below see its work rather than leftovers.
  reset_screen();
  for (const auto& row : screen.cells)
    for (const ScreenCell& cell : row) {
      EXPECT_EQ(cell.character, ' ');
      EXPECT_EQ(cell.attribute, LIGHT_GREY);
    }
  // The window is the whole screen: the last cell is reachable, and writing
  // there scrolls the whole screen.
  move_cursor(SCREEN_COLUMNS, SCREEN_ROWS);
  EXPECT_EQ(screen.cursor_column, SCREEN_COLUMNS);
  put_char('z');
  // The scroll moves the 'z' one row up, to index SCREEN_ROWS - 2, and the cursor starts the new
  // blank last row.
  EXPECT_EQ(screen.cells[SCREEN_ROWS - 2][SCREEN_COLUMNS - 1].character, 'z');
  EXPECT_EQ(screen.cursor_column, 1);
  EXPECT_EQ(screen.cursor_row, SCREEN_ROWS);
}

TEST(ConsoleAttributes, ColourKeepsTheBackgroundAttributeSetsAll) {
  fill_screen();
  set_text_attribute(0x4E);  // yellow on red
  set_text_colour(LIGHT_GREEN);
  put_char('a');
  set_text_attribute(DARK_GREY);
  put_char('b');
  // set_text_colour changed only the low nibble, so 0x4E became 0x4A; set_text_attribute replaced
  // the whole byte.
  EXPECT_EQ(screen.cells[0][0].attribute, 0x4A);
  EXPECT_EQ(screen.cells[0][1].attribute, DARK_GREY);
}

// Every blanking operation and the new row of a scroll take the current
// attribute; cells outside the window keep theirs.
TEST(ConsoleAttributes, BlanksTakeTheCurrentAttribute) {
  // Each operation blanks the window's bottom row: directly, by pulling a blank row up into it, or
  // by scrolling one in.
  const std::vector<std::pair<const char*, std::function<void()>>> blanking = {
      {"clear_window", [] { clear_window(); }},
      {"clear_to_line_end", [] { move_cursor(1, 3); clear_to_line_end(); }},
      {"insert_line", [] { move_cursor(1, 3); insert_line(); }},
      {"delete_line", [] { move_cursor(1, 3); delete_line(); }},
      {"scroll", [] { move_cursor(RIGHT - LEFT + 1, 3); put_char('z'); }},
  };
  for (const auto& [name, operation] : blanking) {
    fill_screen();
    set_window(LEFT, TOP, RIGHT, BOTTOM);
    set_text_attribute(0x2C);
    operation();
    for (int column = LEFT; column <= RIGHT; ++column)
      EXPECT_EQ(screen.cells[BOTTOM - 1][column - 1].attribute, 0x2C) << name << " " << column;
    // The cells just left of, right of and below the window must keep the fill attribute.
    EXPECT_EQ(screen.cells[BOTTOM - 1][LEFT - 2].attribute, FILL_ATTRIBUTE) << name;
    EXPECT_EQ(screen.cells[BOTTOM - 1][RIGHT].attribute, FILL_ATTRIBUTE) << name;
    EXPECT_EQ(screen.cells[BOTTOM][LEFT - 1].attribute, FILL_ATTRIBUTE) << name;
  }
}

TEST(ConsoleWindow, SetWindowHomesTheCursorAndAWindowOffTheScreenIsRefused) {
  fill_screen();
  set_window(10, 5, 20, 8);
  EXPECT_EQ(screen.cursor_column, 10);
  EXPECT_EQ(screen.cursor_row, 5);
  // From the home at (10,5) this takes the cursor to (11,6).
  move_cursor(2, 2);
  // Each window has an edge at zero, at column 81 or row 26, or is reversed, and leaves window and
  // cursor unchanged.
  for (const auto& [left, top, right, bottom] :
       {std::array{0, 1, 80, 25}, std::array{1, 1, 81, 25}, std::array{1, 0, 80, 25},
        std::array{1, 1, 80, 26}, std::array{20, 1, 19, 25}, std::array{1, 9, 80, 8}})
    set_window(left, top, right, bottom);
  EXPECT_EQ(screen.window_left, 10);
  EXPECT_EQ(screen.window_bottom, 8);
  EXPECT_EQ(screen.cursor_column, 11);
  EXPECT_EQ(screen.cursor_row, 6);
  clear_window();  // would reach outside the screen with a refused window
}

}  // namespace
}  // namespace quillmere
