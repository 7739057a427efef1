// The programs' command lines, answered without a terminal: help, version
// and refused arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "console_ui/command_table.h"
#include "terminal_fixture.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::Terminal;

// The programs' arguments need no terminal.
struct ArgumentCase {
  const char* name;
  // Both strings are pasted unquoted into a shell command, so "''" passes a single empty argument,
  // and a path containing blanks would be split.
  std::string program, arguments;
  // The expected exit status: 0 for help and version, 2 for refused arguments, and 1 for failures
  // found after the arguments are accepted, such as a bad room name or a missing game.
  int status;
  std::string out_starts;  // what standard output begins with; empty: nothing at all
  std::string err;         // all of standard error
};

// Prints the arguments, so a failing case shows its command line.
void PrintTo(const ArgumentCase& row, std::ostream* out) { *out << row.arguments; }

// These macros are supplied by the build and are used as paths to the two programs.
const std::string GAME = QUILLMERE_PROGRAM;
const std::string TOOL = QUILLMERE_TOOL;
// Must match the game's text byte for byte: it is compared whole at the end of each refusal
// message, and as the prefix of the help text.
const std::string GAME_USAGE =
    "usage: quillmere [option]\n"
    "  -h, --help         what the game is, and its keys\n"
    "  -V, --version      the version\n"
    "  --seats S,O,X      seats of s, o, x: you, a level or strong:LEVEL\n"
    "  --games            list the kept games, the last played first\n"
    "  --resume [N]       go on with the last game left unfinished, or the Nth\n"
    "  --opponent=strong  Space gives a seat to the strong player\n"
    "  --host [NAME]      open the game to other terminals, named NAME or the login\n"
    "  --join NAME        play a seat of the game that another terminal hosts\n"
    "  --watch NAME       watch the game that another terminal hosts\n"
    "  --seat S           the seat to host or join: s, o or x\n"
    "  --group GROUP      let the members of GROUP join the hosted game too\n"
    "  --rooms            list the games open to this user\n";
// Must likewise match the tool's own text exactly, including the wrapped match line, which the two
// literals join into a single line.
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
// Only this prefix of the help is checked: the usage text, a blank line, then the opening of the
// description; HelpTellsEveryKey checks the keys.
const std::string HELP_START = GAME_USAGE + "\nQuillmere is a board game for three players";
const std::string GAME_VERSION = std::string("quillmere ") + QUILLMERE_VERSION + "\n";
const std::string TOOL_VERSION = std::string("quillmere-tool ") + QUILLMERE_VERSION + "\n";

// Takes the program's name from the usage text, reading from after "usage: " (7 characters) up to
// the next blank: "quillmere" from GAME_USAGE and "quillmere-tool" from TOOL_USAGE. The refusal
// line is then followed by the whole usage text.
std::string unknown(const std::string& usage, const std::string& argument) {
  const std::string program = usage.substr(7, usage.find(' ', 7) - 7);
  return program + ": unknown argument '" + argument + "'\n" + usage;
}

// Echoes the seats exactly as given, and always names the game, since only the game takes --seats.
std::string bad_seats(const std::string& seats) {
  return "quillmere: bad seats '" + seats +
         "': three, for s, o and x, each you, a level from 1 to 16\n"
         "but 10, or strong: with such a level, as in --seats you,6,strong:3\n" +
         GAME_USAGE;
}

// A single line with no usage after it, unlike the messages from unknown and bad_seats.
const std::string JOINED_IS_HOSTS =
    "quillmere: a joined game is its host's: --resume, --opponent and --seats go with --host\n";

// The Terminal fixture supplies directory_, where each case's output files are written.
class Arguments : public Terminal, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(Arguments, AreAnsweredWithoutATerminal) {
  const ArgumentCase& row = GetParam();
  const std::string out = directory_ + "/out", err = directory_ + "/err";
  // Standard input comes from /dev/null, so none of these runs has a terminal to read keys from;
  // both output files are overwritten on each case.
  const int status = std::system(
      (row.program + " " + row.arguments + " </dev/null >" + out + " 2>" + err).c_str());
  // A run ended by a signal fails here, before its status is compared.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), row.status);
  const std::string printed = read_bytes(out);
  EXPECT_TRUE(printed.starts_with(row.out_starts)) << printed;
  // Every string starts with the empty string, so an empty out_starts instead requires that
  // nothing at all was printed.
  if (row.out_starts.empty()) {
    EXPECT_EQ(printed, "");
  }
  EXPECT_EQ(read_bytes(err), row.err);
}

// "--resume first" shows that a word which is not a number is not taken as N, and is refused as an
// unknown argument. The seat cases accept levels 1 to 16 except 10. Exit status 1 marks the cases
// that pass the argument checks and fail later, on the room's name or on a missing game.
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
        // Seats are read as a kept game reads them, and refused before the
        // terminal is taken over; no key gives level 10, and neither does this.
        ArgumentCase{"SeatsTwo", GAME, "--seats you,6", 2, "", bad_seats("you,6")},
        ArgumentCase{"SeatsFour", GAME, "--seats you,6,6,6", 2, "", bad_seats("you,6,6,6")},
        ArgumentCase{"SeatsLevelTen", GAME, "--seats you,10,6", 2, "", bad_seats("you,10,6")},
        ArgumentCase{"SeatsStrongTen", GAME, "--seats strong:10,you,you", 2, "", bad_seats("strong:10,you,you")},
        ArgumentCase{"SeatsTooHigh", GAME, "--seats you,17,you", 2, "", bad_seats("you,17,you")},
        ArgumentCase{"SeatsEmptySeat", GAME, "--seats you,,6", 2, "", bad_seats("you,,6")},
        ArgumentCase{"SeatsNone", GAME, "--seats", 2, "", "quillmere: --seats needs S,O,X\n" + GAME_USAGE},
        ArgumentCase{"SeatsAndMore", GAME, "--seats you,6,6 --bogus", 2, "", unknown(GAME_USAGE, "--bogus")},
        // Playing together: what does not go together is refused before
        // anything is opened, and a game that is not there is named.
        ArgumentCase{"JoinWhat", GAME, "--join", 2, "", "quillmere: --join needs NAME\n" + GAME_USAGE},
        ArgumentCase{"JoinWhatElse", GAME, "--join --seat o", 2, "", "quillmere: --join needs NAME\n" + GAME_USAGE},
        ArgumentCase{"SeatOfNoPlayer", GAME, "--join table --seat q", 2, "", "quillmere: --seat takes s, o or x\n"},
        ArgumentCase{"SeatAlone", GAME, "--seat o", 2, "", "quillmere: --seat goes with --host or --join\n"},
        ArgumentCase{"SeatToWatch", GAME, "--watch table --seat o", 2, "",
                     "quillmere: --seat goes with --host or --join\n"},
        ArgumentCase{"GroupAlone", GAME, "--join table --group root", 2, "", "quillmere: --group goes with --host\n"},
        ArgumentCase{"GroupUnknown", GAME, "--host --group no-such-group", 2, "",
                     "quillmere: no group no-such-group\n"},
        ArgumentCase{"HostAndJoin", GAME, "--host --join table", 2, "",
                     "quillmere: --host, --join and --watch go one at a time\n"},
        ArgumentCase{"JoinAndResume", GAME, "--join table --resume", 2, "", JOINED_IS_HOSTS},
        ArgumentCase{"JoinAndSeats", GAME, "--join table --seats you,6,6", 2, "", JOINED_IS_HOSTS},
        ArgumentCase{"WatchAndSeats", GAME, "--watch table --seats you,6,6", 2, "", JOINED_IS_HOSTS},
        // A host chooses the seats: past the refusals, to the room's name.
        ArgumentCase{"HostSeatsBadName", GAME, "--host .hidden --seats you,6,6", 1, "",
                     "quillmere: a game's name is 1 to 32 letters, digits, '.', '_' or '-', not starting with '.'\n"},
        ArgumentCase{"JoinNoGame", GAME, "--join no-such-game", 1, "", "quillmere: no open game named no-such-game\n"},
        ArgumentCase{"HostBadName", GAME, "--host .hidden", 1, "",
                     "quillmere: a game's name is 1 to 32 letters, digits, '.', '_' or '-', not starting with '.'\n"},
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
  // std::system returns the wait status, which is 0 only when the game exited normally with status
  // 0.
  ASSERT_EQ(std::system((GAME + " --help >" + directory_ + "/out").c_str()), 0);
  const std::string help = read_bytes(directory_ + "/out");
  // Each legend line must appear as a whole line followed by a newline, not merely as a fragment
  // of a longer line.
  for (const std::string& line : legend_lines())
    EXPECT_NE(help.find(line + "\n"), std::string::npos) << line;
}

}  // namespace
}  // namespace quillmere
