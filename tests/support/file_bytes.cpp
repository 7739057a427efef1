/*
 * Reads or writes a whole file in binary; a file that cannot be opened reads as empty, and writing
 * reports no failure.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <sstream>

namespace quillmere::testing {

std::string read_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void write_bytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quillmere::testing
