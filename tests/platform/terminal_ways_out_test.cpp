// However the game ends (Esc, a signal, a crash, the terminal gone, a
// terminal it cannot use), the terminal's modes come back exactly, no
// alternate screen is left on, the legend goes and the shell goes on below
// the board.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal_fixture.h"

namespace quillmere {
namespace {

using testing::blank_from;
using testing::Moment;
using testing::prompt_on_row;
using testing::read_bytes;
using testing::Terminal;
using testing::TmuxPane;

TEST_F(Terminal, WithoutATerminalTheGameSaysSoAndEnds) {
  const std::string out = directory_ + "/out", err = directory_ + "/err";
  const int status = std::system(
      (std::string(QUILLMERE_PROGRAM) + " </dev/null >" + out + " 2>" + err).c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(read_bytes(out), "");
  EXPECT_EQ(read_bytes(err), "quillmere: standard input and output must be a terminal\n");

  // Input from a terminal, output to a file.
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS,
                framed(std::string(QUILLMERE_PROGRAM) + " >" + out + " 2>" + err));
  expect_modes_restored();
  EXPECT_EQ(read_bytes(out), "");
  EXPECT_EQ(read_bytes(err), "quillmere: standard input and output must be a terminal\n");
}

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
  const std::string state = read_bytes("/proc/" + std::to_string(pid) + "/stat");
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
  EXPECT_EQ(read_bytes(err), GetParam().message);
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

}  // namespace
}  // namespace quillmere
