// The programs' command lines, answered without a terminal: help, version,
// refused arguments, and --resume without a game to go on with.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "console_ui/command_table.h"
#include "terminal_fixture.h"

namespace quillmere {
namespace {

using testing::read_file;
using testing::Terminal;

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
    "  --resume           go on with the game kept in the session file\n"
    "  --opponent=strong  the computer seats play the strong player\n";
const std::string TOOL_USAGE =
    "usage: quillmere-tool <subcommand> [options] | quillmere-tool [option]\n"
    "  -h, --help         this text\n"
    "  -V, --version      the version\n"
    "  quillmere-tool perft [--position P] --depth D\n"
    "  quillmere-tool analyse [--position P] (--level L | --player P)\n"
    "  quillmere-tool selfplay [--position P] (--levels a,b,c | --player P) [--max-moves N]\n"
    "  quillmere-tool bench [--level L | --player P]\n"
    "  quillmere-tool keys FILE\n"
    "  quillmere-tool match --players A,B [--games N] [--seed S] [--jobs J] [--clock wall|processor] "
    "[--openings random|start]\n";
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
        ArgumentCase{"GameEmpty", GAME, "''", 2, "", unknown(GAME_USAGE, "")},
        ArgumentCase{"ToolShortHelp", TOOL, "-h", 0, TOOL_USAGE, ""},
        ArgumentCase{"ToolHelp", TOOL, "--help", 0, TOOL_USAGE, ""},
        ArgumentCase{"ToolShortVersion", TOOL, "-V", 0, TOOL_VERSION, ""},
        ArgumentCase{"ToolVersion", TOOL, "--version", 0, TOOL_VERSION, ""},
        ArgumentCase{"ToolBogus", TOOL, "--bogus", 2, "", unknown(TOOL_USAGE, "--bogus")},
        ArgumentCase{"SubcommandHelp", TOOL, "match --help", 0,
                     "usage: quillmere-tool match --players A,B [--games N] [--seed S] [--jobs J] "
                     "[--clock wall|processor] [--openings random|start]\n",
                     ""},
        ArgumentCase{"SubcommandShortHelp", TOOL, "keys -h", 0, "usage: quillmere-tool keys FILE\n", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Terminal, HelpTellsEveryKey) {
  ASSERT_EQ(std::system((GAME + " --help >" + directory_ + "/out").c_str()), 0);
  const std::string help = read_file(directory_ + "/out");
  for (const std::string& line : legend_lines())
    EXPECT_NE(help.find(line + "\n"), std::string::npos) << line;
}

// A session file that is damaged, foreign or newer is refused with one line
// and status 1, and kept as it is; without one there is nothing to resume.
TEST_F(Terminal, ResumeRefusesWhatIsNoSession) {
  const std::string damaged = "quillmere session 1\nstart s...o/....../......./......../x.......x/"
                              "......../......./....../o...s s\nline B2 E5\nmove 1\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "no game to resume"},
      {damaged, "damaged at line 3"},
      {"quillmere session 2\n", "written by a newer version of quillmere"},
      {"#!/bin/sh\n", "not a session file"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(reason);
    std::filesystem::create_directories(state_ + "/quillmere");
    std::remove(session_.c_str());
    if (!text.empty()) std::ofstream(session_) << text;
    const std::string out = directory_ + "/out", err = directory_ + "/err";
    const int status = std::system(("XDG_STATE_HOME=" + state_ + " " + QUILLMERE_PROGRAM + " --resume </dev/null" +
                                    " >" + out + " 2>" + err).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(read_file(err), "quillmere: " + session_ + ": " + reason + "\n");
    EXPECT_EQ(read_file(out), "");
    if (!text.empty()) {
      EXPECT_EQ(read_file(session_), text);
    }
  }
}

}  // namespace
}  // namespace quillmere
