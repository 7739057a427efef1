#include "console_ui/program_options.h"

#include <cstdlib>
#include <cstring>

namespace quillmere {

namespace {

constexpr int NAMES_WIDTH = 18;
constexpr std::size_t LONGEST_NUMBER = 9;

// The argument after an option that takes a number, if it is one.
bool is_number(const char* argument) {
  const std::size_t length = std::strlen(argument);
  return length > 0 && length <= LONGEST_NUMBER && std::strspn(argument, "0123456789") == length;
}

bool takes_number(const ProgramOption& option, int argc, char** argv, int i) {
  return option.number_name != nullptr && i + 1 < argc && is_number(argv[i + 1]);
}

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
    std::snprintf(names, sizeof names, "%s%s%s%s%s%s%s%s", option.short_name ? option.short_name : "",
                  option.short_name ? ", " : "", option.long_name, option.number_name ? " [" : "",
                  option.number_name ? option.number_name : "", option.number_name ? "]" : "",
                  option.value_name ? " " : "", option.value_name ? option.value_name : "");
    std::fprintf(out, "  %-*s %s\n", NAMES_WIDTH, names, option.meaning);
  }
  if (table.print_more) table.print_more(out);
}

std::optional<int> apply_options(const ProgramOptions& table, int argc, char** argv) {
  // Every argument is checked before any option acts.
  for (int i = 1; i < argc; ++i) {
    const ProgramOption* option = named_by(table, argv[i]);
    if (option == nullptr) {
      std::fprintf(stderr, "%s: unknown argument '%s'\n", table.program, argv[i]);
      print_usage(table, stderr);
      return USAGE_STATUS;
    }
    if (option->value_name != nullptr && i + 1 == argc) {
      std::fprintf(stderr, "%s: %s needs %s\n", table.program, argv[i], option->value_name);
      print_usage(table, stderr);
      return USAGE_STATUS;
    }
    if (takes_number(*option, argc, argv, i) || option->value_name != nullptr) ++i;
  }
  for (int i = 1; i < argc; ++i) {
    const ProgramOption& option = *named_by(table, argv[i]);
    std::optional<int> status;
    if (option.value_name != nullptr)
      status = option.apply_value(argv[++i]);
    else if (takes_number(option, argc, argv, i))
      status = option.apply_number(std::atoi(argv[++i]));
    else
      status = option.apply();
    if (status) return status;
  }
  return std::nullopt;
}

}  // namespace quillmere
