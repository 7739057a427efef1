// The real programs in a real terminal: tmux panes driven with send-keys.
// Every key arrives as its code; the game's picture (text and colours) is
// the headless runner's for the same keys; the terminal's modes come back
// exactly however the game ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console_ui/program.h"
#include "platform/console.h"
#include "platform/headless_host.h"
#include "tmux_pane.h"

namespace quillmere {
namespace {

using testing::Picture;
using testing::TmuxPane;

std::string read_file(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// The words of a text, one blank between them.
std::string words_of(const std::string& text) {
  std::istringstream in(text);
  std::string words;
  for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
  return words;
}

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/quillmere-terminal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    if (!directory_.empty()) std::system(("rm -rf " + directory_).c_str());
  }

  // A shell command that runs the program between two readings of the
  // terminal's modes, notes its process id, and afterwards writes a prompt
  // and stays, so that the pane can be read.
  std::string framed(const std::string& program, const std::string& environment = "") const {
    const std::string script = directory_ + "/run.sh";
    std::ofstream(script) << "stty -g > " << directory_ << "/before\n"
                          << "sh -c 'echo $$ > " << directory_ << "/pid; exec " << environment
                          << program << "'\n"
                          << "stty -g > " << directory_ << "/after\n"
                          << "printf '$ '\n"
                          << "exec sleep 600\n";
    return "sh " + script;
  }

  bool finished() const { return !read_file(directory_ + "/after").empty(); }
  // The game has the terminal: keys typed before would meet the shell's modes.
  static bool shows_title(const TmuxPane& pane) {
    return pane.text().find("Quillmere 2.0") != std::string::npos;
  }

  void expect_modes_restored() const {
    ASSERT_TRUE(TmuxPane::wait_until([&] { return finished(); })) << "the program did not end";
    EXPECT_EQ(read_file(directory_ + "/after"), read_file(directory_ + "/before"));
  }

  std::string directory_;
};

// The picture of the first rows of a pane against a dump's.
void expect_same_picture(const Picture& pane, const Picture& dump, int rows) {
  ASSERT_GE(pane.text.size(), static_cast<std::size_t>(rows));
  ASSERT_GE(dump.text.size(), static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    EXPECT_EQ(pane.text[row], dump.text[row]) << "row " << row + 1;
    EXPECT_EQ(pane.colours[row], dump.colours[row]) << "colours of row " << row + 1;
  }
  EXPECT_EQ(pane.cursor_column, dump.cursor_column);
  EXPECT_EQ(pane.cursor_row, dump.cursor_row);
}

bool same_picture(const Picture& pane, const Picture& dump, int rows) {
  if (pane.text.size() < static_cast<std::size_t>(rows)) return false;
  for (int row = 0; row < rows; ++row)
    if (pane.text[row] != dump.text[row] || pane.colours[row] != dump.colours[row]) return false;
  return pane.cursor_column == dump.cursor_column && pane.cursor_row == dump.cursor_row;
}

// A key in the script's name and in tmux's.
struct Key {
  const char* script;
  const char* tmux;
};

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

std::string script_of(const std::vector<Key>& keys) {
  std::string script;
  for (const Key& key : keys) script += std::string(key.script) + " ";
  return script;
}
std::vector<std::string> tmux_keys_of(const std::vector<Key>& keys) {
  std::vector<std::string> names;
  for (const Key& key : keys) names.push_back(key.tmux);
  return names;
}

TEST_F(Terminal, AShortGameLooksAsTheHeadlessRunShowsItAndEscRestoresTheModes) {
  // One run of the game per process: the start, the game, and after Esc.
  const std::vector<Picture> dumps =
      testing::dumps_of(run_headless_text("@screen " + script_of(SHORT_GAME) + "@screen Esc", run_game));
  ASSERT_EQ(dumps.size(), 3u);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return same_picture(pane.picture(), dumps[0], SCREEN_ROWS); }))
      << pane.text();
  pane.send(tmux_keys_of(SHORT_GAME));
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), dumps[1], SCREEN_ROWS); });
  expect_same_picture(pane.picture(), dumps[1], SCREEN_ROWS);

  pane.send({"Escape"});
  expect_modes_restored();
  // The picture stays, and the shell's prompt comes on row 13 below the board.
  TmuxPane::wait_until([&] { return pane.text().find("$ ") != std::string::npos; });
  const Picture left = pane.picture();
  for (int row = 0; row < 12; ++row) {
    EXPECT_EQ(left.text[row], dumps[2].text[row]) << "row " << row + 1;
    EXPECT_EQ(left.colours[row], dumps[2].colours[row]) << "colours of row " << row + 1;
  }
  EXPECT_EQ(left.text[12].substr(0, 2), "$ ");
  EXPECT_EQ(left.cursor_row, 13);
}

TEST_F(Terminal, PlaysInEightyByTwentyFour) {
  const std::vector<Key> keys = {{"Right", "Right"}, {"Ctrl-B", "C-b"}, {"Up", "Up"}};
  const Picture dump = testing::last_dump(run_headless_text(script_of(keys), run_game));
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS - 1, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.send(tmux_keys_of(keys));
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), dump, SCREEN_ROWS - 1); });
  expect_same_picture(pane.picture(), dump, SCREEN_ROWS - 1);
}

TEST_F(Terminal, ASmallTerminalShowsANoticeAndThePictureReturnsWhenEnlarged) {
  const Picture start = testing::last_dump(run_headless_text("", run_game));
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return same_picture(pane.picture(), start, SCREEN_ROWS); }));
  for (const auto& [columns, rows] : {std::pair{79, 25}, std::pair{80, 12}, std::pair{40, 10}}) {
    pane.resize(columns, rows);
    const std::string notice = "Quillmere needs a terminal of at least 80 columns and 13 rows; "
                               "this one has " + std::to_string(columns) + " x " +
                               std::to_string(rows) + ". Please enlarge it.";
    EXPECT_TRUE(TmuxPane::wait_until([&] { return words_of(pane.text()) == notice; }))
        << columns << " x " << rows << "\n" << pane.text();
  }
  pane.resize(SCREEN_COLUMNS, SCREEN_ROWS);
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), start, SCREEN_ROWS); });
  expect_same_picture(pane.picture(), start, SCREEN_ROWS);
}

TEST_F(Terminal, WithoutATerminalTheGameSaysSoAndEnds) {
  const std::string out = directory_ + "/out", err = directory_ + "/err";
  const int status = std::system(
      (std::string(QUILLMERE_PROGRAM) + " </dev/null >" + out + " 2>" + err).c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(read_file(out), "");
  EXPECT_EQ(read_file(err), "quillmere: standard input and output must be a terminal\n");

  // Input from a terminal, output to a file.
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS,
                framed(std::string(QUILLMERE_PROGRAM) + " >" + out + " 2>" + err));
  expect_modes_restored();
  EXPECT_EQ(read_file(out), "");
  EXPECT_EQ(read_file(err), "quillmere: standard input and output must be a terminal\n");
}

class KilledGame : public Terminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(KilledGame, RestoresTheModes) {
  const Picture start = testing::last_dump(run_headless_text("Right", run_game));
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.send({"Right"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return same_picture(pane.picture(), start, SCREEN_ROWS); }));
  ASSERT_EQ(std::system(("kill -" + std::string(GetParam()) + " $(cat " + directory_ + "/pid)").c_str()), 0);
  expect_modes_restored();
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledGame, ::testing::Values("TERM", "HUP", "INT"),
                         [](const auto& test) { return std::string(test.param); });

TEST_F(Terminal, ACrashRestoresTheModes) {
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(KEY_PROBE));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("ready") != std::string::npos; }));
  pane.send({"Left", "k"});
  expect_modes_restored();
}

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
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("30208 27") != std::string::npos; }))
      << pane.text();
  pane.send({"q"});
  expect_modes_restored();
  std::string shown;
  for (const std::string& row : pane.picture().text) shown += row;
  EXPECT_EQ(shown.substr(0, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryKey,
                         ::testing::Values("tmux-256color", "screen", "xterm-256color", "xterm"),
                         [](const auto& test) {
                           std::string name = test.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace quillmere
