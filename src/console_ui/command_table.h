// Every key that the game answers, in one table: where it is handled, what
// the command loop does with it, and the words that tell it. The turn input
// hands the loop exactly the keys that the table gives the loop, the loop
// carries out what the table says, and the key legend below the game, the
// --help text and the KEYS section of the manual page are made from it.
//
// The table is grouped by topic, as the legend and the manual show it; a
// topic's commands are the manual's entries, and its legend lines the
// legend's.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/key_codes.h"

namespace quillmere {

enum class Handled : std::uint8_t {
  BY_TURN,            // the turn input acts on it; Enter may then hand a ready move to the loop
  BY_LOOP,            // the turn input hands it to the loop at once, in every state
  BY_LOOP_AT_MOVE_0,  // handed to the loop before the first move, refused after it
  AT_ONCE,            // carried out by the turn input, whose turn goes on with its chosen piece
};

// Whose keyboard may use a key when the game is played together from
// several terminals: any; any, but only on a turn that it plays (a move, a
// hint); or the hosting program's alone for the keys that change the whole
// game or a seat.
enum class Together : std::uint8_t {
  ANY_TERMINAL,
  OWN_TURN,
  HOST_ONLY,
};

inline constexpr int MOST_KEYS_OF_A_COMMAND = 9;

struct KeyCommand {
  // The key codes, 0 after the last; none for "any key".
  KeyCode keys[MOST_KEYS_OF_A_COMMAND];
  // The keys as the manual names them: "Home", "Up, PgUp", "1 to 9", "any key".
  const char* named;
  Handled handled;
  // What the loop, or for AT_ONCE the turn input, does with the key; nullptr
  // for nothing (Esc ends the loop).
  void (*carry_out)();
  // The manual's text for the entry, roff.
  const char* manual;
  Together together = Together::ANY_TERMINAL;
};

struct KeyTopic {
  const char* heading;                  // the legend's, on its first line
  std::span<const char* const> legend;  // its legend lines, after the heading's column
  const char* title;                    // the manual's subsection
  const char* introduction;             // manual text before the entries, or nullptr
  std::span<const KeyCommand> commands;
  const char* closing;  // manual text after the entries, or nullptr
};

std::span<const KeyTopic> key_topics();

// The command of a key code; nullptr for a key that the game does not answer.
const KeyCommand* find_command(KeyCode key);

// The legend: headings and lines of the topics, each line within 80 columns.
std::span<const std::string> legend_lines();

// The record commands build on the game console, so the console cannot name
// them: the F2 and F3 rows reach them through these, connected by whoever
// puts the game together (record/record_commands.h). Until then the two keys
// do nothing.
struct RecordCommands {
  void (*save)();
  void (*load)();
};
void connect_record_commands(const RecordCommands& commands);

}  // namespace quillmere
