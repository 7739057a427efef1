// The real programs in a real terminal: tmux panes driven with send-keys.
// Every key arrives as its code, whole, in every common terminal; the game's
// picture (text and colours) is the headless runner's for the same keys,
// with the key legend below it where the terminal has room, in whatever
// colours the terminal offers. However the game ends (Esc, a signal, the
// terminal gone), the terminal's modes come back exactly, no alternate
// screen is left on, the legend goes and the shell goes on below the board.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
#include "platform/console.h"
#include "platform/headless_host.h"
#include "support/scratch_directory.h"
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
  }

  // A shell command that runs the program between two readings of the
  // terminal's modes, notes its process id, and afterwards writes a prompt
  // and stays, so that the pane can be read. The game keeps its games in
  // the test's directory.
  std::string framed(const std::string& program, const std::string& environment = "") const {
    const std::string script = directory_ + "/run.sh";
    std::ofstream(script) << "unset NO_COLOR\n"
                          << "export XDG_STATE_HOME=" << state_ << "\n"
                          << "stty -g > " << directory_ << "/before\n"
                          << "sh -c 'echo $$ > " << directory_ << "/pid; exec " << environment
                          << program << "'\n"
                          << "echo $? > " << directory_ << "/status\n"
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

  int exit_status() const { return std::atoi(read_file(directory_ + "/status").c_str()); }
  int pid() const { return std::atoi(read_file(directory_ + "/pid").c_str()); }

  // After the program has ended with the status: the terminal as it was, on
  // its main screen, the picture's rows above the exit row as they stood
  // (text) and the shell's prompt below them with nothing under it.
  void expect_left(const TmuxPane& pane, int status, const std::vector<std::string>& rows) const;

  testing::ScratchDirectory scratch_;
  const std::string directory_ = scratch_.root();
  const std::string state_ = directory_ + "/state";
};

const std::string BLANK_ROW(SCREEN_COLUMNS, ' ');
const std::string LIGHT_GREY_ROW(SCREEN_COLUMNS, '7');

// The shell's prompt stands at the start of the row (1-based).
bool prompt_on_row(const Picture& pane, int row) {
  return static_cast<int>(pane.text.size()) >= row && pane.text[row - 1].starts_with("$ ");
}

// The rows from the given one (1-based) down are blank.
bool blank_from(const Picture& pane, int first_row) {
  for (std::size_t row = first_row - 1; row < pane.text.size(); ++row)
    if (pane.text[row].find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

// The first row from the exit row down that holds the prompt, or 0.
int prompt_row_of(const Picture& pane) {
  for (int row = EXIT_ROW; row <= static_cast<int>(pane.text.size()); ++row)
    if (prompt_on_row(pane, row)) return row;
  return 0;
}

void Terminal::expect_left(const TmuxPane& pane, int status,
                           const std::vector<std::string>& rows) const {
  expect_modes_restored();
  EXPECT_EQ(exit_status(), status);
  EXPECT_EQ(pane.display("#{alternate_on}"), "0");
  // Under the game, only what the shell wrote: perhaps the signal's name,
  // then the prompt.
  int prompt_row = 0;
  EXPECT_TRUE(TmuxPane::wait_until([&] { return (prompt_row = prompt_row_of(pane.picture())); }))
      << pane.text();
  const Picture left = pane.picture();
  EXPECT_TRUE(blank_from(left, prompt_row + 1)) << pane.text();
  for (int row = 1; row < EXIT_ROW && row <= static_cast<int>(rows.size()); ++row)
    EXPECT_EQ(left.text[row - 1], rows[row - 1]) << "row " << row;
}

// The information row of the game in memory: its text and colours.
struct InfoRow {
  std::string text, colours;
};

InfoRow info_of_game() {
  ScreenCell line[SCREEN_COLUMNS];
  compose_info_line(0, line);
  InfoRow row;
  for (const ScreenCell& cell : line) {
    row.text += static_cast<char>(cell.character);
    row.colours += "0123456789abcdef"[cell.attribute & FOREGROUND_BITS];
  }
  return row;
}

// What a terminal of the given rows shows of a dump: the game's rows, the
// information row below them, the legend in dark grey on its rows when the
// terminal has them all, and blank rows below.
Picture in_terminal(Picture dump, int rows, const InfoRow& info) {
  dump.text.resize(rows, BLANK_ROW);
  dump.colours.resize(rows, LIGHT_GREY_ROW);
  if (rows >= INFO_ROW) {
    dump.text[INFO_ROW - 1] = info.text;
    dump.colours[INFO_ROW - 1] = info.colours;
  }
  const int legend_rows = static_cast<int>(legend_lines().size());
  if (rows < LEGEND_FIRST_ROW + legend_rows - 1) return dump;
  for (int row = LEGEND_FIRST_ROW; row < LEGEND_FIRST_ROW + legend_rows; ++row) {
    const std::string& line = legend_lines()[row - LEGEND_FIRST_ROW];
    dump.text[row - 1] = line + BLANK_ROW.substr(line.size());
    dump.colours[row - 1] = std::string(line.size(), '8') + LIGHT_GREY_ROW.substr(line.size());
  }
  return dump;
}

// The same with the information row of the game in memory, asked for only
// once the game has run.
Picture in_terminal(const Picture& dump, int rows) { return in_terminal(dump, rows, info_of_game()); }

// The colours that can be seen: a blank shows none, and curses is free to
// write one in any colour or to erase it instead.
std::vector<std::string> seen_colours(const Picture& picture) {
  std::vector<std::string> seen = picture.colours;
  for (std::size_t row = 0; row < seen.size(); ++row)
    for (std::size_t column = 0; column < seen[row].size(); ++column)
      if (picture.text[row][column] == ' ') seen[row][column] = '-';
  return seen;
}

// The whole pane against the picture expected of it.
void expect_same_picture(const Picture& pane, const Picture& expected) {
  ASSERT_EQ(pane.text.size(), expected.text.size());
  const std::vector<std::string> pane_colours = seen_colours(pane);
  const std::vector<std::string> expected_colours = seen_colours(expected);
  for (std::size_t row = 0; row < expected.text.size(); ++row) {
    EXPECT_EQ(pane.text[row], expected.text[row]) << "row " << row + 1;
    EXPECT_EQ(pane_colours[row], expected_colours[row]) << "colours of row " << row + 1;
  }
  EXPECT_EQ(pane.cursor_column, expected.cursor_column);
  EXPECT_EQ(pane.cursor_row, expected.cursor_row);
}

bool same_picture(const Picture& pane, const Picture& expected) {
  return pane.text == expected.text && seen_colours(pane) == seen_colours(expected) &&
         pane.cursor_column == expected.cursor_column && pane.cursor_row == expected.cursor_row;
}

bool same_text(const Picture& pane, const Picture& expected) { return pane.text == expected.text; }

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

  // A key stops the computer and hands the seat back.
  pane.send({"Left"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return info_has(pane, "s you,"); })) << info_text(pane);
  EXPECT_EQ(seconds(), -1);

  // All the while the picture is the headless run's and the legend keeps
  // its rows.
  const Picture expected = in_terminal(
      testing::last_dump(run_headless_text("1 2 Ctrl-S Right Space @poll 1 Left", run_game)), rows);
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

// The programs' arguments need no terminal.
struct ArgumentCase {
  const char* name;
  std::string program, arguments;
  int status;
  std::string out_starts;  // what standard output begins with; empty: nothing at all
  std::string err;         // all of standard error
};

void PrintTo(const ArgumentCase& row, std::ostream* out) { *out << row.arguments; }

const std::string GAME = QUILLMERE_PROGRAM;
const std::string TOOL = QUILLMERE_TOOL;
const std::string GAME_USAGE =
    "usage: quillmere [option]\n"
    "  -h, --help         what the game is, and its keys\n"
    "  -V, --version      the version\n"
    "  --games            list the kept games, the last played first\n"
    "  --resume [N]       go on with the last game left unfinished, or the Nth\n"
    "  --opponent=strong  Space gives a seat to the strong player\n";
const std::string TOOL_USAGE =
    "usage: quillmere-tool <subcommand> [options] | quillmere-tool [option]\n"
    "  -h, --help         this text\n"
    "  -V, --version      the version\n"
    "  quillmere-tool perft [--position P] --depth D\n"
    "  quillmere-tool analyse [--position P] (--level L | --player P)\n"
    "  quillmere-tool selfplay [--position P] (--levels a,b,c | --player P) [--max-moves N]\n"
    "  quillmere-tool bench [--level L]\n"
    "  quillmere-tool keys FILE\n"
    "  quillmere-tool match --players A,B [--games N] [--seed S] [--jobs J] [--clock wall|processor]\n";
const std::string HELP_START = GAME_USAGE + "\nQuillmere is a board game for three players";
const std::string GAME_VERSION = std::string("quillmere ") + QUILLMERE_VERSION + "\n";
const std::string TOOL_VERSION = std::string("quillmere-tool ") + QUILLMERE_VERSION + "\n";

std::string unknown(const std::string& usage, const std::string& argument) {
  const std::string program = usage.substr(7, usage.find(' ', 7) - 7);
  return program + ": unknown argument '" + argument + "'\n" + usage;
}

class Arguments : public Terminal, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(Arguments, AreAnsweredWithoutATerminal) {
  const ArgumentCase& row = GetParam();
  const std::string out = directory_ + "/out", err = directory_ + "/err";
  const int status = std::system(
      (row.program + " " + row.arguments + " </dev/null >" + out + " 2>" + err).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), row.status);
  const std::string printed = read_file(out);
  EXPECT_TRUE(printed.starts_with(row.out_starts)) << printed;
  if (row.out_starts.empty()) {
    EXPECT_EQ(printed, "");
  }
  EXPECT_EQ(read_file(err), row.err);
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, Arguments,
    ::testing::Values(
        ArgumentCase{"GameShortHelp", GAME, "-h", 0, HELP_START, ""},
        ArgumentCase{"GameHelp", GAME, "--help", 0, HELP_START, ""},
        ArgumentCase{"GameShortVersion", GAME, "-V", 0, GAME_VERSION, ""},
        ArgumentCase{"GameVersion", GAME, "--version", 0, GAME_VERSION, ""},
        ArgumentCase{"GameNearlyHelp", GAME, "--helpme", 2, "", unknown(GAME_USAGE, "--helpme")},
        // Every argument is checked before any acts.
        ArgumentCase{"GameVersionAndMore", GAME, "--version --bogus", 2, "",
                     unknown(GAME_USAGE, "--bogus")},
        ArgumentCase{"GameFile", GAME, "game.rec", 2, "", unknown(GAME_USAGE, "game.rec")},
        ArgumentCase{"GameResumeWhat", GAME, "--resume first", 2, "", unknown(GAME_USAGE, "first")},
        ArgumentCase{"GameEmpty", GAME, "''", 2, "", unknown(GAME_USAGE, "")},
        ArgumentCase{"ToolShortHelp", TOOL, "-h", 0, TOOL_USAGE, ""},
        ArgumentCase{"ToolHelp", TOOL, "--help", 0, TOOL_USAGE, ""},
        ArgumentCase{"ToolShortVersion", TOOL, "-V", 0, TOOL_VERSION, ""},
        ArgumentCase{"ToolVersion", TOOL, "--version", 0, TOOL_VERSION, ""},
        ArgumentCase{"ToolBogus", TOOL, "--bogus", 2, "", unknown(TOOL_USAGE, "--bogus")},
        ArgumentCase{"SubcommandHelp", TOOL, "match --help", 0,
                     "usage: quillmere-tool match --players A,B [--games N] [--seed S] [--jobs J] "
                     "[--clock wall|processor]\n",
                     ""},
        ArgumentCase{"SubcommandShortHelp", TOOL, "keys -h", 0, "usage: quillmere-tool keys FILE\n", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Terminal, HelpTellsEveryKey) {
  ASSERT_EQ(std::system((GAME + " --help >" + directory_ + "/out").c_str()), 0);
  const std::string help = read_file(directory_ + "/out");
  for (const std::string& line : legend_lines())
    EXPECT_NE(help.find(line + "\n"), std::string::npos) << line;
}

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

// Where the game stands when a signal comes.
enum class Moment { idle, thinking, prompting };

struct SignalCase {
  const char* name;
  int signal;
  Moment moment;
};

void PrintTo(const SignalCase& row, std::ostream* out) { *out << row.name; }

class Signalled : public Terminal, public ::testing::WithParamInterface<SignalCase> {};

// Every signal that would end the game gives the terminal back first and
// then ends it as that signal does; a write past the file-size limit only
// fails, so its signal leaves the game playing.
TEST_P(Signalled, EndTheGameAsTheSignalDoesWithTheTerminalGivenBack) {
  const SignalCase& row = GetParam();
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  const char* shows = "s   1 E5";
  if (row.moment == Moment::thinking) {
    pane.send({"1", "6", "Space"});
    shows = "thinking at level 16";
  } else if (row.moment == Moment::prompting) {
    pane.send({"F2"});
    shows = "Enter the pathname where to save the game";
  }
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find(shows) != std::string::npos; }))
      << pane.text();
  const std::vector<std::string> shown = pane.picture().text;
  ASSERT_EQ(kill(pid(), row.signal), 0);
  if (row.signal == SIGXFSZ) {
    // Still playing: Esc stops the computer or the prompt, then leaves.
    pane.send({"Escape"});
    if (row.moment != Moment::idle) pane.send({"Escape"});
    expect_left(pane, 0, {});
    return;
  }
  expect_left(pane, 128 + row.signal, shown);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Signalled,
    ::testing::Values(SignalCase{"HUP", SIGHUP, Moment::idle},
                      SignalCase{"INT", SIGINT, Moment::idle},
                      SignalCase{"QUIT", SIGQUIT, Moment::idle},
                      SignalCase{"TERM", SIGTERM, Moment::idle},
                      SignalCase{"USR1", SIGUSR1, Moment::idle},
                      SignalCase{"USR2", SIGUSR2, Moment::idle},
                      SignalCase{"ALRM", SIGALRM, Moment::idle},
                      SignalCase{"XCPU", SIGXCPU, Moment::idle},
                      SignalCase{"XFSZ", SIGXFSZ, Moment::idle},
                      SignalCase{"SEGV", SIGSEGV, Moment::idle},
                      SignalCase{"TERMWhileThinking", SIGTERM, Moment::thinking},
                      SignalCase{"USR1WhileThinking", SIGUSR1, Moment::thinking},
                      SignalCase{"ABRTWhileThinking", SIGABRT, Moment::thinking},
                      SignalCase{"XFSZWhileThinking", SIGXFSZ, Moment::thinking},
                      SignalCase{"INTAtAPrompt", SIGINT, Moment::prompting},
                      SignalCase{"ALRMAtAPrompt", SIGALRM, Moment::prompting},
                      SignalCase{"HUPAtAPrompt", SIGHUP, Moment::prompting}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Terminal, ACrashRestoresTheModes) {
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(KEY_PROBE));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("ready") != std::string::npos; }));
  pane.send({"Left", "k"});
  expect_modes_restored();
  EXPECT_EQ(exit_status(), 128 + SIGSEGV);
  EXPECT_EQ(pane.display("#{alternate_on}"), "0");
}

// The terminal goes (its tmux server is killed) while the hang-up signal is
// blocked: the game notices that its input has ended and ends within a
// second or so, idle or while the computer thinks.
class InputGone : public Terminal, public ::testing::WithParamInterface<Moment> {};

bool running(int pid) {
  const std::string state = read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t after_name = state.rfind(')');
  // A zombie has ended; only its parent has not yet noticed.
  return after_name != std::string::npos && state.substr(after_name + 2, 1) != "Z";
}

TEST_P(InputGone, EndsTheGame) {
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS,
                framed(std::string(HANG_UP_BLOCKED) + " " + QUILLMERE_PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  if (GetParam() == Moment::thinking) {
    pane.send({"1", "6", "Space"});
    ASSERT_TRUE(TmuxPane::wait_until(
        [&] { return pane.text().find("thinking at level 16") != std::string::npos; }));
  }
  const int game = pid();
  ASSERT_TRUE(running(game));
  pane.kill_server();
  EXPECT_TRUE(TmuxPane::wait_until([&] { return !running(game); }, std::chrono::seconds(2)));
  if (running(game)) kill(game, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Moments, InputGone, ::testing::Values(Moment::idle, Moment::thinking),
                         [](const auto& test) {
                           return test.param == Moment::idle ? "Idle" : "WhileThinking";
                         });

// A terminal that cannot place the cursor is refused before anything is
// written to it.
struct RefusedCase {
  const char* name;
  const char* environment;
  const char* message;
};

void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.environment; }

class Refused : public Terminal, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, WithOneLineAndStatusOne) {
  const std::string err = directory_ + "/err";
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS,
                framed(std::string(QUILLMERE_PROGRAM) + " 2>" + err,
                       std::string("env ") + GetParam().environment + " "));
  expect_modes_restored();
  EXPECT_EQ(exit_status(), 1);
  EXPECT_EQ(read_file(err), GetParam().message);
  EXPECT_EQ(pane.display("#{alternate_on}"), "0");
  EXPECT_TRUE(TmuxPane::wait_until([&] { return prompt_on_row(pane.picture(), 1); })) << pane.text();
  EXPECT_TRUE(blank_from(pane.picture(), 2)) << pane.text();
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Refused,
    ::testing::Values(
        RefusedCase{"Dumb", "TERM=dumb", "quillmere: the terminal 'dumb' cannot place the cursor\n"},
        RefusedCase{"Unset", "-u TERM",
                    "quillmere: TERM is not set; the game needs a terminal that can place the "
                    "cursor\n"},
        RefusedCase{"Unknown", "TERM=no-such-terminal",
                    "quillmere: the terminal 'no-such-terminal' has no description here\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// Every key the game uses, in tmux's name, with the code the game must get.
const std::vector<std::pair<const char*, int>> GAME_KEYS = {
    {"Enter", 13},   {"Space", 32},     {"7", 55},       {"C-a", 1},        {"C-b", 2},
    {"C-s", 19},     {"BSpace", 8},     {"Tab", 9},      {"F2", 15360},     {"F3", 15616},
    {"IC", 20992},   {"DC", 21248},     {"Home", 18176}, {"End", 20224},    {"PPage", 18688},
    {"NPage", 20736}, {"Up", 18432},    {"Down", 20480}, {"Left", 19200},   {"Right", 19712},
    {"C-Left", 29440}, {"C-Right", 29696}, {"C-PPage", 33792}, {"C-NPage", 30208},
};

// Not every machine has the descriptions of every terminal.
bool described(const char* terminal) {
  return std::system(("infocmp " + std::string(terminal) + " >/dev/null 2>&1").c_str()) == 0;
}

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
