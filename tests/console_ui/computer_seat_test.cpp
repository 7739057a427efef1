// Computer seats: the level keys, the hand-over rules, a key that stops the
// computer, the end-of-thinking tone, a whole game of three computer seats
// against the companion tool's self-play, and the computer's hints.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "computer/door.h"
#include "console_ui/computer_seat.h"
#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
#include "console_ui/turn_input.h"
#include "engine/moves.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "game_host.h"
#include "move_text.h"
#include "platform/headless_host.h"
#include "screen_reading.h"

namespace quillmere {
namespace {

using testing::GameHost;
using testing::KeysUsedUp;
using testing::Sound;

const Sound BEEP{440, 25};

std::string info_text() {
  ScreenCell line[SCREEN_COLUMNS];
  compose_info_line(0, SCREEN_COLUMNS, line);
  std::string text;
  for (const ScreenCell& cell : line) text += static_cast<char>(cell.character);
  return text;
}

TEST(ComputerSeat, LevelKeys) {
  struct Case {
    std::vector<KeyCode> keys;
    int level;
  };
  const Case cases[] = {
      {{'1', '6'}, 16}, {{'1', '7'}, 7},  {{'2', '1'}, 1}, {{'1', KEY_RIGHT, '2'}, 2},
      {{'1', '1'}, 11}, {{'9'}, 9},       {{'1', '1', '3'}, 13}, {{'1', '0'}, 1},
  };
  for (const Case& c : cases) {
    start_run();
    GameHost host;
    for (KeyCode key : c.keys) host.type(key);
    EXPECT_THROW(turn_input(), KeysUsedUp);
    EXPECT_EQ(selected_level, c.level) << "after " << c.keys.size() << " keys ending in " << c.keys.back();
    EXPECT_EQ(level_of[0], PERSON);
  }
}

// The two keys must fall within one turn: a move in between ends the pair.
TEST(ComputerSeat, LevelPairsDoNotSpanTurns) {
  start_run();
  GameHost host;
  cursor_cell = 23;
  host.type({'1', KEY_ENTER});
  EXPECT_EQ(turn_input(), KEY_ENTER);
  commit_move();
  host.type('5');
  EXPECT_THROW(turn_input(), KeysUsedUp);
  EXPECT_EQ(selected_level, 5);
}

TEST(ComputerSeat, ComputerMoveEndsWithTheToneOfBeepLength) {
  for (int presses : {0, 1, 2, 3, 4}) {
    start_run();
    GameHost host;
    for (int i = 0; i < presses; ++i) host.type(KEY_CTRL_S);
    host.type(KEY_SPACE);
    EXPECT_EQ(turn_input(), KEY_ENTER);
    const unsigned expected_ms[] = {1, 10, 100, 1000, 1};
    EXPECT_EQ(host.take_sounds(), (std::vector<Sound>{{880, expected_ms[presses]}}));
    EXPECT_EQ(move_from, 0);
    EXPECT_EQ(move_to, 33);  // B2, the best first move at level 1
  }
}

TEST(ComputerSeat, HandedBackFromMove250AndAtTheEnd) {
  start_run();
  GameHost host;
  level_of[0] = 1;
  move_number = 249;
  EXPECT_EQ(turn_input(), KEY_ENTER);  // still the computer's, no key asked for

  move_number = 250;
  host.type(KEY_SPACE);  // the person lends the seat back for this turn
  EXPECT_EQ(turn_input(), KEY_ENTER);
  EXPECT_EQ(level_of[0], 1);
  host.type(KEY_ESC);
  EXPECT_EQ(turn_input(), KEY_ESC);
  EXPECT_EQ(level_of[0], PERSON);

  // Nobody can move: every seat that comes to move is a person's, and Space
  // does nothing, not even beep.
  ASSERT_EQ(set_up_position("sssss/ssssss/sssssss/ssssssss/ooooooooo/xxxxxxxx/xxxxxxx/xxxxxx/xxxxx o"),
            "");
  move_number = 10;
  level_of[1] = 4;
  host.take_sounds();
  host.type({KEY_SPACE, KEY_ENTER});
  EXPECT_EQ(turn_input(), KEY_ENTER);
  EXPECT_EQ(level_of[1], PERSON);
  EXPECT_EQ(move_to, MOVE_PASS);
  EXPECT_TRUE(host.take_sounds().empty());
}

// A key while the computer thinks, for the seat or for a hint, is eaten
// whole (both halves of an extended key), beeps, says why, and leaves the
// same turn to a person: no source selected, the cursor where it was, the
// seat a person's, the turn line's note gone.
TEST(ComputerSeat, AKeyStopsTheComputerAndTheHint) {
  struct Case {
    KeyCode key;
    const char* why;
  };
  for (const Case& c : {Case{KEY_SPACE, "s was thinking: stopped, you play s now"}, Case{KEY_QUESTION_MARK, "hint stopped"}}) {
    SCOPED_TRACE(c.why);
    start_run();
    GameHost host;
    cursor_cell = 22;
    selected_level = 9;
    host.type({KEY_ENTER, c.key});  // A1 selected, then the computer thinks
    host.type_while_busy(KEY_LEFT, 0);
    EXPECT_THROW(turn_input(), KeysUsedUp);  // a person's key is asked for
    EXPECT_EQ(level_of[0], PERSON);
    EXPECT_EQ(cursor_cell, 22);
    EXPECT_EQ(move_from, 0);
    EXPECT_EQ(host.take_sounds(), std::vector<Sound>{BEEP});
    EXPECT_EQ(testing::row_text(11, 28, 60), "A1" + std::string(31, ' '));
    EXPECT_NE(info_text().find(c.why), std::string::npos) << info_text();
  }
}

// With --opponent=strong the level is a time a move, and the thinking line
// shows each depth reached; a key still stops the computer at once.
TEST(ComputerSeat, TheStrongOpponent) {
  start_run();
  selected_kind = PlayerKind::STRONG;
  GameHost host;
  host.type({KEY_CTRL_A, KEY_SPACE});
  EXPECT_EQ(turn_input(), KEY_ENTER);
  EXPECT_EQ(move_from, 0);
  EXPECT_EQ(host.take_sounds(), (std::vector<Sound>{{880, 1}}));
  const std::string thinking = testing::row_text(12);
  EXPECT_TRUE(thinking.starts_with("1:A2 2:")) << thinking;

  start_run();
  host.type(KEY_SPACE);
  host.type_while_busy(KEY_LEFT, 2);
  host.type(KEY_ESC);
  EXPECT_EQ(turn_input(), KEY_ESC);
  EXPECT_EQ(level_of[0], PERSON);
  EXPECT_EQ(host.take_sounds(), std::vector<Sound>{BEEP});
  EXPECT_EQ(testing::row_text(11, 28, 60), std::string(33, ' '));
  selected_kind = PlayerKind::CLASSIC;
}

// The moves of three computer seats played through the keys equal the
// companion tool's self-play at the same levels (and the independent
// figures for this game).
TEST(ComputerSeat, ThreeComputerSeatsPlayAsSelfPlay) {
  const std::string dumps = run_headless_text("2 Space 3 Space 4 Space", run_game);
  ASSERT_FALSE(dumps.empty());

  std::FILE* lines = std::tmpfile();
  MoveLineWriter writer(lines);
  for (int n = 0; n < move_number; ++n) writer.add(n + 1, history_from[n], history_to[n]);
  writer.finish();
  std::fprintf(lines, "result %d %d %d moves %d\n", position.piece_count[0],
               position.piece_count[1], position.piece_count[2], move_number);
  std::rewind(lines);
  std::string game;
  for (int c; (c = std::fgetc(lines)) != EOF;) game += static_cast<char>(c);
  std::fclose(lines);

  std::FILE* tool = popen(QUILLMERE_TOOL " selfplay --levels 2,3,4", "r");
  ASSERT_NE(tool, nullptr);
  std::string selfplay;
  for (int c; (c = std::fgetc(tool)) != EOF;) selfplay += static_cast<char>(c);
  EXPECT_EQ(pclose(tool), 0);

  EXPECT_EQ(game, selfplay);
  EXPECT_NE(game.find("  100 H9-F9  101    --  102    H9\nresult 21 12 28 moves 102\n"),
            std::string::npos);
  EXPECT_EQ(testing::row_text(2, 22, 40), "GAME OVER  21 12 28");
  // The end handed the seats back to persons; the information line names
  // them as they played.
  EXPECT_TRUE(info_text().starts_with("s comp 2, o comp 3, x comp 4; Space 4  GAME OVER - x wins with 28; s 21, o 12"))
      << info_text();
}

// ?: the move that Space would have the computer play, at the same level,
// told with what it takes, the cursor on the piece to move (on the cell to
// clone to for a clone); nothing is played, the seat stays a person's and
// nothing sounds.
TEST(ComputerSeat, AHintIsTheMoveTheComputerWouldPlay) {
  // Four moves in, where jumps take pieces.
  const std::string_view POSITION = "s...o/.s..o./......./......../xx......x/......../......./....../o...s s";
  for (const int level : {1, 2, 4, 5}) {
    SCOPED_TRACE(level);
    start_run();
    ASSERT_EQ(set_up_position(POSITION), "");
    draw_screen();
    start_fresh();
    const MoveChoice expected = choose_move(player_at_level(PlayerKind::CLASSIC, level));
    int taken = 0;
    for (int offset : NEIGHBOUR_OFFSETS) taken += holds_piece(position.board[expected.to + offset]) &&
                                                  owner_of(position.board[expected.to + offset]) != 0;
    const std::string before = position_string();
    start_fresh();
    GameHost host;
    selected_level = static_cast<std::uint8_t>(level);
    host.type(KEY_QUESTION_MARK);
    EXPECT_THROW(turn_input(), KeysUsedUp);
    EXPECT_EQ(cursor_cell, expected.from != NO_CELL ? expected.from : expected.to);
    EXPECT_NE(info_text().find("hint: " + move_text(expected.from, expected.to) + ", takes " +
                               std::to_string(taken) + "  "),
              std::string::npos)
        << info_text();
    EXPECT_EQ(position_string(), before);
    EXPECT_EQ(level_of[0], PERSON);
    EXPECT_EQ(move_number, 0);
    EXPECT_TRUE(host.take_sounds().empty());
  }
}

}  // namespace
}  // namespace quillmere
