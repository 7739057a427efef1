/*
 * Looks up users and groups through the reentrant passwd and group calls, all sharing one helper
 * that sizes a buffer and grows it until the entry fits. A group may also be given as a plain
 * decimal number, and membership counts the effective group and the supplementary groups.
 */
#include "platform/user_names.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace quillmere {

namespace {

// The buffer of the reentrant lookups: their own hint, else a size that
// fits any entry the system's tools make, grown when it does not.
std::size_t lookup_buffer_size(int name) {
  const long hint = sysconf(name);
  return hint > 0 ? static_cast<std::size_t>(hint) : 4096;
}

template <typename Entry, typename Lookup>
bool look_up(int size_name, Entry& entry, std::vector<char>& buffer, Lookup lookup) {
  buffer.resize(lookup_buffer_size(size_name));
  for (;;) {
    Entry* found = nullptr;
    const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
    // The buffer doubles until it reaches 1 MiB: from a 4096 hint that is 4096, 8192, … 1048576.
    // An entry still too large is then reported as not found.
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // A zero return with a null result means the lookup worked but no such entry exists, so both
    // are needed.
    return error == 0 && found;
  }
}

}  // namespace

uid_t this_user() { return geteuid(); }

std::string login_name(uid_t uid) {
  passwd entry;
  std::vector<char> buffer;
  const bool found = look_up(_SC_GETPW_R_SIZE_MAX, entry, buffer, [uid](passwd* e, char* b, std::size_t n, passwd** f) {
    return getpwuid_r(uid, e, b, n, f);
  });
  // The name points into buffer, so it is copied into the returned string before buffer goes.
  return found ? entry.pw_name : "";
}

bool group_named(const char* text, gid_t& group) {
  struct group entry;
  std::vector<char> buffer;
  if (look_up(_SC_GETGR_R_SIZE_MAX, entry, buffer, [text](struct group* e, char* b, std::size_t n, struct group** f) {
        return getgrnam_r(text, e, b, n, f);
      })) {
    group = entry.gr_gid;
    return true;
  }
  // A number names the group of that number, known to the system or not.
  char* end = nullptr;
  errno = 0;
  const unsigned long number = std::strtoul(text, &end, 10);
  // strtoul would accept leading spaces or a sign, so the first character must be a digit;
  // trailing text, overflow and the largest gid_t value are refused.
  if (*text < '0' || *text > '9' || *end != 0 || errno != 0 || number >= static_cast<gid_t>(-1)) return false;
  group = static_cast<gid_t>(number);
  return true;
}

std::string group_name(gid_t group) {
  struct group entry;
  std::vector<char> buffer;
  const bool found = look_up(_SC_GETGR_R_SIZE_MAX, entry, buffer, [group](struct group* e, char* b, std::size_t n,
                                                                          struct group** f) {
    return getgrgid_r(group, e, b, n, f);
  });
  return found ? entry.gr_name : std::to_string(group);
}

bool in_group(gid_t group) {
  if (getegid() == group) return true;
  // The first call only counts the groups. The second may return fewer if the list changed, so the
  // loop goes by got, and a failing -1 skips it.
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  return false;
}

}  // namespace quillmere
