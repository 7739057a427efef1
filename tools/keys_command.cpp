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

constexpr const char* STANDARD_INPUT = "-";

bool read_whole(const char* path, std::string& text) {
  const bool from_stdin = std::strcmp(path, STANDARD_INPUT) == 0;
  std::FILE* file = from_stdin ? stdin : std::fopen(path, "rb");
  if (!file) return false;
  char chunk[4096];
  std::size_t count;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
  const bool ok = !std::ferror(file);
  if (!from_stdin) std::fclose(file);
  return ok;
}

}  // namespace

int keys_command(int argc, char** argv) {
  if (argc != 3) return usage_error("keys takes one key script FILE (- for standard input)");
  std::string text;
  if (!read_whole(argv[2], text)) return usage_error(std::string("cannot read ") + argv[2]);
  KeyScript script;
  std::string error;
  if (!parse_key_script(text, script, error)) return usage_error(std::string(argv[2]) + ": " + error);
  install_record_commands();
  return run_headless(script, run_game, stdout);
}

}  // namespace quillmere
