// Failures put under the file operations: while an object of this lives,
// the nth call of one kind of system call (and as many after it as asked)
// fails with the given error, and
// unnamed temporary files can be made to look unsupported, as on a
// filesystem without them. Also what a directory holds, to find strays.
#pragma once

#include <string>

namespace quillmere::testing {

enum class FileCall { NONE, OPEN, READ, WRITE, FSYNC, CLOSE, LINK, RENAME };

struct FileFault {
  FileCall call;
  int nth;  // counted from 1 among the calls of that kind
  int error;
  int times = 1;  // how many calls fail from the nth on
};

class FailingFileCalls {
 public:
  explicit FailingFileCalls(FileFault fault, bool unnamed_files = true);
  ~FailingFileCalls();
  FailingFileCalls(const FailingFileCalls&) = delete;
  FailingFileCalls& operator=(const FailingFileCalls&) = delete;
};

// The names in directory, sorted, "." and ".." left out, as "a b c".
std::string directory_listing(const std::string& directory);

}  // namespace quillmere::testing
