/*
 * Parses the subcommands' "--name value" or "--name=value" options into a map and keeps only the
 * first error met. Every later accessor returns nullopt or false at once once error_ is set, so a
 * caller can chain several calls and report one message at the end. parse_integer and usage_error
 * are the free helpers the accessors and the commands share.
 */
#include "arguments.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/position_string.h"

namespace quillmere {

Arguments::Arguments(int argc, char** argv, int first, const std::vector<std::string>& allowed) {
  // The loop stops at the first error, so error_ names only the first bad word.
  for (int i = first; i < argc && error_.empty(); ++i) {
    std::string word = argv[i];
    if (word.rfind("--", 0) != 0) {
      error_ = "unexpected argument '" + word + "'";
      break;
    }
    std::string name = word.substr(2);
    std::string value;
    // Without '=', the next word is taken as the value whatever it is, so "--level --position"
    // gives level the value "--position".
    if (const auto equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      error_ = "option --" + name + " needs a value";
      break;
    }
    // emplace leaves the map unchanged for a name already present and returns false, which is how
    // a repeated option is caught.
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
      error_ = "unknown option --" + name;
    else if (!values_.emplace(name, value).second)
      error_ = "option --" + name + " given twice";
  }
}

std::optional<long> Arguments::integer(const std::string& name, long low, long high) {
  if (!error_.empty()) return std::nullopt;
  if (!has(name)) {
    error_ = "option --" + name + " is required";
    return std::nullopt;
  }
  const std::string& value = text(name);
  const auto number = parse_integer(value, low, high);
  if (!number)
    error_ = "option --" + name + " must be a number from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not '" + value + "'";
  return number;
}

std::optional<long> Arguments::integer_or(const std::string& name, long fallback, long low,
                                          long high) {
  // The fallback is given only while no error is recorded; after an error, the call reaches
  // integer, which returns nullopt.
  if (error_.empty() && !has(name)) return fallback;
  return integer(name, low, high);
}

std::optional<ComputerPlayer> Arguments::player(const std::string& name) {
  if (!error_.empty()) return std::nullopt;
  // text() uses values_.at, which throws std::out_of_range for a missing option, so callers check
  // has() first.
  const std::string& value = text(name);
  const auto named = parse_player(value);
  if (!named) error_ = "option --" + name + " must be " + PLAYER_FORMS + ", not '" + value + "'";
  return named;
}

bool Arguments::set_up_position() {
  if (!error_.empty()) return false;
  // The qualified name calls the free function, not this member of the same name.
  const std::string problem =
      quillmere::set_up_position(has("position") ? text("position") : std::string(START_POSITION));
  if (!problem.empty()) error_ = "bad position: " + problem;
  return problem.empty();
}

std::optional<long> parse_integer(const std::string& text, long low, long high) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text.c_str(), &end, 10);
  // The empty check is needed because strtol of "" gives 0 with end at the terminator; *end
  // rejects trailing text such as "12x", and errno catches values beyond long. With low 1 and high
  // 10, "7" gives 7 and "11" gives nullopt.
  if (text.empty() || *end != '\0' || errno != 0 || number < low || number > high)
    return std::nullopt;
  return number;
}

int usage_error(const std::string& message) {
  std::fprintf(stderr, "quillmere-tool: %s\n", message.c_str());
  return 2;
}

}  // namespace quillmere
