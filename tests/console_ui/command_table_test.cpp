// The command table against what the game does and what it tells: every key
// of it is taken as its row says (and every other key beeps), its names are
// the key script's names of its codes and stand in the legend, and the
// manual page holds the KEYS section made from it.
//
// With QUILLMERE_UPDATE_MANUAL set, the manual page's KEYS section is
// rewritten from the table instead of compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console_ui/command_loop.h"
#include "console_ui/command_table.h"
#include "console_ui/history.h"
#include "console_ui/key_manual.h"
#include "console_ui/program.h"
#include "console_ui/screen_layout.h"
#include "console_ui/settings.h"
#include "console_ui/turn_input.h"
#include "game_host.h"
#include "platform/key_script.h"
#include "support/file_bytes.h"

namespace quillmere {
namespace {

using testing::GameHost;
using testing::KeysUsedUp;
using testing::read_bytes;
using testing::Sound;

const Sound BEEP{440, 25};
constexpr Cell CLONE_CELL = 23;  // A2: Enter there clones for s at the start

int beeps(GameHost& host) {
  int count = 0;
  for (const Sound& sound : host.take_sounds()) count += sound == BEEP;
  return count;
}

std::vector<KeyCode> codes_of(const KeyCommand& command) {
  std::vector<KeyCode> codes;
  for (KeyCode key : command.keys)
    if (key != 0) codes.push_back(key);
  return codes;
}

// One key typed at the start of a person's turn, then Esc: what turn_input
// gives back, and how often it beeped.
struct Answer {
  KeyCode result;
  int beeps;
};

Answer answer_to(KeyCode key, std::uint16_t moves_played = 0) {
  start_run();
  cursor_cell = CLONE_CELL;
  move_number = moves_played;
  GameHost host;
  host.type({key, KEY_ESC});
  const KeyCode result = turn_input();
  return {result, beeps(host)};
}

TEST(CommandTable, EveryKeyIsTakenAsItsRowSays) {
  for (const KeyTopic& topic : key_topics()) {
    for (const KeyCommand& command : topic.commands) {
      for (KeyCode key : codes_of(command)) {
        SCOPED_TRACE(std::string(command.named) + ", code " + std::to_string(key));
        const Answer answer = answer_to(key);
        EXPECT_EQ(answer.beeps, 0);
        switch (command.handled) {
          case Handled::BY_TURN:
            // Enter completes the clone; Space lets the computer play.
            EXPECT_EQ(answer.result, key == KEY_ENTER || key == KEY_SPACE ? KEY_ENTER : KEY_ESC);
            break;
          case Handled::AT_ONCE:
            EXPECT_EQ(answer.result, KEY_ESC);
            break;
          case Handled::BY_LOOP:
            EXPECT_EQ(answer.result, key);
            break;
          case Handled::BY_LOOP_AT_MOVE_0:
            EXPECT_EQ(answer.result, key);
            const Answer later = answer_to(key, 1);
            EXPECT_EQ(later.result, KEY_ESC);
            EXPECT_EQ(later.beeps, 1);
            break;
        }
      }
    }
  }
}

TEST(CommandTable, KeysOutsideItBeep) {
  // 0 ends the rows' lists of codes: it must find none of them.
  EXPECT_EQ(find_command(0), nullptr);
  const KeyCode F1 = extended_key(0x3B), SHIFT_TAB = extended_key(0x0F);
  for (KeyCode key : {KeyCode{'0'}, KeyCode{'a'}, KEY_TAB, KEY_BACKSPACE, F1, SHIFT_TAB}) {
    EXPECT_EQ(find_command(key), nullptr) << key;
    const Answer answer = answer_to(key);
    EXPECT_EQ(answer.result, KEY_ESC) << key;
    EXPECT_EQ(answer.beeps, 1) << key;
  }
}

// The record commands are connected from above the console.
TEST(CommandTable, TheLoopCarriesOutTheConnectedRecordCommands) {
  static std::string carried_out;
  connect_record_commands({[] { carried_out += "save "; }, [] { carried_out += "load "; }});
  start_run();
  GameHost host;
  host.type({KEY_F3, KEY_F2, KEY_F3, KEY_ESC});
  command_loop();
  EXPECT_EQ(carried_out, "load save load ");
  connect_record_commands({nullptr, nullptr});
}

KeyCode script_code(const std::string& name) {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(parse_key_script(name, script, error)) << error;
  return script.steps.size() == 1 ? script.steps[0].key : 0;
}

// "Up, PgUp" names the codes of Up and PgUp, "1 to 9" those from 1 to 9;
// every name stands in the topic's legend.
TEST(CommandTable, NamesAreTheKeysNamesAndStandInTheLegend) {
  for (const KeyTopic& topic : key_topics()) {
    std::string legend;
    for (const char* line : topic.legend) legend += std::string(line) + "\n";
    for (const KeyCommand& command : topic.commands) {
      const std::string named = command.named;
      SCOPED_TRACE(named);
      std::vector<std::string> names;
      std::vector<KeyCode> expected;
      if (const std::size_t to = named.find(" to "); to != std::string::npos) {
        names = {named.substr(0, to), named.substr(to + 4)};
        for (KeyCode key = script_code(names[0]); key <= script_code(names[1]); ++key)
          expected.push_back(key);
      } else if (codes_of(command).empty()) {
        names = {named};
      } else {
        std::istringstream parts(named);
        for (std::string name; std::getline(parts >> std::ws, name, ',');) {
          names.push_back(name);
          expected.push_back(script_code(name));
        }
      }
      EXPECT_EQ(codes_of(command), expected);
      for (const std::string& name : names)
        EXPECT_NE(legend.find(name), std::string::npos) << "not in the legend: " << name;
    }
  }
}

TEST(CommandTable, LegendFitsBelowThePicture) {
  EXPECT_LE(LEGEND_FIRST_ROW + static_cast<int>(legend_lines().size()) - 1, SCREEN_ROWS);
  for (const std::string& line : legend_lines()) EXPECT_LE(line.size(), SCREEN_COLUMNS) << line;
}

TEST(ManualPage, KeysSectionIsMadeFromTheCommandTable) {
  const std::string page = read_bytes(QUILLMERE_MANUAL_PAGE);
  const std::string section = manual_keys_section();
  const std::string opening = section.substr(0, section.find('\n') + 1);
  std::size_t start = page.find(opening);
  if (start == std::string::npos) start = page.find(".SH KEYS\n");
  ASSERT_NE(start, std::string::npos) << "no KEYS section in " << QUILLMERE_MANUAL_PAGE;
  const std::size_t end = page.find("\n.SH ", page.find(".SH KEYS\n", start)) + 1;
  ASSERT_NE(end, 0u);
  if (std::getenv("QUILLMERE_UPDATE_MANUAL")) {
    std::ofstream(QUILLMERE_MANUAL_PAGE, std::ios::binary)
        << page.substr(0, start) << section << page.substr(end);
    GTEST_SKIP() << "wrote the KEYS section of " << QUILLMERE_MANUAL_PAGE;
  }
  EXPECT_EQ(page.substr(start, end - start), section)
      << "rewrite it with QUILLMERE_UPDATE_MANUAL=1 console_ui_tests --gtest_filter='ManualPage.*'";
}

}  // namespace
}  // namespace quillmere
