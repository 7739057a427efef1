/*
 * mkdtemp creates a fresh directory from the pattern, aborting the run if it cannot; the
 * destructor removes it and all inside, ignoring errors.
 */
#include "support/scratch_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace quillmere::testing {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  root_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace quillmere::testing
