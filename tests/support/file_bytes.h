// A file's bytes read or written whole, for tests that compare what the
// game wrote, or plant what it should read.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::testing {

// Empty when the file cannot be read.
std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, std::string_view bytes);

}  // namespace quillmere::testing
