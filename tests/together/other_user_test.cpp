// Another user at the door of a room, as the system's own runuser makes
// one (so only when the tests run as root): kept out of a private room by
// the place's mode, refused by the room itself when the place is opened to
// all, and let in to a room shared with a group they are in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "link_peers.h"
#include "together/room.h"

namespace quillmere {
namespace {

class OtherUser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run a probe as nobody";
  }
  void open_room(std::optional<gid_t> group) {
    RoomOptions options;
    options.name = "game";
    options.group = group;
    std::string error;
    ASSERT_TRUE(room.open(options, error)) << error;
    room.set_game(wire::Game{0, "s...o/....../......./......../x.......x/......../......./....../o...s", 0, 0, {}});
  }
  // What the probe prints when runuser runs it with the arguments, while
  // the room is served.
  std::string probe(const std::vector<std::string>& runuser_arguments, const std::string& path, int count) {
    int output[2];
    if (pipe(output) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      std::vector<std::string> words = {"runuser"};
      words.insert(words.end(), runuser_arguments.begin(), runuser_arguments.end());
      words.insert(words.end(), {"--", LINK_PROBE, path, std::to_string(count), "watch"});
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execvp("runuser", argv.data());
      _exit(127);
    }
    close(output[1]);
    int status = 0;
    testing::pump_until([this] { room.serve(5); }, [&] { return waitpid(child, &status, WNOHANG) == child; });
    std::string printed;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, got);
    close(output[0]);
    return printed;
  }

  testing::OwnPlaces places;
  Room room;
};

TEST_F(OtherUser, IsKeptOutOfAPrivateRoomByItsPlace) {
  open_room(std::nullopt);
  EXPECT_EQ(probe({"-u", "nobody"}, places.room_path("game"), 3), "connect: Permission denied\n");
}

TEST_F(OtherUser, IsRefusedByTheRoomWhenThePlaceIsOpenedToAll) {
  open_room(std::nullopt);
  // As if the user had opened it all: only the peer's credentials are left.
  chmod(places.runtime().c_str(), 0755);
  chmod((places.runtime() + "/quillmere").c_str(), 0755);
  chmod(places.room_path("game").c_str(), 0666);
  EXPECT_EQ(probe({"-u", "nobody"}, places.room_path("game"), 3), "bye user nobody may not join this game\n");
}

TEST_F(OtherUser, ComesIntoARoomSharedWithTheirGroupAndNoOtherDoes) {
  open_room(gid_t{0});
  const std::string path = places.temporary() + "/quillmere-0-g0/game";
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0660u);
  EXPECT_EQ(probe({"-u", "nobody"}, path, 3), "connect: Permission denied\n");
  EXPECT_EQ(probe({"-u", "nobody", "-g", "root"}, path, 2), "quillmere protocol 1\nwelcome watcher\n");
}

}  // namespace
}  // namespace quillmere
