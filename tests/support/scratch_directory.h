// A fresh directory of its own for each test that needs files, under the
// system's temporary directory ($TMPDIR, or /tmp), removed with all in it
// when the object goes. Tests running in parallel never share a file.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::testing {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& root() const { return root_; }
  std::string path(std::string_view name) const { return root_ + "/" + std::string(name); }

 private:
  std::string root_;
};

}  // namespace quillmere::testing
