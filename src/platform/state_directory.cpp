/*
 * Finds the program's state directory from XDG_STATE_HOME or HOME, makes it first when asked, then
 * opens its last name without following a link and checks the open directory's owner and write
 * bits. Each failure passes through refused, which closes any descriptor and records the problem
 * with its errno. The path stays set for messages. The rest names new files of this process, turns
 * file times into local text and puts a problem into words.
 */
#include "platform/state_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/files.h"

namespace quillmere {

namespace {

constexpr const char* PROGRAM_DIRECTORY = "quillmere";
constexpr mode_t DIRECTORY_MODE = 0700;
constexpr mode_t WRITABLE_BY_OTHERS = S_IWGRP | S_IWOTH;

// Makes every missing directory of path, as mkdir -p.
bool make_directories(std::string path) {
  // The search starts past the leading '/' so no empty prefix is made; each prefix up to a slash
  // is made, then the whole path, as "/a/b" gives "/a" and then "/a/b".
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string directory = path.substr(0, slash);
    // An existing name is accepted whatever it is; the open below refuses one that is not a
    // directory.
    if (mkdir(directory.c_str(), DIRECTORY_MODE) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// Taken by value so the path found so far is kept in the result for the message.
StateDirectory refused(StateDirectory directory, StateProblem problem, int error = 0) {
  if (directory.descriptor >= 0) close(directory.descriptor);
  directory.descriptor = -1;
  directory.problem = problem;
  directory.error = error;
  return directory;
}

}  // namespace

StateDirectory open_state_directory(bool create) {
  StateDirectory directory;
  // A relative XDG_STATE_HOME is to be ignored, by the XDG rules.
  const char* state_home = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state_home && state_home[0] == '/')
    directory.path = std::string(state_home) + "/" + PROGRAM_DIRECTORY;
  else if (home && home[0] == '/')
    directory.path = std::string(home) + "/.local/state/" + PROGRAM_DIRECTORY;
  else
    return refused(directory, StateProblem::NO_HOME);
  // errno is still mkdir's here, since make_directories returns right after the call that failed.
  if (create && !make_directories(directory.path)) return refused(directory, StateProblem::SYSTEM, errno);
  // The last name is the program's own and must not be a link; the names
  // above it are the user's to place where they like.
  directory.descriptor = open(directory.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory.descriptor < 0) {
    // Without create, or when the directory was removed between mkdir and open.
    if (errno == ENOENT) return refused(directory, StateProblem::MISSING, errno);
    // O_NOFOLLOW gives ELOOP for a link and O_DIRECTORY gives ENOTDIR for anything else.
    if (errno == ELOOP || errno == ENOTDIR) return refused(directory, StateProblem::NOT_OWN);
    return refused(directory, StateProblem::SYSTEM, errno);
  }
  struct stat status;
  // The checks use fstat on the descriptor kept, so they hold for the very directory later used.
  if (fstat(directory.descriptor, &status) != 0) return refused(directory, StateProblem::SYSTEM, errno);
  if (status.st_uid != geteuid()) return refused(directory, StateProblem::NOT_OWN);
  // Read bits for others are allowed; only group or world write bits refuse it.
  if (status.st_mode & WRITABLE_BY_OTHERS) return refused(directory, StateProblem::OPEN_TO_OTHERS);
  directory.problem = StateProblem::NONE;
  return directory;
}

void close_state_directory(StateDirectory& directory) {
  if (directory.descriptor >= 0) close(directory.descriptor);
  directory.descriptor = -1;
}

bool state_directory_removed(const StateDirectory& directory) {
  struct stat status;
  // A directory removed while open keeps its descriptor but has a link count of zero.
  return directory.descriptor >= 0 && fstat(directory.descriptor, &status) == 0 && status.st_nlink == 0;
}

std::string new_state_file_name(const char* prefix) {
  const std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char name[64];
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The process id keeps apart the names of two processes that start in the same second.
  std::snprintf(name, sizeof name, "%s-%s-%ld", prefix, stamp, static_cast<long>(getpid()));
  return name;
}

std::string local_time_text(std::int64_t ns) {
  constexpr std::int64_t NS_PER_S = 1000000000;
  // Nanoseconds are cut to whole seconds; only minutes are shown anyway.
  const std::time_t seconds = static_cast<std::time_t>(ns / NS_PER_S);
  std::tm local;
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string state_problem_words(const StateDirectory& directory) {
  switch (directory.problem) {
    case StateProblem::NONE:
      return "";
    case StateProblem::NO_HOME:
      return "no home directory";
    case StateProblem::NOT_OWN:
      return "not a directory of your own";
    case StateProblem::OPEN_TO_OTHERS:
      return "writable by others";
    case StateProblem::MISSING:
    // MISSING stores ENOENT, so both fall through to the system's text for the stored error.
    case StateProblem::SYSTEM:
      break;
  }
  return error_text(directory.error);
}

std::string state_problem_text(const StateDirectory& directory) {
  const std::string words = state_problem_words(directory);
  // Without a home the path is empty and the words stand alone.
  return directory.path.empty() ? words : directory.path + ": " + words;
}

}  // namespace quillmere
