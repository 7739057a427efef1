// The keys of real terminals through the terminal front end: every key the
// game uses arrives as its code, whole, by each common terminal's
// description, and whatever else a terminal sends is read whole and dropped
// with the bell, never taken as Esc and other keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console_ui/program.h"
#include "console_ui/screen_layout.h"
#include "platform/headless_host.h"
#include "terminal_fixture.h"

namespace quillmere {
namespace {

using testing::described;
using testing::in_terminal;
using testing::Picture;
using testing::read_bytes;
using testing::same_text;
using testing::Terminal;
using testing::terminal_test_name;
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
  // The keypad's minus comes last, refused with its reason for a few
  // seconds; before it the picture is the same.
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("no use for this key") != std::string::npos; }))
      << pane.text();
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

// What real emulators send beyond their descriptions, and what the game
// must read of it: the bytes (hex), the codes the key probe shows, and the
// bells the front end rings for what it drops.
struct Sending {
  const char* name;
  const char* bytes;
  const char* codes;
  int bells;
};

const Sending EMULATORS_SEND[] = {
    {"keypad Enter as a line feed (alacritty)", "0a", "13 ", 0},
    {"keypad Ins, application mode (urxvt)", "1b4f70", "20992 ", 0},
    {"keypad Del, application mode (urxvt)", "1b4f6e", "21248 ", 0},
    // One key the game has no use for, one bell.
    {"Alt+x as its character in UTF-8 (xterm)", "c3b8", "", 1},
    {"a character of three bytes", "e282ac", "", 1},
    {"a character of four bytes", "f09f8eb2", "", 1},
    // A byte that begins no character is a key of its own, as is the byte
    // after a character that breaks off.
    {"Alt+x with the eighth bit set, in an 8-bit locale", "f8", "248 ", 0},
    {"a character broken off", "c341", "195 65 ", 0},
    {"take back all and replay all where Ctrl-PgUp and Ctrl-PgDn are kept", "3c3e", "60 62 ", 0},
};

// Shown by the probe after each case, so that each case's codes and bells
// stand apart.
constexpr const char* CASE_END_KEY = "|";
constexpr const char* CASE_END_CODE = "124 ";

std::string probe_codes(const TmuxPane& pane) {
  std::string shown;
  for (const std::string& row : pane.picture().text) shown += row;
  return shown;
}

int bells_in(const std::string& path) {
  const std::string output = read_bytes(path);
  return static_cast<int>(std::count(output.begin(), output.end(), '\a'));
}

class EmulatorKeys : public Terminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(EmulatorKeys, AreReadAsTheKeysTheyStandFor) {
  if (!described(GetParam())) GTEST_SKIP() << "no description of " << GetParam();
  const std::string output = directory_ + "/output";
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS,
                framed(KEY_PROBE, std::string("env TERM=") + GetParam() + " "));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("ready") != std::string::npos; }));
  pane.log_output(output);
  std::string expected = "ready ";
  int bells = 0;
  for (const Sending& sending : EMULATORS_SEND) {
    SCOPED_TRACE(sending.name);
    pane.send_bytes(sending.bytes);
    pane.send({CASE_END_KEY});
    expected += std::string(sending.codes) + CASE_END_CODE;
    bells += sending.bells;
    EXPECT_TRUE(TmuxPane::wait_until([&] { return probe_codes(pane).starts_with(expected); }))
        << probe_codes(pane);
    EXPECT_TRUE(TmuxPane::wait_until([&] { return bells_in(output) >= bells; }));
    EXPECT_EQ(bells_in(output), bells);
  }
  pane.send({"q"});
  expect_modes_restored();
}

INSTANTIATE_TEST_SUITE_P(Terminals, EmulatorKeys, COMMON_TERMINALS, terminal_test_name);

// The same in the game: keypad Ins and Del edit the board, a line feed
// plays, < and > take back and replay every move, as the keys they stand for
// do in the headless run; a character beyond ASCII rings the bell once and
// leaves the information row's message standing.
TEST_F(Terminal, KeysOfEmulatorsPlayTheirPartInTheGame) {
  const std::string script =
      "Ins Ins Del Del Home Home Home Home Right Enter Ctrl-PgUp Ctrl-PgDn Ctrl-PgUp Ctrl-S";
  const Picture expected = testing::last_dump(run_headless_text(script, run_game));
  const std::string output = directory_ + "/output";
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM, "env QUILLMERE_SOUND=bell "));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.log_output(output);
  // Keypad Ins twice and Del twice on E5, the cursor to A1 and right, a line
  // feed, <, >, <, Ctrl-S and an Alt+x of xterm's.
  pane.send_bytes("1b4f70" "1b4f70" "1b4f6e" "1b4f6e" "1b5b48" "1b5b48" "1b5b48" "1b5b48" "1b5b43"
                  "0a" "3c" "3e" "3c" "13" "c3b8");
  const auto info_text = [&] { return pane.picture().text[INFO_ROW - 1]; };
  const auto same_game = [&](const Picture& shown) {
    return std::equal(expected.text.begin(), expected.text.begin() + PICTURE_ROWS,
                      shown.text.begin());
  };
  ASSERT_TRUE(TmuxPane::wait_until([&] { return bells_in(output) == 1; })) << bells_in(output);
  TmuxPane::wait_until([&] { return same_game(pane.picture()); });
  const Picture shown = pane.picture();
  EXPECT_TRUE(same_game(shown)) << pane.text();
  EXPECT_EQ(shown.cursor_column, expected.cursor_column);
  EXPECT_EQ(shown.cursor_row, expected.cursor_row);
  EXPECT_NE(info_text().find("tone 10 ms"), std::string::npos) << info_text();
  pane.send({"Escape"});
  expect_modes_restored();
  EXPECT_EQ(bells_in(output), 1);
}

}  // namespace
}  // namespace quillmere
