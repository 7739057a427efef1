/*
 * Runs the game program without a screen from a script of keys. The script comes from a file or
 * from standard input and is read whole under a size cap, then parsed. The record commands are
 * then installed, and run_headless drives run_game with the script, writing to standard output;
 * its status becomes the exit status.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "console_ui/program.h"
#include "platform/headless_host.h"
#include "platform/key_script.h"
#include "record/record_commands.h"

namespace quillmere {

namespace {

// Given in place of FILE, this reads standard input, which read_whole then leaves open.
constexpr const char* STANDARD_INPUT = "-";

// Far more than any session of keys; a device such as /dev/zero would
// otherwise be read until memory ran out.
constexpr std::size_t LARGEST_SCRIPT = std::size_t{64} << 20;

enum class ReadResult { READ, FAILED, TOO_LARGE };

ReadResult read_whole(const char* path, std::string& text) {
  const bool from_stdin = std::strcmp(path, STANDARD_INPUT) == 0;
  std::FILE* file = from_stdin ? stdin : std::fopen(path, "rb");
  if (!file) return ReadResult::FAILED;
  char chunk[4096];
  std::size_t count;
  // The cap is checked before each read, so reading stops at most one chunk past 67,108,864 bytes.
  // A file of exactly that size is read to its end and is READ; one byte more gives TOO_LARGE.
  while (text.size() <= LARGEST_SCRIPT && (count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    text.append(chunk, count);
  // A read error takes precedence over the size check.
  const bool ok = !std::ferror(file);
  if (!from_stdin) std::fclose(file);
  if (!ok) return ReadResult::FAILED;
  return text.size() > LARGEST_SCRIPT ? ReadResult::TOO_LARGE : ReadResult::READ;
}

}  // namespace

int keys_command(int argc, char** argv) {
  if (argc != 3) return usage_error("keys takes one key script FILE (- for standard input)");
  std::string text;
  switch (read_whole(argv[2], text)) {
    case ReadResult::FAILED: return usage_error(std::string("cannot read ") + argv[2]);
    case ReadResult::TOO_LARGE: return usage_error(std::string(argv[2]) + ": key script larger than 64 MiB");
    case ReadResult::READ: break;
  }
  KeyScript script;
  std::string error;
  // On failure parse_key_script leaves its message in error, which is shown after the file name.
  if (!parse_key_script(text, script, error)) return usage_error(std::string(argv[2]) + ": " + error);
  install_record_commands();
  return run_headless(script, run_game, stdout);
}

}  // namespace quillmere
