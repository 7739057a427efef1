#include "record/record_commands.h"

#include <cstdio>

#include "console_ui/command_table.h"
#include "console_ui/info_line.h"
#include "record/file_report.h"
#include "record/record_reader.h"
#include "record/record_writer.h"

namespace quillmere {

namespace {

unsigned shown_serial;

const char* moves_word(int moves) { return moves == 1 ? "move" : "moves"; }

// What the command did goes to the information line: "saved 42 moves to
// PATH", "loaded 37 moves from PATH", "FILE ERROR: PATH: permission denied".
// A command given up at a prompt notes nothing and shows nothing.
void show_file_report() {
  const FileReport& report = last_file_report();
  if (report.serial == shown_serial) return;
  shown_serial = report.serial;
  char before[64], after[sizeof report.reason + 2] = "";
  switch (report.kind) {
    case FileReportKind::saved:
      std::snprintf(before, sizeof before, "saved %d %s to ", report.moves, moves_word(report.moves));
      break;
    case FileReportKind::loaded:
      std::snprintf(before, sizeof before, "loaded %d %s from ", report.moves,
                    moves_word(report.moves));
      break;
    case FileReportKind::failed:
      std::snprintf(before, sizeof before, "FILE ERROR: ");
      std::snprintf(after, sizeof after, ": %s", report.reason);
      break;
    case FileReportKind::none:
      return;
  }
  note_path_outcome(before, report.path, after);
}

void save_command() {
  save_game();
  show_file_report();
}

void load_command() {
  load_game();
  show_file_report();
}

}  // namespace

void install_record_commands() { connect_record_commands({save_command, load_command}); }

}  // namespace quillmere
