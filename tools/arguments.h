// Command line options of the tool's subcommands: "--name value" pairs from
// a fixed set of names, checked and converted with one-line messages.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "computer/player.h"

namespace quillmere {

class Arguments {
 public:
  // Reads argv[first..argc) against the allowed option names (without "--").
  // On a bad or repeated option, error() tells what is wrong.
  Arguments(int argc, char** argv, int first, const std::vector<std::string>& allowed);

  const std::string& error() const { return error_; }
  bool has(const std::string& name) const { return values_.count(name) != 0; }
  const std::string& text(const std::string& name) const { return values_.at(name); }

  // The option as an integer in [low, high]; records an error and gives
  // nullopt when it is missing, not a number or out of range.
  std::optional<long> integer(const std::string& name, long low, long high);
  // The same for an option that may be left out: fallback when it is.
  std::optional<long> integer_or(const std::string& name, long fallback, long low, long high);

  // The computer player that the option names; records an error and gives
  // nullopt when it names none.
  std::optional<ComputerPlayer> player(const std::string& name);

  // Sets up the position of --position, or the start position; records an
  // error for a malformed string.
  bool set_up_position();

 private:
  std::map<std::string, std::string> values_;
  std::string error_;
};

// A whole decimal number in [low, high], or nullopt.
std::optional<long> parse_integer(const std::string& text, long low, long high);

// Prints "quillmere-tool: <message>" on standard error; returns exit status 2.
int usage_error(const std::string& message);

}  // namespace quillmere
