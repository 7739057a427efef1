#include "console_ui/program_options.h"

#include <cstring>

namespace quillmere {

namespace {

constexpr int NAMES_WIDTH = 18;

}  // namespace

const ProgramOption* named_by(const ProgramOptions& table, const char* argument) {
  for (const ProgramOption& option : table.options)
    if ((option.short_name && std::strcmp(argument, option.short_name) == 0) ||
        std::strcmp(argument, option.long_name) == 0)
      return &option;
  return nullptr;
}

void print_usage(const ProgramOptions& table, std::FILE* out) {
  std::fprintf(out, "usage: %s\n", table.synopsis);
  for (const ProgramOption& option : table.options) {
    char names[NAMES_WIDTH * 2];
    std::snprintf(names, sizeof names, "%s%s%s", option.short_name ? option.short_name : "",
                  option.short_name ? ", " : "", option.long_name);
    std::fprintf(out, "  %-*s %s\n", NAMES_WIDTH, names, option.meaning);
  }
  if (table.print_more) table.print_more(out);
}

std::optional<int> apply_options(const ProgramOptions& table, int argc, char** argv) {
  // Every argument is checked before any option acts.
  for (int i = 1; i < argc; ++i) {
    if (named_by(table, argv[i]) == nullptr) {
      std::fprintf(stderr, "%s: unknown argument '%s'\n", table.program, argv[i]);
      print_usage(table, stderr);
      return USAGE_STATUS;
    }
  }
  for (int i = 1; i < argc; ++i)
    if (const std::optional<int> status = named_by(table, argv[i])->apply()) return status;
  return std::nullopt;
}

}  // namespace quillmere
