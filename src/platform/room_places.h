// The directories where the games that users open to others (rooms) have
// their sockets. A user's private rooms are in $XDG_RUNTIME_DIR/quillmere
// (an absolute path), else in TMP/quillmere-UID, TMP being $TMPDIR (an
// absolute path) or /tmp; either is made 0700. Rooms shared with a group
// are in TMP/quillmere-UID-gGID, made 0750 and given to that group, so that
// its members can find and reach them and no one else can.
//
// A place is trusted only when it was opened without following a link and
// found a directory of the right owner, group and mode, with nothing in it
// that others may change; everything in it is then reached through the open
// directory, never by its path again, so that nothing swapped in on the way
// after the check is followed.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class RoomPlace {
 public:
  RoomPlace() = default;
  ~RoomPlace();
  RoomPlace(RoomPlace&& other) noexcept;
  RoomPlace& operator=(RoomPlace&& other) noexcept;

  bool is_open() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  const std::string& path() const { return path_; }
  uid_t owner() const { return owner_; }
  // The group a shared place is given to; none for a private one.
  std::optional<gid_t> group() const { return group_; }

  // Opens the directory at path, checks it as a place of owner's (shared
  // with group when given) and keeps it open. With create, a missing
  // directory is made first, and one made so is given its mode and group.
  // False, saying why, when it is no such place.
  bool open(const std::string& path, uid_t owner, std::optional<gid_t> group, bool create, std::string& error);

  // The names of the sockets in it that its owner made.
  std::vector<std::string> socket_names() const;

 private:
  int descriptor_ = -1;
  std::string path_;
  uid_t owner_ = 0;
  std::optional<gid_t> group_;
};

// The place for this user's rooms, private or shared with group, made where
// it is missing. False, saying why, when it cannot be had.
bool open_own_room_place(std::optional<gid_t> group, RoomPlace& place, std::string& error);

// Every place whose rooms this user may join or list: their own private
// places (both, where there are two), their own shared ones and those of
// other users shared with a group of theirs. A place that fails its checks
// is left out.
std::vector<RoomPlace> reachable_room_places();

// Whether a room may have this name: 1 .. 32 letters, digits, '.', '_' and
// '-', not starting with '.'.
bool is_room_name(std::string_view name);

}  // namespace quillmere
