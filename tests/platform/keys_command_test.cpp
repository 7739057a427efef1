// quillmere-tool keys as a command: its exit statuses, what goes to which
// stream, and that it prints exactly what the in-process runner gives.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "console_ui/program.h"
#include "platform/headless_host.h"
#include "support/scratch_directory.h"

namespace quillmere {
namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

class KeysCommand : public ::testing::Test {
 protected:

  std::string write(const std::string& name, const std::string& text) {
    const std::string path = scratch_.path(name);
    std::ofstream(path) << text;
    return path;
  }

  // Runs the tool with the arguments, standard input from the text.
  ToolRun run(const std::string& arguments, const std::string& input = "") {
    const std::string in = write("stdin", input);
    const std::string out = scratch_.path("stdout"), err = scratch_.path("stderr");
    const int status = std::system(("XDG_STATE_HOME=" + state_ + " " + QUILLMERE_TOOL + " keys " + arguments + " <" +
                                    in + " >" + out + " 2>" + err)
                                       .c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
  }

  static std::string read(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }

  testing::ScratchDirectory scratch_;
  const std::string state_ = scratch_.path("state");
};

TEST_F(KeysCommand, ABadScriptIsReportedOnStandardErrorWithStatusTwo) {
  for (const char* script : {"Enter\nBogus Esc", "\"open", "@poll", "code:70000"}) {
    const std::string path = write("bad", script);
    const ToolRun result = run(path);
    EXPECT_EQ(result.status, 2) << script;
    EXPECT_EQ(result.out, "") << script;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind("quillmere-tool: " + path + ": line ", 0), 0u) << result.err;
  }
}

TEST_F(KeysCommand, AMissingFileOrArgumentIsAUsageError) {
  for (const std::string& arguments : {scratch_.path("missing"), std::string(""), std::string("a b")}) {
    const ToolRun result = run(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_EQ(result.out, "") << arguments;
    EXPECT_NE(result.err, "") << arguments;
  }
}

// An endless input is cut off, not read until memory runs out.
TEST_F(KeysCommand, AScriptOverSixtyFourMebibytesIsRefused) {
  const ToolRun result = run("/dev/zero");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "quillmere-tool: /dev/zero: key script larger than 64 MiB\n");
}

// A script that ends while the save asks for the comment creates nothing.
TEST_F(KeysCommand, AScriptEndingAtTheCommentPromptCreatesNothing) {
  const std::string record = scratch_.path("game.rec");
  const ToolRun result = run(write("save", "Right Enter F2 \"" + record + "\" Enter \"comment\""));
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(std::ifstream(record).good());
}

// Only the terminal game keeps its games.
TEST_F(KeysCommand, KeepsNoGame) {
  EXPECT_EQ(run(write("game", "Right Enter Space Ctrl-B")).status, 0);
  EXPECT_FALSE(std::ifstream(state_ + "/quillmere").good());
}

// A save past the file-size limit fails as in the game, with FILE ERROR,
// instead of the signal ending the run.
TEST_F(KeysCommand, ASaveBeyondTheFileSizeLimitIsAFileError) {
  const std::string record = scratch_.path("game.rec");
  const std::string script = write("save", "Space Space Space F2 \"" + record +
                                               "\" Enter \"" + std::string(80, 'c') + "\" Enter");
  // The limit in 512-byte blocks: below the record of the whole game, and
  // the dumps go through a pipe, past it.
  std::FILE* tool =
      popen(("ulimit -f 1; " + std::string(QUILLMERE_TOOL) + " keys " + script + "; echo status $?").c_str(), "r");
  ASSERT_NE(tool, nullptr);
  std::string out;
  for (int c; (c = std::fgetc(tool)) != EOF;) out += static_cast<char>(c);
  pclose(tool);
  EXPECT_TRUE(out.ends_with("status 0\n")) << out.substr(out.size() > 200 ? out.size() - 200 : 0);
  EXPECT_NE(out.find("\n|FILE ERROR "), std::string::npos);
  EXPECT_FALSE(std::ifstream(record).good());
}

TEST_F(KeysCommand, PrintsWhatTheInProcessRunnerGives) {
  const std::string script = "Right Right Enter @screen Ctrl-Left Esc";
  const std::string expected = run_headless_text(script, run_game);
  ASSERT_EQ(expected.rfind("screen\n|", 0), 0u) << expected;
  const ToolRun from_file = run(write("game", script));
  EXPECT_EQ(from_file.status, 0);
  EXPECT_EQ(from_file.err, "");
  EXPECT_EQ(from_file.out, expected);
  const ToolRun from_stdin = run("-", script);
  EXPECT_EQ(from_stdin.status, 0);
  EXPECT_EQ(from_stdin.out, expected);
}

}  // namespace
}  // namespace quillmere
