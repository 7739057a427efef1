#include "record/record_reader.h"

#include "platform/files.h"
#include "record/line_prompt.h"
#include "record/record_file.h"
#include "record/record_scanner.h"

namespace quillmere {

namespace {
constexpr const char* PATH_QUESTION = "  Enter the pathname from where to load the game";
}  // namespace

void load_game() {
  // A file that does not open leaves the game as it was: nothing is taken
  // back before the open succeeds.
  const int handle = open_asked_path(PATH_QUESTION, file_open_read);
  if (handle < 0) return;
  start_record_replay();
  // A read error ends the replay like the end of the file; the moves
  // accepted so far stay.
  while (file_read(handle, text_buffer, 1) > 0) scan_record_byte(text_buffer[0]);
  file_close(handle);
}

}  // namespace quillmere
