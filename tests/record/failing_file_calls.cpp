/*
 * Puts counting wrappers in place of the file_calls table, so that chosen calls fail with a set
 * errno while a FailingFileCalls object lives. The constructor saves the current table, the fault
 * and the tmpfile switch in file-scope variables that each wrapper reads; the destructor puts the
 * saved table back. Calls that do not fail go on to the saved ones.
 */
#include "failing_file_calls.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <set>

#include "platform/files.h"

namespace quillmere::testing {

namespace {

FileCalls real_calls;
FileFault fault;
bool unnamed_files;
int calls_made[static_cast<int>(FileCall::RENAME) + 1];

// True when this call is the one to fail; errno is then set.
bool fails(FileCall call) {
  const int made = ++calls_made[static_cast<int>(call)];
  // Counts run from 1 per kind; with nth 2 and times 3, calls 2, 3 and 4 fail and call 5 goes
  // through.
  if (call != fault.call || made < fault.nth || made >= fault.nth + fault.times) return false;
  errno = fault.error;
  return true;
}

int failing_open(int directory, const char* name, int flags, mode_t mode) {
  // O_TMPFILE holds O_DIRECTORY's bit, so the whole mask is compared to leave plain directory
  // opens alone; this refusal is not counted as an OPEN.
  if ((flags & O_TMPFILE) == O_TMPFILE && !unnamed_files) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return fails(FileCall::OPEN) ? -1 : real_calls.open(directory, name, flags, mode);
}
ssize_t failing_read(int descriptor, void* buffer, size_t count) {
  return fails(FileCall::READ) ? -1 : real_calls.read(descriptor, buffer, count);
}
ssize_t failing_write(int descriptor, const void* buffer, size_t count) {
  return fails(FileCall::WRITE) ? -1 : real_calls.write(descriptor, buffer, count);
}
int failing_fsync(int descriptor) { return fails(FileCall::FSYNC) ? -1 : real_calls.fsync(descriptor); }
// A close that fails has closed the descriptor all the same.
int failing_close(int descriptor) {
  // The real close runs first, so the descriptor is released even when the call is made to fail.
  const int result = real_calls.close(descriptor);
  return fails(FileCall::CLOSE) ? -1 : result;
}
int failing_link(const char* path, int directory, const char* name) {
  return fails(FileCall::LINK) ? -1 : real_calls.link(path, directory, name);
}
int failing_rename(int directory, const char* from, const char* to) {
  return fails(FileCall::RENAME) ? -1 : real_calls.rename(directory, from, to);
}

}  // namespace

FailingFileCalls::FailingFileCalls(FileFault injected, bool unnamed) {
  real_calls = file_calls;
  fault = injected;
  unnamed_files = unnamed;
  // Counts restart, so nth counts from this object's construction.
  for (int& count : calls_made) count = 0;
  file_calls = {failing_open, failing_read, failing_write, failing_fsync, failing_close, failing_link, failing_rename};
}

FailingFileCalls::~FailingFileCalls() { file_calls = real_calls; }

std::string directory_listing(const std::string& directory) {
  // The set gives a sorted listing whatever order readdir yields.
  std::set<std::string> names;
  if (DIR* entries = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(entries)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(entries);
  }
  std::string listing;
  for (const std::string& name : names) listing += (listing.empty() ? "" : " ") + name;
  return listing;
}

}  // namespace quillmere::testing
