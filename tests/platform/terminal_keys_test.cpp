// The keys of real terminals through the terminal front end: every key the
// game uses arrives as its code, whole, by each common terminal's
// description, and whatever else a terminal sends is read whole and dropped
// with the bell, never taken as Esc and other keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console_ui/program.h"
#include "platform/headless_host.h"
#include "terminal_fixture.h"

namespace quillmere {
namespace {

using testing::described;
using testing::in_terminal;
using testing::Picture;
using testing::same_text;
using testing::Terminal;
using testing::TmuxPane;

// Every key the game uses, in tmux's name, with the code the game must get.
const std::vector<std::pair<const char*, int>> GAME_KEYS = {
    {"Enter", 13},   {"Space", 32},     {"7", 55},       {"C-a", 1},        {"C-b", 2},
    {"C-s", 19},     {"BSpace", 8},     {"Tab", 9},      {"F2", 15360},     {"F3", 15616},
    {"IC", 20992},   {"DC", 21248},     {"Home", 18176}, {"End", 20224},    {"PPage", 18688},
    {"NPage", 20736}, {"Up", 18432},    {"Down", 20480}, {"Left", 19200},   {"Right", 19712},
    {"C-Left", 29440}, {"C-Right", 29696}, {"C-PPage", 33792}, {"C-NPage", 30208},
};

class EveryKey : public Terminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryKey, ArrivesAsItsCode) {
  if (!described(GetParam())) GTEST_SKIP() << "no description of " << GetParam();
  const std::string environment = std::string("env TERM=") + GetParam() + " ";
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(KEY_PROBE, environment));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("ready") != std::string::npos; }));
  std::vector<std::string> keys;
  std::string expected = "ready ";
  for (const auto& [name, code] : GAME_KEYS) {
    keys.push_back(name);
    expected += std::to_string(code) + " ";
  }
  pane.send(keys);
  // Esc alone, so that nothing typed after it could read as a sequence.
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("30208") != std::string::npos; }))
      << pane.text();
  pane.send({"Escape"});
  expected += "27 ";
  ASSERT_TRUE(TmuxPane::wait_until([&] {
    return pane.text().find("30208 27") != std::string::npos;
  })) << pane.text();
  pane.send({"q"});
  expect_modes_restored();
  std::string shown;
  for (const std::string& row : pane.picture().text) shown += row;
  EXPECT_EQ(shown.substr(0, expected.size()), expected);
}

// The terminals a person commonly plays in, each by its description.
const auto COMMON_TERMINALS =
    ::testing::Values("xterm", "xterm-256color", "screen", "screen-256color", "tmux",
                      "tmux-256color", "linux", "vt100", "rxvt-unicode-256color");

std::string terminal_test_name(const ::testing::TestParamInfo<const char*>& test) {
  std::string name = test.param;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryKey, COMMON_TERMINALS, terminal_test_name);

// Bytes a terminal sends (hex), and the key of a script that means the same
// to the game; none for what the game has no use for, which must be dropped
// whole with the bell, never read as Esc and some other keys.
struct Sent {
  const char* bytes;
  const char* script;
};

const std::vector<Sent> KEYPAD_AND_STRAY_KEYS = {
    // The keypad in application mode: 7 four times, 6 and Enter clone to A2.
    {"1b4f77", "Home"}, {"1b4f77", "Home"}, {"1b4f77", "Home"}, {"1b4f77", "Home"},
    {"1b4f76", "Right"}, {"1b4f4d", "Enter"},
    // Alt+x, two control sequences and a single-shift one with parameters
    // that no terminal description holds, the keypad's 5 in both modes, and
    // Ctrl-Space (a NUL, not the start of an extended key: "s" after it is a
    // plain refused key, not Ctrl-Left, which would take the move back).
    {"1b78", nullptr}, {"1b5b43", "Right"},
    {"1b5b313b3951", nullptr}, {"1b5b44", "Left"},
    {"1b5b33333b327e", nullptr}, {"1b5b44", "Left"},
    {"1b4f313b3352", nullptr}, {"1b5b43", "Right"},
    {"1b4f75", nullptr}, {"1b5b45", nullptr}, {"1b5b43", "Right"},
    {"00", nullptr}, {"73", "s"},
    // The rest of the keypad's directions, and its minus, a key the game
    // refuses.
    {"1b4f78", "Up"}, {"1b4f79", "PgUp"}, {"1b4f71", "End"}, {"1b4f72", "Down"},
    {"1b4f73", "PgDn"}, {"1b4f74", "Left"}, {"1b4f6d", "-"},
};

class KeysOfTheTerminal : public Terminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeysOfTheTerminal, AreReadWholeAndOnlyEscLeaves) {
  if (!described(GetParam())) GTEST_SKIP() << "no description of " << GetParam();
  std::string bytes, script;
  for (const Sent& sent : KEYPAD_AND_STRAY_KEYS) {
    bytes += sent.bytes;
    if (sent.script) script += std::string(sent.script) + " ";
  }
  const std::vector<Picture> dumps =
      testing::dumps_of(run_headless_text(script + "@screen Esc", run_game));
  ASSERT_EQ(dumps.size(), 2u);
  const Picture expected = in_terminal(dumps[0], SCREEN_ROWS);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS,
                framed(QUILLMERE_PROGRAM, std::string("env TERM=") + GetParam() + " "));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.send_bytes(bytes);
  // The last keys only move the cursor, so the text alone can match before
  // they have landed.
  TmuxPane::wait_until([&] {
    const Picture now = pane.picture();
    return same_text(now, expected) && now.cursor_column == expected.cursor_column &&
           now.cursor_row == expected.cursor_row;
  });
  const Picture shown = pane.picture();
  EXPECT_EQ(shown.text, expected.text) << pane.text();
  EXPECT_EQ(shown.cursor_column, expected.cursor_column);
  EXPECT_EQ(shown.cursor_row, expected.cursor_row);
  ASSERT_FALSE(finished()) << "the game ended before Esc";
  pane.send({"Escape"});
  expect_left(pane, 0, dumps[1].text);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysOfTheTerminal, COMMON_TERMINALS, terminal_test_name);

}  // namespace
}  // namespace quillmere
