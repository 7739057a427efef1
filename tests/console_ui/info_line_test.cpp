// The information line below the picture: the seats and the level for
// Space, the counts with their glyphs, the computer's progress, the result
// of a finished game, what the last command did and for how long, and what
// gives way when the row is too short for all of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/computer_player.h"
#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
#include "console_ui/turn_input.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "platform/terminal_layout.h"
#include "game_host.h"

namespace quillmere {
namespace {

using testing::GameHost;
using testing::KeysUsedUp;

struct Row {
  std::string text;            // without the blanks after it
  std::vector<std::uint8_t> colours;  // of each character of the text
};

Row info_row(std::uint64_t now_ms, int width = SCREEN_COLUMNS) {
  ScreenCell line[WIDEST_INFO_ROW];
  compose_info_line(now_ms, width, line);
  Row row;
  for (int column = 0; column < width; ++column) {
    row.text += static_cast<char>(line[column].character);
    row.colours.push_back(line[column].attribute);
  }
  row.text.erase(row.text.find_last_not_of(' ') + 1);
  row.colours.resize(row.text.size());
  return row;
}

std::string info_text(std::uint64_t now_ms = 0) { return info_row(now_ms).text; }

// A full board (no one can move) of 61 cells in the order of the position
// string, s, o, x and # taken in turn from the counts.
std::string finished_board(int s, int o, int x, int blocked) {
  std::string cells = std::string(s, 's') + std::string(o, 'o') + std::string(x, 'x') +
                      std::string(blocked, '#');
  std::string text;
  std::size_t next = 0;
  for (int length : {5, 6, 7, 8, 9, 8, 7, 6, 5}) {
    if (!text.empty()) text += '/';
    text += cells.substr(next, length);
    next += length;
  }
  return text + " s";
}

class InfoLine : public ::testing::Test {
 protected:
  void SetUp() override { start_run(); }
};

TEST_F(InfoLine, TellsTheSeatsTheLevelForSpaceAndTheCounts) {
  EXPECT_EQ(info_text(), "s you, o you, x you; Space gives 1  pieces s 2 o 2 x 2");
  level_of[1] = 6;
  level_of[2] = 3;
  selected_level = 12;
  position.piece_count[1] = 29;
  const Row row = info_row(0);
  EXPECT_EQ(row.text, "s you, o computer 6, x computer 3; Space gives 12  pieces s 2 o 29 x 2");
  kind_of[2] = PlayerKind::STRONG;
  EXPECT_EQ(info_text(), "s you, o computer 6, x strong 3; Space gives 12  pieces s 2 o 29 x 2");
  selected_kind = PlayerKind::STRONG;
  EXPECT_EQ(info_text(), "s you, o computer 6, x strong 3; Space gives strong 12  pieces s 2 o 29 x 2");
  selected_kind = PlayerKind::CLASSIC;
  kind_of[2] = PlayerKind::CLASSIC;
  // Each glyph in its player's colour, so that the counts can be told apart
  // without colours too; the rest quiet.
  for (std::size_t column = 0; column < row.text.size(); ++column) {
    const std::string::size_type glyph = std::string("sox").find(row.text[column]);
    const bool alone = (column == 0 || row.text[column - 1] == ' ') &&
                       (column + 1 == row.text.size() || row.text[column + 1] == ' ');
    if (glyph != std::string::npos && alone) {
      EXPECT_EQ(row.colours[column], player_colour[glyph]) << "column " << column;
    } else if (row.text[column] != ' ') {
      EXPECT_EQ(row.colours[column], DARK_GREY) << "column " << column;
    }
  }
}

TEST_F(InfoLine, ShowsTheProgressWhileTheComputerThinksWithTheCountsItStartedFrom) {
  level_of[0] = 7;
  selected_level = 7;
  // A classic search under way, whose counters the computer's door reads.
  search_nodes = 5000;
  deepest_finished_depth = 0;
  start_thinking_report();
  // The first time it is asked for starts its clock: no depth is finished
  // and no speed known yet, and neither is shown. The line is laid out for
  // the widest figures from the first, so the progress and the counts take
  // their short forms at once.
  EXPECT_EQ(info_text(10000), "s computer 7, o you, x you; Space gives 7  0 s  s2 o2 x2");
  // The search plays its moves on the position meanwhile.
  position.piece_count[0] = 9;
  search_nodes += 3600000;
  deepest_finished_depth = 5;
  EXPECT_EQ(info_text(11500), "s computer 7, o you, x you; Space gives 7  1 s, depth 5, 2.4M/s  s2 o2 x2");
  // A wider row shows it all.
  EXPECT_EQ(info_row(11500, 120).text,
            "s computer 7, o you, x you; Space gives 7  thinking 1 s, depth 5, 2.4M nodes/s  pieces s 2 o 2 x 2");
  level_of[0] = PERSON;  // a person's seat takes less room
  EXPECT_EQ(info_text(11500), "s you, o you, x you; Space gives 7  1 s, depth 5, 2.4M/s  pieces s 2 o 2 x 2");
  level_of[0] = 7;
  end_thinking_report();
  EXPECT_EQ(info_text(11700), "s computer 7, o you, x you; Space gives 7  pieces s 9 o 2 x 2");
}

// Whatever the figures, from the first second to the thousandth and from a
// slow search to a fast one, the line keeps one layout: the same items in
// the same forms (here the seats and the progress short, the counts whole),
// never a figure that is not known.
TEST_F(InfoLine, TheProgressKeepsOneLayoutWhateverItsFigures) {
  level_of[1] = 6;
  level_of[2] = 6;
  search_nodes = 0;
  deepest_finished_depth = 0;
  start_thinking_report();
  info_text(0);
  const std::string seats = "s you, o comp 6, x comp 6; Space 1  ";
  for (const std::uint64_t seconds : {0, 1, 9, 10, 99, 100, 999}) {
    for (const std::uint64_t per_second : {900, 9500, 870000, 2400000, 29800000, 99000000}) {
      search_nodes = per_second * std::max<std::uint64_t>(seconds, 1);
      deepest_finished_depth = static_cast<int>(seconds % 17);
      const std::string line = info_text(std::max<std::uint64_t>(seconds, 1) * 1000);
      SCOPED_TRACE(line);
      ASSERT_TRUE(line.starts_with(seats));
      EXPECT_EQ(line.find('-'), std::string::npos);
      EXPECT_EQ(line.find("thinking"), std::string::npos);
      EXPECT_TRUE(line.ends_with("/s  pieces s 2 o 2 x 2"));
    }
  }
  end_thinking_report();
}

// The row below the final picture when the run ends: the result alone.
std::string last_row() {
  ScreenCell line[SCREEN_COLUMNS];
  if (!compose_last_info_line(SCREEN_COLUMNS, line)) return "none";
  std::string text;
  for (const ScreenCell& cell : line) text += static_cast<char>(cell.character);
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST_F(InfoLine, NamesTheWinnerOrTheTieAtTheEnd) {
  EXPECT_EQ(last_row(), "none") << "a game in play leaves no row";
  struct Case {
    std::string board;
    const char* result;
  };
  const Case cases[] = {
      {finished_board(15, 29, 17, 0), "GAME OVER - o wins with 29; s 15, x 17"},
      {finished_board(22, 17, 22, 0), "GAME OVER - s and x tie with 22; o 17"},
      {finished_board(20, 20, 20, 1), "GAME OVER - s, o and x tie with 20"},
      {finished_board(40, 0, 21, 0), "GAME OVER - s wins with 40; o 0, x 21"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(set_up_position(c.board), "");
    ASSERT_TRUE(game_over());
    EXPECT_EQ(info_text(), std::string("s you, o you, x you; Space gives 1  ") + c.result);
    EXPECT_EQ(last_row(), c.result);
  }
}

// Played together, the seats are named as the link names them, with whose
// turn it is, and a joined terminal leaves out the level that Space gives;
// at the end a seat that the computer played is named by its level, as it
// played, whatever the link says of it now.
TEST_F(InfoLine, NamesTheSeatsOfAGamePlayedTogetherAndAtTheEndAsTheyPlayed) {
  name_seats_by([](SeatNames& names) {
    const char* const full[] = {"alice (you)", "bob", "carol (away)"};
    const char* const brief[] = {"alice", "bob", "carol?"};
    for (int p = 0; p < PLAYERS; ++p) {
      names.full[p] = full[p];
      names.brief[p] = brief[p];
    }
    if (!game_over()) names.turn = "bob's move";
    names.space_gives = false;
  });
  EXPECT_EQ(info_text(), "s alice (you), o bob, x carol (away); bob's move  pieces s 2 o 2 x 2");
  ASSERT_EQ(set_up_position(finished_board(15, 29, 17, 0)), "");
  seat_played[2] = {6, PlayerKind::CLASSIC};
  EXPECT_EQ(info_text(), "s alice (you), o bob, x computer 6  GAME OVER - o wins with 29; s 15, x 17");
  name_seats_by(nullptr);
}

// Before a run has started (the terminal is taken over first) there is no
// game to tell of.
TEST(InfoLineBeforeTheRun, IsBlank) { EXPECT_EQ(info_text(), ""); }

// At the end a save's outcome goes before the result, which comes back when
// the outcome has had its time, whatever keys came; what a key did goes
// after the result.
TEST_F(InfoLine, ASaveOutranksTheResultWhileItShows) {
  ASSERT_EQ(set_up_position(finished_board(15, 29, 17, 0)), "");
  const std::string result = "GAME OVER - o wins with 29; s 15, x 17";
  note_file_outcome("saved 102 moves to ", "/home/someone/games/final.rec", "");
  EXPECT_EQ(info_text(1000), "saved 102 moves to /home/someone/games/final.rec  s you, o you, x you; Space 1");
  forget_outcome();  // keys typed meanwhile do not take it away
  EXPECT_EQ(info_text(1000 + OUTCOME_SHOWN_MS - 1),
            "saved 102 moves to /home/someone/games/final.rec  s you, o you, x you; Space 1");
  EXPECT_EQ(info_text(1000 + OUTCOME_SHOWN_MS), "s you, o you, x you; Space gives 1  " + result);
  note_outcome("tone %d ms", 10);
  EXPECT_EQ(info_text(9000), "s you, o you, x you; Space gives 1  o wins with 29; s 15, x 17  tone 10 ms");
}

TEST_F(InfoLine, AnOutcomeStaysThreeSecondsOrUntilTheNextKey) {
  const std::string seats = "s you, o you, x you; Space gives 1  ";
  const std::string counts = "pieces s 2 o 2 x 2";
  note_outcome("tone %d ms", 100);
  EXPECT_EQ(info_text(50000), seats + "tone 100 ms  " + counts);  // shown from now on
  EXPECT_EQ(info_text(50000 + OUTCOME_SHOWN_MS - 1), seats + "tone 100 ms  " + counts);
  EXPECT_EQ(info_text(50000 + OUTCOME_SHOWN_MS), seats + counts);
  EXPECT_EQ(info_text(50000), seats + counts) << "gone for good";

  note_outcome("moves blink");
  EXPECT_EQ(info_text(60000), seats + "moves blink  " + counts);
  forget_outcome();
  EXPECT_EQ(info_text(60001), seats + counts);
}

TEST_F(InfoLine, EachSettingKeyTellsWhatItDid) {
  struct Case {
    std::vector<KeyCode> keys;
    const char* outcome;
  };
  const Case cases[] = {
      {{KEY_CTRL_S}, "tone 10 ms"},
      {{KEY_CTRL_S, KEY_CTRL_S, KEY_CTRL_S, KEY_CTRL_S}, "tone 1 ms"},
      {{KEY_CTRL_A}, "thinking shown"},
      {{KEY_CTRL_A, KEY_CTRL_A}, "thinking hidden"},
      {{KEY_CTRL_B}, "moves without blinking"},
      {{KEY_CTRL_B, KEY_CTRL_B}, "moves blink"},
      {{'1', '2'}, "level 12 for Space"},
      {{'7'}, "level 7 for Space"},
      {{KEY_CTRL_S, KEY_RIGHT}, ""},  // the next key has seen it
  };
  for (const Case& c : cases) {
    start_run();
    GameHost host;
    for (KeyCode key : c.keys) host.type(key);
    EXPECT_THROW(turn_input(), KeysUsedUp);
    // Between the seats and the counts.
    const std::string text = info_text();
    const std::string::size_type after_seats = text.find("  ") + 2, counts = text.find("pieces");
    ASSERT_NE(counts, std::string::npos) << text;
    EXPECT_EQ(text.substr(after_seats, counts - after_seats), *c.outcome ? c.outcome + std::string("  ") : "")
        << "after " << c.keys.size() << " keys ending in " << c.keys.back();
  }
}

TEST_F(InfoLine, WhereTheRowRunsOutTheLeastImportantGivesWayFirst) {
  struct Case {
    int levels[PLAYERS];
    bool thinking;
    const char* path;
    const char* line;
  };
  const char* const long_path = "/tmp/a/rather/long/directory/of/saved/games/third.rec";
  const Case cases[] = {
      // A file's outcome stands first and keeps its path whole where it
      // can; the items after it give way, then the path is cut from its start.
      {{0, 0, 0}, false, "/tmp/games/third.rec", "FILE ERROR: /tmp/games/third.rec: no such file or directory"},
      {{0, 6, 0}, true, long_path,
       "FILE ERROR: ...ong/directory/of/saved/games/third.rec: no such file or directory"},
      {{0, 0, 0}, false, "games.rec",
       "FILE ERROR: games.rec: no such file or directory  s you, o you, x you; Space 1"},
      // The most important items take their full forms again first.
      {{5, 0, 0}, true, nullptr,
       "s computer 5, o you, x you; Space gives 1  2 s, depth 3, 1.5M/s  s2 o2 x2"},
      {{16, 16, 16}, true, nullptr, "s comp 16, o comp 16, x comp 16; Space 1  2 s, depth 3, 1.5M/s  s2 o2 x2"},
  };
  for (const Case& c : cases) {
    start_run();
    for (int p = 0; p < PLAYERS; ++p) level_of[p] = static_cast<std::uint8_t>(c.levels[p]);
    if (c.path) note_file_outcome("FILE ERROR: ", c.path, ": no such file or directory");
    if (c.thinking) {
      search_nodes = 0;
      deepest_finished_depth = 3;
      start_thinking_report();
      info_text(1000);
      search_nodes = 3000000;
    }
    const std::string line = info_text(3000);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), static_cast<std::size_t>(SCREEN_COLUMNS));
    end_thinking_report();
  }
}

}  // namespace
}  // namespace quillmere
