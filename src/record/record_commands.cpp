#include "record/record_commands.h"

#include <cstdio>

#include "console_ui/command_table.h"
#include "console_ui/info_line.h"
#include "record/record_reader.h"
#include "record/record_writer.h"

namespace quillmere {

namespace {

const char* moves_word(int moves) { return moves == 1 ? "move" : "moves"; }

// What the command did goes to the information line: "saved 42 moves to
// PATH", "loaded 37 moves from PATH", "FILE ERROR: PATH: permission denied".
// A command given up at a prompt shows nothing.
void show(const FileOutcome& outcome) {
  char before[64], after[128] = "";
  switch (outcome.result) {
    case FileResult::SAVED:
      std::snprintf(before, sizeof before, "saved %d %s to ", outcome.moves, moves_word(outcome.moves));
      break;
    case FileResult::LOADED:
      std::snprintf(before, sizeof before, "loaded %d %s from ", outcome.moves, moves_word(outcome.moves));
      break;
    case FileResult::FAILED:
      std::snprintf(before, sizeof before, "FILE ERROR: ");
      std::snprintf(after, sizeof after, ": %s", outcome.reason);
      break;
    case FileResult::GIVEN_UP:
      return;
  }
  note_file_outcome(before, outcome.path, after);
}

void save_command() { show(save_game()); }
void load_command() { show(load_game()); }

}  // namespace

void install_record_commands() { connect_record_commands({save_command, load_command}); }

}  // namespace quillmere
