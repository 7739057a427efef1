// The places of rooms: made with their mode and group whatever the umask,
// and refused, with what is wrong, wherever someone else could have put a
// socket or a link of their own.
#include "platform/room_places.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "link_peers.h"
#include "platform/user_names.h"

namespace quillmere {
namespace {

// Returns the permission and special bits, or 0 when stat fails, so a missing path fails the mode
// check instead of passing it.
mode_t mode_of(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Umask 077 would strip every group bit, so the 0750 checked for the shared place shows the mode
// is set explicitly and not left to the umask. The old mask is restored right after both opens.
TEST(RoomPlaces, AreMadeWithTheirModeAndGroupWhateverTheUmask) {
  testing::OwnPlaces places;
  const mode_t old_mask = umask(077);
  RoomPlace own, shared;
  std::string error;
  EXPECT_TRUE(open_own_room_place(std::nullopt, own, error)) << error;
  EXPECT_TRUE(open_own_room_place(getegid(), shared, error)) << error;
  umask(old_mask);
  // A private place sits in the runtime directory as "quillmere".
  EXPECT_EQ(own.path(), places.runtime() + "/quillmere");
  EXPECT_EQ(mode_of(own.path()), 0700u);
  EXPECT_EQ(mode_of(shared.path()), 0750u);

  // Without a runtime directory, a private place goes to the temporary one.
  unsetenv("XDG_RUNTIME_DIR");
  RoomPlace temporary;
  EXPECT_TRUE(open_own_room_place(std::nullopt, temporary, error)) << error;
  // The temporary place carries the user's number, so two users sharing the temporary directory do
  // not collide.
  EXPECT_EQ(temporary.path(), places.temporary() + "/quillmere-" + std::to_string(this_user()));
}

// One way the place can be spoiled before opening: the change made to the path, the error expected
// after "PATH: ", and whether root is needed to make the change.
struct Tampering {
  const char* name;
  std::function<void(const std::string& path)> tamper;
  std::string wrong;  // after "PATH: "
  bool needs_root;
};

const Tampering TAMPERINGS[] = {
    {"opened to others", [](const std::string& path) { EXPECT_EQ(chmod(path.c_str(), 0755), 0); },
     "mode 0755, not 0700", false},
    {"a link to a directory",
     [](const std::string& path) {
       // The real directory is kept under another name and a symlink takes its place. The expected
       // refusal shows the link is not followed.
       EXPECT_EQ(rename(path.c_str(), (path + ".real").c_str()), 0);
       EXPECT_EQ(symlink((path + ".real").c_str(), path.c_str()), 0);
     },
     "not a directory", false},
    {"a file",
     [](const std::string& path) {
       EXPECT_EQ(rmdir(path.c_str()), 0);
       EXPECT_EQ(close(creat(path.c_str(), 0600)), 0);
     },
     "not a directory", false},
    {"another user's", [](const std::string& path) { EXPECT_EQ(chown(path.c_str(), 65534, static_cast<gid_t>(-1)), 0); },
     "belongs to nobody", true},
};

// Lets gtest show each parameter by its name in test output.
void PrintTo(const Tampering& tampering, std::ostream* out) { *out << tampering.name; }

class TamperedPlace : public ::testing::TestWithParam<Tampering> {};

TEST_P(TamperedPlace, IsRefusedWithWhatIsWrong) {
  if (GetParam().needs_root && geteuid() != 0) GTEST_SKIP() << "needs root, to give the place away";
  testing::OwnPlaces places;
  const std::string path = places.runtime() + "/quillmere";
  // Each tampering starts from a correct private place, mode 0700, made directly.
  mkdir(path.c_str(), 0700);
  GetParam().tamper(path);
  RoomPlace place;
  std::string error;
  EXPECT_FALSE(open_own_room_place(std::nullopt, place, error));
  EXPECT_EQ(error, path + ": " + GetParam().wrong);
  // After a refusal, no place may be listed as reachable.
  EXPECT_TRUE(reachable_room_places().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, TamperedPlace, ::testing::ValuesIn(TAMPERINGS));

TEST(RoomPlaces, ASharedPlaceOfAnotherGroupAndAGroupNotOursAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the place to another group";
  testing::OwnPlaces places;
  RoomPlace place;
  std::string error;
  // As root, a shared place for group 0 is made and then given to group 65534. Reopening it must
  // name both the group found and the group asked for.
  ASSERT_TRUE(open_own_room_place(gid_t{0}, place, error)) << error;
  ASSERT_EQ(chown(place.path().c_str(), static_cast<uid_t>(-1), 65534), 0);
  RoomPlace again;
  EXPECT_FALSE(open_own_room_place(gid_t{0}, again, error));
  EXPECT_EQ(error, place.path() + ": group " + group_name(65534) + ", not " + group_name(0));
}

TEST(RoomPlaces, AGroupTheHostIsNoMemberOfIsRefused) {
  testing::OwnPlaces places;
  gid_t stranger = 65534;
  // The check is only meaningful when this user is not in the stranger group.
  if (in_group(stranger)) GTEST_SKIP() << "this user is in every group tried";
  RoomPlace place;
  std::string error;
  EXPECT_FALSE(open_own_room_place(stranger, place, error));
  EXPECT_EQ(error, "not a member of the group " + group_name(stranger));
}

}  // namespace
}  // namespace quillmere
