/*
 * Finds, creates and checks the directories that hold rooms. RoomPlace::open makes or opens a path
 * without following symlinks. It keeps the descriptor only if the directory belongs to the
 * expected owner with exactly the expected mode and group, and local_sockets then works through
 * that descriptor. open_own_room_place picks this user's private or group-shared place.
 * reachable_room_places gathers every existing place this user may enter, including other users'
 * shared places, named by uid and gid, in the temporary directory.
 */
#include "platform/room_places.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/user_names.h"

namespace quillmere {

namespace {

constexpr const char* RUNTIME_PLACE = "quillmere";
constexpr const char* TEMPORARY_PREFIX = "quillmere-";
constexpr const char* DEFAULT_TEMPORARY = "/tmp";
constexpr mode_t PRIVATE_MODE = 0700;
constexpr mode_t SHARED_MODE = 0750;
constexpr mode_t PERMISSION_BITS = 07777;
constexpr std::size_t LONGEST_ROOM_NAME = 32;

std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & PERMISSION_BITS));
  return text;
}

// An environment variable that names an absolute path, or nullptr.
const char* absolute_path_in(const char* variable) {
  const char* value = std::getenv(variable);
  // Only an absolute value counts; a relative or empty one falls back to the default, so a place
  // never depends on the current directory.
  return value && value[0] == '/' ? value : nullptr;
}

std::string temporary_directory() {
  const char* temporary = absolute_path_in("TMPDIR");
  return temporary ? temporary : DEFAULT_TEMPORARY;
}

std::string private_temporary_place(uid_t user) {
  return temporary_directory() + '/' + TEMPORARY_PREFIX + std::to_string(user);
}

std::string shared_place_name(uid_t user, gid_t group) {
  return TEMPORARY_PREFIX + std::to_string(user) + "-g" + std::to_string(group);
}

// The user and group of a shared place's name, "quillmere-UID-gGID".
bool read_shared_place_name(const char* name, uid_t& user, gid_t& group) {
  unsigned long u, g;
  int used = 0;
  // %n records how far the pattern matched, so any text after the gid makes the name fail.
  if (std::sscanf(name, "quillmere-%lu-g%lu%n", &u, &g, &used) != 2 || name[used] != 0) return false;
  // Rebuilding the name and comparing it refuses forms that sscanf accepts but shared_place_name
  // never makes, such as quillmere-01-g5.
  if (shared_place_name(static_cast<uid_t>(u), static_cast<gid_t>(g)) != name) return false;  // no zeros in front
  user = static_cast<uid_t>(u);
  group = static_cast<gid_t>(g);
  return true;
}

}  // namespace

RoomPlace::~RoomPlace() {
  if (descriptor_ >= 0) close(descriptor_);
}

// The moved-from place is left with descriptor -1, so its destructor closes nothing.
RoomPlace::RoomPlace(RoomPlace&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      owner_(other.owner_),
      group_(other.group_) {}

RoomPlace& RoomPlace::operator=(RoomPlace&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    owner_ = other.owner_;
    group_ = other.group_;
  }
  return *this;
}

bool RoomPlace::open(const std::string& path, uid_t owner, std::optional<gid_t> group, bool create,
                     std::string& error) {
  const mode_t mode = group ? SHARED_MODE : PRIVATE_MODE;
  // A mkdir that fails with EEXIST is accepted; the existing directory is then checked like any
  // other.
  const bool made = create && mkdir(path.c_str(), mode) == 0;
  if (create && !made && errno != EEXIST) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // O_NOFOLLOW makes a symlink at the path fail with ELOOP, which is reported as not a directory,
  // so a link at that name is never followed.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    error = path + ": " + (errno == ELOOP || errno == ENOTDIR ? "not a directory" : std::strerror(errno));
    return false;
  }
  struct stat status;
  bool fits = fstat(descriptor, &status) == 0;
  // A directory made just now takes its mode and group here, since the
  // umask may have taken bits from the mode and it starts with our group.
  if (fits && made && status.st_uid == owner) {
    fits = (!group || fchown(descriptor, static_cast<uid_t>(-1), *group) == 0) && fchmod(descriptor, mode) == 0 &&
           fstat(descriptor, &status) == 0;
  }
  std::string wrong;
  if (!fits)
    wrong = std::strerror(errno);
  else if (!S_ISDIR(status.st_mode))
    wrong = "not a directory";
  else if (status.st_uid != owner)
    wrong = "belongs to " + (login_name(status.st_uid).empty() ? "user " + std::to_string(status.st_uid)
                                                              : login_name(status.st_uid));
  else if ((status.st_mode & PERMISSION_BITS) != mode)
    wrong = "mode " + octal(status.st_mode) + ", not " + octal(mode);
  else if (group && status.st_gid != *group)
    wrong = "group " + group_name(status.st_gid) + ", not " + group_name(*group);
  if (!wrong.empty()) {
    close(descriptor);
    error = path + ": " + wrong;
    return false;
  }
  // A failed open leaves an earlier open place as it was; only a success replaces it.
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = descriptor;
  path_ = path;
  owner_ = owner;
  group_ = group;
  return true;
}

std::vector<std::string> RoomPlace::socket_names() const {
  std::vector<std::string> names;
  // A fresh descriptor for '.' is opened because closedir closes the one fdopendir takes, while
  // the place's own descriptor must stay open.
  const int listing = descriptor_ >= 0 ? ::openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (listing < 0) return names;
  DIR* directory = fdopendir(listing);
  if (!directory) {
    close(listing);
    return names;
  }
  while (const dirent* entry = readdir(directory)) {
    struct stat status;
    if (!is_room_name(entry->d_name)) continue;
    if (fstatat(descriptor_, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Only sockets of the place's owner are listed, the same test that connect_to_room makes.
    if (S_ISSOCK(status.st_mode) && status.st_uid == owner_) names.emplace_back(entry->d_name);
  }
  closedir(directory);
  // Sorted, because readdir gives entries in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

bool open_own_room_place(std::optional<gid_t> group, RoomPlace& place, std::string& error) {
  const uid_t user = geteuid();
  // A shared place for a group the user is not in is refused before anything is made.
  if (group && !in_group(*group)) {
    error = "not a member of the group " + group_name(*group);
    return false;
  }
  if (group) return place.open(temporary_directory() + '/' + shared_place_name(user, *group), user, group, true, error);
  const char* runtime = absolute_path_in("XDG_RUNTIME_DIR");
  const std::string path = runtime ? std::string(runtime) + '/' + RUNTIME_PLACE : private_temporary_place(user);
  return place.open(path, user, std::nullopt, true, error);
}

std::vector<RoomPlace> reachable_room_places() {
  const uid_t user = geteuid();
  std::vector<RoomPlace> places;
  std::string ignored;
  const auto add = [&](const std::string& path, uid_t owner, std::optional<gid_t> group) {
    RoomPlace place;
    // Places that are missing or fail the checks are left out without an error; create is false,
    // so nothing is made here.
    if (place.open(path, owner, group, false, ignored)) places.push_back(std::move(place));
  };
  if (const char* runtime = absolute_path_in("XDG_RUNTIME_DIR")) add(std::string(runtime) + '/' + RUNTIME_PLACE, user, {});
  add(private_temporary_place(user), user, {});

  const std::string temporary = temporary_directory();
  DIR* directory = opendir(temporary.c_str());
  if (!directory) return places;
  while (const dirent* entry = readdir(directory)) {
    uid_t owner;
    gid_t group;
    // Another user's shared place is opened only for a member of its group, and is checked against
    // the owner and group that its name gives.
    if (read_shared_place_name(entry->d_name, owner, group) && (owner == user || in_group(group)))
      add(temporary + '/' + entry->d_name, owner, group);
  }
  closedir(directory);
  return places;
}

bool is_room_name(std::string_view name) {
  // Allows up to 32 letters, digits, '.', '_' and '-', not starting with '.', so no room name is a
  // path, '.', '..' or a hidden file.
  if (name.empty() || name.size() > LONGEST_ROOM_NAME || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

}  // namespace quillmere
