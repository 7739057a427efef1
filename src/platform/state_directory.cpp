#include "platform/state_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillmere {

namespace {

constexpr const char* PROGRAM_DIRECTORY = "quillmere";
constexpr mode_t DIRECTORY_MODE = 0700;

// Makes every missing directory of path, as mkdir -p.
bool make_directories(char* path) {
  for (char* slash = std::strchr(path + 1, '/');; slash = std::strchr(slash + 1, '/')) {
    if (slash) *slash = 0;
    const bool made = mkdir(path, DIRECTORY_MODE) == 0 || errno == EEXIST;
    if (slash) *slash = '/';
    if (!made) return false;
    if (!slash) return true;
  }
}

}  // namespace

bool state_file_path(const char* name, bool create, char* out, std::size_t size) {
  // A relative XDG_STATE_HOME is to be ignored, by the XDG rules.
  const char* state_home = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  int length;
  if (state_home && state_home[0] == '/')
    length = std::snprintf(out, size, "%s/%s", state_home, PROGRAM_DIRECTORY);
  else if (home && home[0] == '/')
    length = std::snprintf(out, size, "%s/.local/state/%s", home, PROGRAM_DIRECTORY);
  else
    return false;
  if (length < 0 || static_cast<std::size_t>(length) >= size) return false;
  if (create && !make_directories(out)) return false;
  const std::size_t used = static_cast<std::size_t>(length);
  length = std::snprintf(out + used, size - used, "/%s", name);
  return length > 0 && static_cast<std::size_t>(length) < size - used;
}

}  // namespace quillmere
