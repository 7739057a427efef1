// What the last save or load did, kept for whoever shows it to the player:
// the record commands note each outcome here, and the serial tells a new
// report from one already shown.
#pragma once

namespace quillmere {

enum class FileReportKind : unsigned char { none, saved, loaded, failed };

struct FileReport {
  FileReportKind kind;
  int moves;          // moves written or read
  char path[256];     // the path as the user typed it, cut to fit
  char reason[128];   // when failed: why, e.g. "permission denied"
  unsigned serial;    // counts up with every note
};

const FileReport& last_file_report();

// reason may be null for saved and loaded.
void note_file_report(FileReportKind kind, int moves, const char* path, const char* reason);

}  // namespace quillmere
