// The game's picture in a real terminal: text and colours as the headless
// runner's for the same keys, with the information row and the key legend
// below it where the terminal has room, in whatever colours the terminal
// offers; a terminal too small shows a notice until it is enlarged.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console_ui/command_table.h"
#include "console_ui/info_line.h"
#include "console_ui/program.h"
#include "console_ui/screen_layout.h"
#include "platform/headless_host.h"
#include "terminal_fixture.h"

namespace quillmere {
namespace {

using testing::blank_from;
using testing::described;
using testing::expect_same_picture;
using testing::in_terminal;
using testing::Key;
using testing::Picture;
using testing::prompt_on_row;
using testing::same_picture;
using testing::same_text;
using testing::script_of;
using testing::Terminal;
using testing::TmuxPane;
using testing::tmux_keys_of;
using testing::words_of;

// Every parameter of the attribute sequences (ESC [ ... m) in a styled text.
std::set<int> sgr_parameters(const std::string& styled) {
  static const std::regex SGR("\033\\[([0-9;]*)m");
  std::set<int> parameters;
  for (std::sregex_iterator it(styled.begin(), styled.end(), SGR), end; it != end; ++it) {
    std::istringstream in((*it)[1].str());
    for (std::string value; std::getline(in, value, ';');)
      parameters.insert(std::atoi(value.c_str()));
  }
  return parameters;
}

// Parameters that set a colour: foregrounds and backgrounds of 8 colours, of
// the bright 8 and of the extended forms. 39 and 49, the defaults, set none.
bool sets_a_colour(int parameter) {
  return (parameter >= 30 && parameter <= 38) || (parameter >= 40 && parameter <= 48) ||
         (parameter >= 90 && parameter <= 97) || (parameter >= 100 && parameter <= 107);
}

// s clones, o clones, x clones, x's move is taken back and replayed, s
// selects a piece and jumps, o tries an illegal move; the log shows it all.
const std::vector<Key> SHORT_GAME = {
    {"Home", "Home"}, {"Home", "Home"},   {"Home", "Home"},         {"Home", "Home"},
    {"Right", "Right"}, {"Enter", "Enter"}, {"Right", "Right"},     {"Right", "Right"},
    {"Enter", "Enter"}, {"End", "End"},     {"End", "End"},         {"End", "End"},
    {"End", "End"},     {"Left", "Left"},   {"Left", "Left"},       {"Enter", "Enter"},
    {"Ctrl-Left", "C-Left"}, {"Ctrl-Right", "C-Right"}, {"Ctrl-Left", "C-Left"},
    {"Ctrl-Right", "C-Right"}, {"PgUp", "PPage"}, {"Up", "Up"},    {"Up", "Up"},
    {"Up", "Up"},       {"Left", "Left"},   {"Left", "Left"},       {"Left", "Left"},
    {"Enter", "Enter"}, {"Down", "Down"},   {"Down", "Down"},       {"Enter", "Enter"},
    {"PgDn", "NPage"},  {"Enter", "Enter"},
};

TEST_F(Terminal, AShortGameLooksAsTheHeadlessRunShowsItAndEscRestoresTheModes) {
  // One run of the game per process: the start, the game, and after Esc.
  const std::vector<Picture> dumps = testing::dumps_of(
      run_headless_text("@screen " + script_of(SHORT_GAME) + "@screen Esc", run_game));
  ASSERT_EQ(dumps.size(), 3u);
  const Picture played = in_terminal(dumps[1], SCREEN_ROWS);
  start_run();
  const Picture start = in_terminal(dumps[0], SCREEN_ROWS);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); }))
      << pane.text();
  pane.send(tmux_keys_of(SHORT_GAME));
  // o's illegal move, the last key, is refused with its reason, which stays
  // a few seconds; the picture before it is the same.
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("out of reach") != std::string::npos; }))
      << pane.text();
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), played); });
  expect_same_picture(pane.picture(), played);

  pane.send({"Escape"});
  expect_left(pane, 0, dumps[2].text);
  // The picture stays in its colours, the shell's prompt comes on row 13
  // below the board, and the legend has gone.
  EXPECT_TRUE(TmuxPane::wait_until([&] { return prompt_on_row(pane.picture(), 13); }))
      << pane.text();
  const Picture left = pane.picture();
  ASSERT_EQ(left.text.size(), static_cast<std::size_t>(SCREEN_ROWS));
  for (int row = 0; row < 12; ++row) {
    EXPECT_EQ(left.text[row], dumps[2].text[row]) << "row " << row + 1;
    EXPECT_EQ(left.colours[row], dumps[2].colours[row]) << "colours of row " << row + 1;
  }
  EXPECT_EQ(left.cursor_row, 13);
  EXPECT_TRUE(blank_from(left, 14)) << pane.text();
}

// The legend needs rows 15 to 24; below that the game plays without it.
class TerminalRows : public Terminal, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalRows, ShowTheLegendWhereItFits) {
  const int rows = GetParam();
  const std::vector<Key> keys = {{"Right", "Right"}, {"Ctrl-B", "C-b"}, {"Up", "Up"}};
  const Picture expected =
      in_terminal(testing::last_dump(run_headless_text(script_of(keys), run_game)), rows);
  TmuxPane pane(SCREEN_COLUMNS, rows, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.send(tmux_keys_of(keys));
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), expected); });
  expect_same_picture(pane.picture(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalRows, ::testing::Values(24, 40, 20),
                         [](const auto& test) { return "Rows" + std::to_string(test.param); });

// The information row below the picture, at both sizes at which the legend
// keeps its rows: what the game knows shows at the moment it matters.
class InformationRow : public Terminal, public ::testing::WithParamInterface<int> {
 protected:
  static std::string info_text(const TmuxPane& pane) {
    const Picture picture = pane.picture();
    return picture.text.size() >= INFO_ROW ? picture.text[INFO_ROW - 1] : "";
  }
  static bool info_has(const TmuxPane& pane, const std::string& part) {
    return info_text(pane).find(part) != std::string::npos;
  }
};

TEST_P(InformationRow, TellsTheSeatsTheOutcomesAndTheComputersProgress) {
  const int rows = GetParam();
  TmuxPane pane(SCREEN_COLUMNS, rows, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return info_has(pane, "pieces"); })) << pane.text();
  EXPECT_TRUE(info_text(pane).starts_with("s you, o you, x you; Space gives 1  pieces s 2 o 2 x 2"));

  // A digit says what it did, for three seconds without a key.
  pane.send({"1", "2"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return info_has(pane, "level 12 for Space"); }))
      << info_text(pane);
  EXPECT_TRUE(info_has(pane, "Space gives 12"));
  EXPECT_TRUE(TmuxPane::wait_until([&] { return !info_has(pane, "level 12 for Space"); }));
  EXPECT_TRUE(info_has(pane, "Space gives 12"));

  // The next key ends an outcome at once.
  pane.send({"C-s"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return info_has(pane, "tone 10 ms"); }));
  pane.send({"Right"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return !info_has(pane, "tone 10 ms"); }));

  // Level 12 from the start thinks for long: its progress moves on while
  // it does, from the first second to the next.
  pane.send({"Space"});
  static const std::regex PROGRESS("(thinking )?([0-9]+) s, depth ([0-9]+), [0-9.]+[kM]?( nodes)?/s");
  const auto seconds = [&] {
    std::smatch found;
    const std::string text = info_text(pane);
    return std::regex_search(text, found, PROGRESS) ? std::stoi(found[2]) : -1;
  };
  ASSERT_TRUE(TmuxPane::wait_until([&] { return seconds() >= 1; })) << info_text(pane);
  EXPECT_TRUE(info_text(pane).starts_with("s computer 12, o you, x you; Space gives 12  "))
      << info_text(pane);
  const int first = seconds();
  EXPECT_TRUE(TmuxPane::wait_until([&] { return seconds() > first; })) << info_text(pane);

  // A key stops the computer and hands the seat back, and says so for a few
  // seconds.
  pane.send({"Left"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return info_has(pane, "s you,"); })) << info_text(pane);
  EXPECT_TRUE(info_has(pane, "s was thinking: stopped, you play s now")) << info_text(pane);
  EXPECT_EQ(seconds(), -1);

  // All the while the picture is the headless run's and the legend keeps
  // its rows.
  const Picture played = testing::last_dump(run_headless_text("1 2 Ctrl-S Right Space @poll 1 Left", run_game));
  forget_outcome();
  const Picture expected = in_terminal(played, rows);
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), expected); });
  expect_same_picture(pane.picture(), expected);
}

TEST_P(InformationRow, NamesTheResultOfAFinishedGame) {
  const int rows = GetParam();
  // Three computer seats at level 1 play to the end, without blinking.
  const std::vector<Key> keys = {{"Ctrl-B", "C-b"}, {"Space", "Space"}, {"Space", "Space"},
                                 {"Space", "Space"}};
  const Picture expected =
      in_terminal(testing::last_dump(run_headless_text(script_of(keys), run_game)), rows);
  const std::string& result = expected.text[INFO_ROW - 1];
  ASSERT_TRUE(result.find(" wins with ") != std::string::npos ||
              result.find(" tie with ") != std::string::npos)
      << result;
  TmuxPane pane(SCREEN_COLUMNS, rows, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  // Each Space once the seat's turn has come: a key that came earlier would
  // stop the computer that is playing.
  const auto turn_of = [&](char glyph) {
    return TmuxPane::wait_until(
        [&] { return pane.picture().text[TURN_ROW - 1][TURN_HEADER_COLUMN - 1] == glyph; });
  };
  pane.send({"C-b", "Space"});
  ASSERT_TRUE(turn_of('o'));
  pane.send({"Space"});
  ASSERT_TRUE(turn_of('x'));
  pane.send({"Space"});
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), expected); });
  expect_same_picture(pane.picture(), expected);
}

TEST_P(InformationRow, ConfirmsASaveAndLoadAndSaysWhyAFileFails) {
  const int rows = GetParam();
  const std::string saved = directory_ + "/g.rec", missing = directory_ + "/none.rec";
  TmuxPane pane(SCREEN_COLUMNS, rows, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  // A long path may be cut short to its end.
  pane.send({"Home", "Home", "Home", "Home", "Right", "Enter"});
  pane.send({"F2", saved, "Enter", "one move", "Enter"});
  EXPECT_TRUE(TmuxPane::wait_until([&] {
    return info_has(pane, "saved 1 move to ") && info_has(pane, "g.rec");
  })) << info_text(pane);
  pane.send({"F3", saved, "Enter"});
  EXPECT_TRUE(TmuxPane::wait_until([&] {
    return info_has(pane, "loaded 1 move from ") && info_has(pane, "g.rec");
  })) << info_text(pane);
  pane.send({"F3", missing, "Enter"});
  EXPECT_TRUE(TmuxPane::wait_until([&] {
    return info_has(pane, "FILE ERROR: ") && info_has(pane, ": no such file or directory");
  })) << info_text(pane);
  EXPECT_TRUE(pane.picture().text[PROMPT_ROW - 1].starts_with("FILE ERROR"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, InformationRow, ::testing::Values(25, 24),
                         [](const auto& test) { return "Rows" + std::to_string(test.param); });

std::string notice_for(int columns, int rows) {
  return "Quillmere needs a terminal of at least 80 columns and 13 rows; this one has " +
         std::to_string(columns) + " x " + std::to_string(rows) +
         ". Please enlarge it; until then every key but Esc is ignored.";
}

// Under the notice no key reaches the unseen game but Esc, which leaves.
TEST_F(Terminal, ASmallTerminalShowsANoticeIgnoresKeysAndThePictureReturnsWhenEnlarged) {
  const Picture start =
      in_terminal(testing::last_dump(run_headless_text("", run_game)), SCREEN_ROWS);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); }));
  for (const auto& [columns, rows] : {std::pair{79, 25}, std::pair{80, 12}, std::pair{40, 10}}) {
    pane.resize(columns, rows);
    const std::string notice = notice_for(columns, rows);
    EXPECT_TRUE(TmuxPane::wait_until([&] { return words_of(pane.text()) == notice; }))
        << columns << " x " << rows << "\n" << pane.text();
    // A clone to A2, a computer's seat, the save prompt.
    pane.send({"Home", "Home", "Home", "Home", "Right", "Enter", "Space", "F2"});
  }
  pane.resize(SCREEN_COLUMNS, SCREEN_ROWS);
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); });
  expect_same_picture(pane.picture(), start);

  pane.resize(SCREEN_COLUMNS - 1, SCREEN_ROWS);
  ASSERT_TRUE(TmuxPane::wait_until(
      [&] { return words_of(pane.text()) == notice_for(SCREEN_COLUMNS - 1, SCREEN_ROWS); }));
  pane.send({"Escape"});
  expect_left(pane, 0, {});
}

TEST_F(Terminal, StartedSmallThePictureComesWithTheRoomAndTheLegendGoesWithIt) {
  const Picture start = testing::last_dump(run_headless_text("", run_game));
  TmuxPane pane(60, 20, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return words_of(pane.text()) == notice_for(60, 20); }))
      << pane.text();
  for (const int rows : {SCREEN_ROWS, 20}) {
    pane.resize(SCREEN_COLUMNS, rows);
    const Picture expected = in_terminal(start, rows);
    TmuxPane::wait_until([&] { return same_picture(pane.picture(), expected); });
    expect_same_picture(pane.picture(), expected);
  }
}

// The descriptions of the terminals a person meets most, with and without
// "bce" (erasing in the background colour of the moment): tmux's and
// screen's lack it. tmux itself runs with each, as its default terminal.
class Erasing : public Terminal, public ::testing::WithParamInterface<const char*> {};

// Shell lines in every cell of the pane before the game starts.
const std::string FILL_THE_PANE = "yes JUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNK"
                                  " | head -40";

// Whatever the shell left on the screen, and however the terminal was
// resized, every row shows what the game put there and nothing else: the
// switch back from the alternate screen must not leave curses writing its
// first row where the shell's cursor stood, nor a resize where the terminal
// put the cursor.
TEST_P(Erasing, LeavesNoOtherTextOnTheScreenAtTheStartAndAfterAResize) {
  if (!described(GetParam())) GTEST_SKIP() << "no description of " << GetParam();
  const Picture start = in_terminal(testing::last_dump(run_headless_text("", run_game)), SCREEN_ROWS);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM, "", FILL_THE_PANE), GetParam());
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); });
  expect_same_picture(pane.picture(), start);
  // In quick succession, as a window manager resizes.
  for (const auto& [columns, rows] : {std::pair{79, 25}, std::pair{80, 13}, std::pair{80, 25}})
    pane.resize(columns, rows);
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); });
  expect_same_picture(pane.picture(), start);
}

// The backgrounds of the cells in rows first to last (1-based), of those
// that hold text only or of all.
enum class Cells { WRITTEN, ALL };
std::set<char> backgrounds_of(const Picture& pane, int first, int last, Cells cells) {
  std::set<char> found;
  for (int row = first - 1; row < last; ++row)
    for (int column = 0; column < SCREEN_COLUMNS; ++column)
      if (cells == Cells::ALL || pane.text[row][column] != ' ')
        found.insert(pane.backgrounds[row][column]);
  return found;
}

// The picture stands on its own black; the rows below it (the information
// row, the legend and the rest) on the terminal's own background, and so do
// the rows where the shell goes on after Esc, so that on a light background
// no black stays under the shell's lines. (tmux shows no colour for blanks
// erased in one, as a terminal with "bce" erases, so only the picture's text
// tells its black.)
TEST_P(Erasing, KeepsTheTerminalsOwnBackgroundOutsideThePicture) {
  if (!described(GetParam())) GTEST_SKIP() << "no description of " << GetParam();
  const std::set<char> BLACK = {'0'}, TERMINALS_OWN = {testing::TERMINAL_BACKGROUND};
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM, "", FILL_THE_PANE), GetParam());
  const Picture start = in_terminal(testing::last_dump(run_headless_text("", run_game)), SCREEN_ROWS);
  ASSERT_TRUE(TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); })) << pane.text();
  const Picture playing = pane.picture();
  EXPECT_EQ(backgrounds_of(playing, 1, PICTURE_ROWS, Cells::WRITTEN), BLACK);
  EXPECT_EQ(backgrounds_of(playing, INFO_ROW, SCREEN_ROWS, Cells::ALL), TERMINALS_OWN);

  pane.send({"Escape"});
  expect_left(pane, 0, {});
  const Picture left = pane.picture();
  EXPECT_EQ(backgrounds_of(left, 1, EXIT_ROW - 1, Cells::WRITTEN), BLACK);
  // The prompt's row and all below it.
  EXPECT_EQ(backgrounds_of(left, EXIT_ROW, SCREEN_ROWS, Cells::ALL), TERMINALS_OWN);
}

INSTANTIATE_TEST_SUITE_P(Terminals, Erasing,
                         ::testing::Values("tmux-256color", "screen-256color", "xterm-256color"),
                         testing::terminal_test_name);

// How the picture looks depends on what the terminal offers: the same
// colours through the bright ones as bold, or none at all.
struct Palette {
  const char* name;
  const char* environment;
  bool coloured;
};

void PrintTo(const Palette& palette, std::ostream* out) { *out << palette.environment; }

class Palettes : public Terminal, public ::testing::WithParamInterface<Palette> {};

TEST_P(Palettes, KeepThePictureReadable) {
  const std::vector<Key> keys = {{"Home", "Home"}, {"Enter", "Enter"}, {"Right", "Right"}};
  const Picture expected =
      in_terminal(testing::last_dump(run_headless_text(script_of(keys), run_game)), SCREEN_ROWS);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS,
                framed(QUILLMERE_PROGRAM, std::string("env ") + GetParam().environment + " "));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.send(tmux_keys_of(keys));
  const bool coloured = GetParam().coloured;
  TmuxPane::wait_until([&] {
    const Picture shown = pane.picture();
    return coloured ? same_picture(shown, expected) : same_text(shown, expected);
  });
  const std::set<int> parameters = sgr_parameters(pane.styled_text());
  if (coloured) {
    // Faint light grey stands for dark grey; black on black would hide it.
    expect_same_picture(pane.picture(), expected);
    EXPECT_FALSE(parameters.contains(30));
  } else {
    EXPECT_EQ(pane.picture().text, expected.text);
    for (const int parameter : parameters) EXPECT_FALSE(sets_a_colour(parameter)) << parameter;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, Palettes,
                         ::testing::Values(Palette{"EightColours", "TERM=xterm", true},
                                           Palette{"NoColourAsked", "NO_COLOR=1", false},
                                           Palette{"EmptyNoColour", "NO_COLOR=", true},
                                           Palette{"NoColours", "TERM=vt100", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quillmere
