#include "console_ui/key_manual.h"

#include <string_view>

#include "console_ui/command_table.h"

namespace quillmere {

namespace {

constexpr const char* OPENING =
    ".\\\" Made from the command table, src/console_ui/command_table.cpp.\n"
    ".SH KEYS\n"
    "A key that is not allowed at the moment beeps, and the information line says\n"
    "why in a few words, as in\n"
    ".B \"not your piece\"\n"
    "or\n"
    ".BR \"edit only before the first move\" ;\n"
    "it does nothing else.\n";

// Key names as roff writes them: a dash is a minus sign, not a hyphen.
std::string roff(std::string_view text) {
  std::string written;
  for (char c : text) {
    if (c == '-') written += '\\';
    written += c;
  }
  return written;
}

// "Home" in bold; "Up, PgUp" and "1 to 9" with the joining words in roman;
// "any key", which is no key of its own, in italics.
std::string entry_tag(const KeyCommand& command) {
  const std::string_view named = command.named;
  if (command.keys[0] == 0) return ".I " + std::string(named) + "\n";
  for (std::string_view joint : {", ", " to "}) {
    const std::size_t at = named.find(joint);
    if (at == std::string_view::npos) continue;
    return ".BR " + roff(named.substr(0, at)) + " \"" + std::string(joint) + "\" " +
           roff(named.substr(at + joint.size())) + "\n";
  }
  return ".B " + roff(named) + "\n";
}

}  // namespace

std::string manual_keys_section() {
  std::string section = OPENING;
  for (const KeyTopic& topic : key_topics()) {
    section += ".SS " + std::string(topic.title) + "\n";
    if (topic.introduction) section += std::string(topic.introduction) + "\n";
    for (const KeyCommand& command : topic.commands)
      section += ".TP\n" + entry_tag(command) + command.manual + "\n";
    if (topic.closing) section += ".PP\n" + std::string(topic.closing) + "\n";
  }
  return section;
}

}  // namespace quillmere
