// The kept games of the real program in tmux panes: two games in two
// terminals each come back, whichever is left first; a start left at once
// keeps the games as they were; a new game by Ctrl-N keeps the one before; a move and a seat handed over survive a
// kill -9; --games and --resume say what they have; a full disk, a
// read-only, removed or foreign state directory and a missing home are
// told on the information line. The disks are small tmpfs mounts, made
// where the tests run as root.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console_ui/screen_layout.h"
#include "platform/console.h"
#include "support/scratch_directory.h"
#include "terminal_fixture.h"
#include "tmux_pane.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::TmuxPane;

// The first four moves of the computer's game at level 1, by the cursor:
// B2, B5, E2, then s's jump B2-B4.
const std::vector<std::string> FIRST_MOVE = {"Home", "Home", "Home", "Enter"};
const std::vector<std::string> NEXT_THREE_MOVES = {"Right", "Right", "Right", "Enter", "Left", "Left", "Left",
                                                   "End",   "End",   "End",   "Enter", "Up",   "Up",   "Up",
                                                   "Enter", "Right", "Right", "Enter"};

struct Outcome {
  int status;
  std::string out, err;
};

class KeptGamesInTerminals : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::tmux_available()) GTEST_SKIP() << "tmux is not installed";
  }

  // The program in a pane of its own, under a name for its files: its
  // process id, and its exit status once it has ended.
  std::string framed(const std::string& name, const std::string& arguments,
                     const std::string& environment = "") const {
    const std::string script = directory_ + "/" + name + ".sh";
    std::filesystem::remove(directory_ + "/" + name + ".status");  // of an earlier run under the name
    std::ofstream(script) << "export XDG_STATE_HOME=" << state_home_ << "\n"
                          << environment << "\n"
                          << "sh -c 'echo $$ > " << directory_ << "/" << name << ".pid; exec " << QUILLMERE_PROGRAM
                          << " " << arguments << "'\n"
                          << "echo $? > " << directory_ << "/" << name << ".status\n"
                          << "exec sleep 600\n";
    return "sh " + script;
  }
  bool ended(const std::string& name) const {
    return TmuxPane::wait_until([&] { return !read_bytes(directory_ + "/" + name + ".status").empty(); });
  }
  void kill_hard(const std::string& name) const {
    ASSERT_EQ(std::system(("kill -KILL $(cat " + directory_ + "/" + name + ".pid)").c_str()), 0);
    ASSERT_TRUE(ended(name));
  }

  // The program without a terminal, for its answers to --games and
  // --resume.
  Outcome answer(const std::string& arguments, const std::string& environment = "") const {
    const std::string out = directory_ + "/out", err = directory_ + "/err";
    const int status = std::system(("XDG_STATE_HOME=" + state_home_ + " " + environment + " " + QUILLMERE_PROGRAM +
                                    " " + arguments + " </dev/null >" + out + " 2>" + err)
                                       .c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_bytes(out), read_bytes(err)};
  }

  // The kept games' files, not the temporary ones of a write.
  std::vector<std::string> kept_files() const {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(state_, ignored))
      if (!entry.path().filename().string().starts_with(".")) names.insert(entry.path().filename().string());
    return {names.begin(), names.end()};
  }
  // The text of every kept game, one after another.
  std::string kept_texts() const {
    std::string texts;
    for (const std::string& name : kept_files()) texts += read_bytes(state_ + "/" + name);
    return texts;
  }
  bool kept(const std::string& part) const {
    return TmuxPane::wait_until([&] { return kept_texts().find(part) != std::string::npos; });
  }

  static bool shows(const TmuxPane& pane, int row, const std::string& part) {
    return TmuxPane::wait_until([&] {
      const testing::Picture picture = pane.picture();
      return static_cast<int>(picture.text.size()) >= row && picture.text[row - 1].find(part) != std::string::npos;
    });
  }
  static bool turn_is(const TmuxPane& pane, const std::string& header) { return shows(pane, TURN_ROW, header); }
  static bool told(const TmuxPane& pane, const std::string& part) { return shows(pane, INFO_ROW, part); }
  static std::string info(const TmuxPane& pane) { return pane.picture().text[INFO_ROW - 1]; }

  testing::ScratchDirectory scratch_;
  const std::string directory_ = scratch_.root();
  const std::string state_home_ = directory_ + "/state";
  const std::string state_ = state_home_ + "/quillmere";
};

// One game of four moves, another of one; a start left at once between
// them; then each left in turn, in either order. Each comes back, the one
// changed last with --resume, the other with --resume 2, and --games lists
// both, the one in play marked.
TEST_F(KeptGamesInTerminals, TwoGamesInTwoTerminalsBothComeBack) {
  for (const bool longer_left_first : {true, false}) {
    SCOPED_TRACE(longer_left_first ? "the longer game left first" : "the shorter game left first");
    std::filesystem::remove_all(state_home_);
    TmuxPane longer(SCREEN_COLUMNS, SCREEN_ROWS, framed("longer", ""));
    ASSERT_TRUE(turn_is(longer, "s   1"));
    longer.send(FIRST_MOVE);
    longer.send(NEXT_THREE_MOVES);
    ASSERT_TRUE(kept("\nmove 4\n")) << kept_texts();
    {
      TmuxPane plain(SCREEN_COLUMNS, SCREEN_ROWS, framed("plain", ""));
      ASSERT_TRUE(turn_is(plain, "s   1"));
      plain.send({"Right", "C-b", "Escape"});
      ASSERT_TRUE(ended("plain"));
    }
    EXPECT_EQ(kept_files().size(), 1u);
    TmuxPane shorter(SCREEN_COLUMNS, SCREEN_ROWS, framed("shorter", ""));
    ASSERT_TRUE(turn_is(shorter, "s   1"));
    shorter.send(FIRST_MOVE);
    ASSERT_TRUE(kept("\nmove 1\n")) << kept_texts();

    const Outcome listed = answer("--games");
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find("  1  "), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("   1 move   you,you,you      pieces s 3 o 2 x 2  in play\n"), std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("   4 moves  you,you,you      pieces s 4 o 2 x 3  in play\n"), std::string::npos)
        << listed.out;
    EXPECT_EQ(answer("--resume").err,
              "quillmere: no unfinished game to resume that no running game holds; quillmere --games lists them\n");

    TmuxPane& first = longer_left_first ? longer : shorter;
    TmuxPane& second = longer_left_first ? shorter : longer;
    first.send({"Escape"});
    ASSERT_TRUE(ended(longer_left_first ? "longer" : "shorter"));
    second.send({"Escape"});
    ASSERT_TRUE(ended(longer_left_first ? "shorter" : "longer"));

    // The one changed last is the shorter: leaving changes nothing.
    TmuxPane resumed(SCREEN_COLUMNS, SCREEN_ROWS, framed("resumed", "--resume"));
    EXPECT_TRUE(turn_is(resumed, "o   2")) << resumed.text();
    EXPECT_TRUE(told(resumed, "resumed the game of ")) << info(resumed);
    TmuxPane other(SCREEN_COLUMNS, SCREEN_ROWS, framed("other", "--resume 2"));
    EXPECT_TRUE(turn_is(other, "o   5")) << other.text();
    EXPECT_TRUE(told(other, ", 4 moves")) << info(other);
    other.send({"Escape"});
    resumed.send({"Escape"});
    ASSERT_TRUE(ended("other") && ended("resumed"));
    EXPECT_EQ(kept_files().size(), 2u);
  }
}

// Ctrl-N twice begins a new game in a file of its own; the game before stays
// kept as it stood.
TEST_F(KeptGamesInTerminals, ANewGameKeepsTheOneBefore) {
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed("both", ""));
  ASSERT_TRUE(turn_is(pane, "s   1"));
  pane.send(FIRST_MOVE);
  ASSERT_TRUE(turn_is(pane, "o   2"));
  pane.send({"C-n"});
  ASSERT_TRUE(told(pane, "Ctrl-N again for a new game")) << info(pane);
  pane.send({"C-n"});
  ASSERT_TRUE(turn_is(pane, "s   1"));
  pane.send({"Home", "Home", "Home", "Home", "Right", "Enter"});  // s clones A2
  ASSERT_TRUE(turn_is(pane, "o   2"));
  pane.send({"Escape"});
  ASSERT_TRUE(ended("both"));
  EXPECT_EQ(kept_files().size(), 2u);
  EXPECT_NE(kept_texts().find("\nline B2\nmove 1\n"), std::string::npos) << kept_texts();
  EXPECT_NE(kept_texts().find("\nline A2\nmove 1\n"), std::string::npos) << kept_texts();
}

// A move survives kill -9 the moment it shows; so do a seat of the strong
// player and a seat handed to it that has not moved yet, which come back
// as they were without --opponent=strong.
TEST_F(KeptGamesInTerminals, AMoveAndTheSeatsSurviveAKill) {
  {
    TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed("first", "--opponent=strong"));
    ASSERT_TRUE(turn_is(pane, "s   1"));
    pane.send(FIRST_MOVE);
    ASSERT_TRUE(turn_is(pane, "o   2"));
    kill_hard("first");
  }
  EXPECT_NE(kept_texts().find("\nline B2\nmove 1\n"), std::string::npos) << kept_texts();
  {
    TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed("second", "--resume --opponent=strong"));
    ASSERT_TRUE(turn_is(pane, "o   2"));
    pane.send({"3", "Space"});  // o's seat to the strong player at 0.5 s a move
    ASSERT_TRUE(turn_is(pane, "x   3"));
    pane.send({"1", "6", "Space"});  // x's to it at 30 s, which is killed thinking
    ASSERT_TRUE(told(pane, "x strong 16")) << info(pane);
    kill_hard("second");
  }
  EXPECT_NE(kept_texts().find("\nmove 2\nseats you strong:3 strong:16\n"), std::string::npos) << kept_texts();
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed("third", "--resume"));
  // While x thinks, the seats may take their short form.
  EXPECT_TRUE(told(pane, "s you, o strong 3, x strong 16; Space")) << info(pane);
  pane.send({"Left"});  // stops x's thinking: the seat is a person's
  EXPECT_TRUE(told(pane, "x you")) << info(pane);
  pane.send({"Escape"});
  ASSERT_TRUE(ended("third"));
  EXPECT_NE(kept_texts().find("\nseats you strong:3 you\n"), std::string::npos) << kept_texts();
}

// --resume and --games without a game to go on with: one line and status 1
// for --resume, and the files as they were.
TEST_F(KeptGamesInTerminals, ResumeSaysWhyNot) {
  const std::string game =
      "quillmere session 2\nstart s...o/....../......./......../x.......x/......../......./....../o...s s\n";
  struct Case {
    const char* name;
    std::string text;  // of the one kept game; none when empty
    std::string arguments, said;
  };
  const Case cases[] = {
      {"none", "", "--resume", "no game to resume"},
      {"none as the second", "", "--resume 2", "no game to resume"},
      {"damaged", game + "line B2 E5\nmove 1\n", "--resume", "no unfinished game to resume that no running game holds; quillmere --games lists them"},
      {"damaged, by number", game + "line B2 E5\nmove 1\n", "--resume 1", "game 1 (game-1): damaged at line 3"},
      {"newer", "quillmere session 4\n", "--resume 1", "game 1 (game-1): written by a newer version of quillmere"},
      {"foreign", "#!/bin/sh\n", "--resume 1", "game 1 (game-1): not a kept game"},
      {"beyond", game + "line\nmove 0\nseats you you you\n", "--resume 2", "no kept game 2; quillmere --games lists them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(state_home_);
    if (!c.text.empty()) {
      std::filesystem::create_directories(state_);
      std::ofstream(state_ + "/game-1") << c.text;
    }
    const Outcome resumed = answer(c.arguments);
    EXPECT_EQ(resumed.status, 1);
    EXPECT_EQ(resumed.out, "");
    EXPECT_EQ(resumed.err, "quillmere: " + c.said + "\n");
    if (!c.text.empty()) {
      EXPECT_EQ(read_bytes(state_ + "/game-1"), c.text);
    }
  }
  const Outcome listed = answer("--games");
  EXPECT_EQ(listed.status, 0);
  EXPECT_TRUE(listed.out.starts_with("  1  ") && listed.out.ends_with("    0 moves  you,you,you      pieces s 2 o 2 x 2\n")) << listed.out;
  std::filesystem::remove_all(state_home_);
  EXPECT_EQ(answer("--games").out, "no kept games\n");
}

// A small disk of its own, mounted for the test where it runs as root.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& where) : where_(where) {
    std::filesystem::create_directories(where);
    mounted_ = geteuid() == 0 && mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(where_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  // Fills the disk up to its last byte.
  void fill() const {
    std::ofstream filler(where_ + "/filler");
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  void empty() const { std::filesystem::remove(where_ + "/filler"); }
  bool read_only() const { return mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

 private:
  std::string where_;
  bool mounted_ = false;
};

// A full disk: the move that cannot be kept is told with the system's
// reason, and keeping again once there is room; a game killed while the
// disk is full comes back as last kept, and --resume says how far.
TEST_F(KeptGamesInTerminals, AFullDiskIsToldAndResumeSaysWhatItHas) {
  const SmallDisk disk(state_home_);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (not root)";
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed("full", ""));
  ASSERT_TRUE(turn_is(pane, "s   1"));
  pane.send(FIRST_MOVE);
  ASSERT_TRUE(kept("\nmove 1\n"));
  disk.fill();
  pane.send({"Right", "Right", "Right", "Enter"});
  EXPECT_TRUE(told(pane, "game not kept: no space left on device")) << info(pane);
  disk.empty();
  pane.send({"Left", "Left", "Left", "End", "End", "End", "Enter"});
  EXPECT_TRUE(told(pane, "game kept again")) << info(pane);
  ASSERT_TRUE(kept("\nmove 3\n"));
  disk.fill();
  pane.send({"Up", "Up", "Up", "Enter", "Right", "Right", "Enter"});
  ASSERT_TRUE(turn_is(pane, "o   5"));
  kill_hard("full");
  disk.empty();
  TmuxPane resumed(SCREEN_COLUMNS, SCREEN_ROWS, framed("resumed", "--resume"));
  EXPECT_TRUE(told(resumed, ", 3 moves")) << info(resumed);
  EXPECT_TRUE(turn_is(resumed, "s   4"));
}

// A read-only disk, a directory removed while the game goes on, no home:
// each is told on the information line as the first move is made.
TEST_F(KeptGamesInTerminals, EachFailureIsToldOnTheInformationLine) {
  struct Case {
    const char* name;
    std::string environment;
    std::string told;
  };
  const Case cases[] = {
      {"read-only", "", "game not kept: read-only file system"},
      {"removed", "", "game kept: "},
      {"no home", "unset HOME XDG_STATE_HOME", "game not kept: no home directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(state_home_);
    const SmallDisk disk(state_home_);
    const std::string name = c.name;
    if (name == "read-only") {
      if (!disk.mounted()) continue;
      std::filesystem::create_directories(state_);
      ASSERT_TRUE(disk.read_only());
    }
    TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed("failing", "", c.environment));
    ASSERT_TRUE(turn_is(pane, "s   1"));
    if (name == "removed") {
      pane.send(FIRST_MOVE);
      ASSERT_TRUE(kept("\nmove 1\n"));
      std::filesystem::remove_all(state_);
      pane.send({"Right", "Right", "Right", "Enter"});
      EXPECT_TRUE(told(pane, " made again")) << info(pane);
      EXPECT_TRUE(kept("\nmove 2\n"));
    } else {
      pane.send(FIRST_MOVE);
    }
    EXPECT_TRUE(told(pane, c.told)) << info(pane);
    pane.send({"Escape"});
    ASSERT_TRUE(ended("failing"));
  }
  EXPECT_EQ(answer("--resume", "HOME= XDG_STATE_HOME=").err, "quillmere: no home directory\n");
}

// As root with another user's state directory (sudo -E, su -p), holding
// links at kept games' names to a file outside: nothing is written, and
// the directory is refused with a line.
TEST_F(KeptGamesInTerminals, AnotherUsersDirectoryWithLinksIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the directory to another user";
  const std::string victim = directory_ + "/victim";
  std::ofstream(victim) << "precious\n";
  std::filesystem::create_directories(state_);
  for (const char* name : {"session", "game-1"})
    ASSERT_EQ(symlink(victim.c_str(), (state_ + "/" + name).c_str()), 0);
  constexpr uid_t NOBODY = 65534;
  ASSERT_EQ(chown(state_.c_str(), NOBODY, NOBODY), 0);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed("root", ""));
  ASSERT_TRUE(turn_is(pane, "s   1"));
  pane.send(FIRST_MOVE);
  EXPECT_TRUE(told(pane, ": not a directory of your own")) << info(pane);
  pane.send({"Escape"});
  ASSERT_TRUE(ended("root"));
  EXPECT_EQ(read_bytes(victim), "precious\n");
  EXPECT_EQ(answer("--resume").err, "quillmere: " + state_ + ": not a directory of your own\n");
  EXPECT_EQ(answer("--games").status, 1);
}

}  // namespace
}  // namespace quillmere
