/*
 * Parses a command line against a table of options in two passes. The first pass checks that each
 * argument names a row and that any required value follows it. The second pass calls each row's
 * handler with its number, its value or nothing. Both passes agree on which following argument
 * belongs to an option, because takes_number and takes_value look only at argv. The usage lines
 * come from the same rows, with the argument in brackets when it may be left out.
 */
#include "console_ui/program_options.h"

#include <cstdlib>
#include <cstring>

namespace quillmere {

namespace {

constexpr int NAMES_WIDTH = 18;
// Nine digits keep atoi within int, since 999999999 is below 2147483647.
constexpr std::size_t LONGEST_NUMBER = 9;

// The argument after an option that takes a number, if it is one.
bool is_number(const char* argument) {
  const std::size_t length = std::strlen(argument);
  return length > 0 && length <= LONGEST_NUMBER && std::strspn(argument, "0123456789") == length;
}

bool takes_number(const ProgramOption& option, int argc, char** argv, int i) {
  return option.number_name != nullptr && i + 1 < argc && is_number(argv[i + 1]);
}

bool value_optional(const ProgramOption& option) { return option.apply != nullptr; }

bool takes_value(const ProgramOption& option, int argc, char** argv, int i) {
  // An argument that begins with '-' is read as the next option, not as this option's value.
  return option.value_name != nullptr && i + 1 < argc && argv[i + 1][0] != '-';
}

// "--resume [N]", "--host [NAME]", "--join NAME".
void write_names(const ProgramOption& option, char* names, std::size_t size) {
  const char* argument = option.number_name ? option.number_name : option.value_name;
  // A number is always optional, but a value is optional only when the row also has apply, so
  // "--join NAME" prints without brackets.
  const bool optional = option.number_name != nullptr || (option.value_name != nullptr && value_optional(option));
  std::snprintf(names, size, "%s%s%s%s%s%s", option.short_name ? option.short_name : "",
                option.short_name ? ", " : "", option.long_name,
                argument ? (optional ? " [" : " ") : "", argument ? argument : "",
                argument && optional ? "]" : "");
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
    // Twice the column width; snprintf cuts longer names, and names over 18 characters push the
    // meaning further right.
    char names[NAMES_WIDTH * 2];
    write_names(option, names, sizeof names);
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
    if (takes_number(*option, argc, argv, i) || takes_value(*option, argc, argv, i)) {
      ++i;
    } else if (option->value_name != nullptr && !value_optional(*option)) {
      std::fprintf(stderr, "%s: %s needs %s\n", table.program, option->long_name, option->value_name);
      print_usage(table, stderr);
      return USAGE_STATUS;
    }
  }
  for (int i = 1; i < argc; ++i) {
    // This cannot be null, because the first pass ended on any argument that no row names.
    const ProgramOption& option = *named_by(table, argv[i]);
    std::optional<int> status;
    if (takes_number(option, argc, argv, i))
      status = option.apply_number(std::atoi(argv[++i]));
    else if (takes_value(option, argc, argv, i))
      status = option.apply_value(argv[++i]);
    else
      status = option.apply();
    // The first option that returns a status ends the parse, and the options after it never act.
    if (status) return status;
  }
  return std::nullopt;
}

}  // namespace quillmere
