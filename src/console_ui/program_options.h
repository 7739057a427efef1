// The options of a program's command line, one row each: its names, its line
// in the usage, and what it does. A program reads its arguments against its
// table and either ends (with the status an option gives, or 2 after naming
// an argument that no row knows) or goes on to its work.
#pragma once

#include <cstdio>
#include <optional>
#include <span>

namespace quillmere {

struct ProgramOption {
  const char* short_name;  // "-h", or nullptr
  const char* long_name;   // "--help"; an argument names the row when equal to either
  const char* meaning;     // its line in the usage
  // Does what the option asks: returns the status to end the program with,
  // or nothing to go on.
  std::optional<int> (*apply)();
  // For an option that a number may follow ("--resume 2"): the number's
  // name in the usage, and what the option does with it.
  const char* number_name = nullptr;
  std::optional<int> (*apply_number)(int number) = nullptr;
  // For an option that a value follows ("--join NAME", "--seats S,O,X"): the
  // value's name in the usage, and what the option does with it. The next
  // argument is its value unless it begins with '-'. Where apply is given
  // too, the value may be left out ("--host [NAME]").
  const char* value_name = nullptr;
  std::optional<int> (*apply_value)(const char* value) = nullptr;
};

struct ProgramOptions {
  const char* program;   // the name messages start with
  const char* synopsis;  // the usage's first line, after "usage: "
  std::span<const ProgramOption> options;
  void (*print_more)(std::FILE* out) = nullptr;  // further lines of the usage, if any
};

// Exit statuses: options that make no sense, and a run they ask for that
// cannot be done (no such kept game, a room refused).
inline constexpr int USAGE_STATUS = 2;
inline constexpr int REFUSED_STATUS = 1;

// The row that the argument names, or nullptr.
const ProgramOption* named_by(const ProgramOptions& table, const char* argument);

// The usage: the synopsis and a line for each option.
void print_usage(const ProgramOptions& table, std::FILE* out);

// Reads argv[1 .. argc): returns the exit status when the program is to end
// now, nothing when it goes on. An option without the value it needs ends it
// as an unknown argument does.
std::optional<int> apply_options(const ProgramOptions& table, int argc, char** argv);

}  // namespace quillmere
