#include "record/record_reader.h"

#include "platform/console.h"
#include "platform/files.h"
#include "record/file_error.h"
#include "record/line_prompt.h"
#include "record/record_scanner.h"

namespace quillmere {

namespace {
constexpr const char* PATH_QUESTION = "  Enter the pathname from where to load the game";
}  // namespace

void load_game() {
  text_length = 0;
  set_text_colour(LIGHT_GREY);
  if (prompt_line(PATH_QUESTION) == KEY_ESC) return;
  text_buffer[text_length] = 0;
  const int handle = file_open_read(reinterpret_cast<const char*>(text_buffer));
  if (handle < 0) {
    report_file_error();  // before anything is taken back: the game stays as it was
    return;
  }
  start_record_replay();
  // A read error ends the replay like the end of the file; the moves
  // accepted so far stay.
  while (file_read(handle, text_buffer, 1) > 0) scan_record_byte(text_buffer[0]);
  file_close(handle);
}

}  // namespace quillmere
