/*
 * One report lives in a file-scope global that each note overwrites. The reference
 * last_file_report gives therefore sees later notes.
 */
#include "record/file_report.h"

#include <cstdio>

namespace quillmere {

namespace {
FileReport report;
}  // namespace

const FileReport& last_file_report() { return report; }

void note_file_report(FileReportKind kind, int moves, const char* path, const char* reason) {
  report.kind = kind;
  report.moves = moves;
  // Overlong text is cut to fit, and null becomes empty.
  std::snprintf(report.path, sizeof report.path, "%s", path ? path : "");
  std::snprintf(report.reason, sizeof report.reason, "%s", reason ? reason : "");
  ++report.serial;
}

}  // namespace quillmere
