#include "record/game_session.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "computer/thinking_display.h"
#include "console_ui/display.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/state_directory.h"
#include "record/session_text.h"

namespace quillmere {

namespace {

constexpr const char* SESSION_NAME = "session";
// A session of the longest game is under 2 KiB.
constexpr int LARGEST_SESSION = 1 << 16;

char session_path[PATH_MAX];
std::string written;  // the text the file holds
Session session;

// The position at move 0, found by taking the played moves back on the
// engine alone: nothing is drawn and the game is left exactly as it was.
std::string start_position() {
  const Position kept = position;
  const Cell kept_from = move_from, kept_to = move_to;
  const std::uint8_t kept_next = capture_mask_next, kept_prev = capture_mask_prev;
  const std::uint8_t kept_redraw = redraw_on_change;
  redraw_on_change = 0;
  for (int index = move_number; index-- > 0;) {
    move_from = history_from[index];
    move_to = history_to[index];
    capture_mask_next = history_mask_next[index];
    capture_mask_prev = history_mask_prev[index];
    unmake_move();
  }
  std::string start = position_string();
  position = kept;
  move_from = kept_from;
  move_to = kept_to;
  capture_mask_next = kept_next;
  capture_mask_prev = kept_prev;
  redraw_on_change = kept_redraw;
  return start;
}

void capture_session() {
  session.start = start_position();
  session.line_length = 0;
  while (session.line_length < MAX_MOVES && history_to[session.line_length] != HISTORY_END) {
    session.from[session.line_length] = history_from[session.line_length];
    session.to[session.line_length] = history_to[session.line_length];
    ++session.line_length;
  }
  session.move_number = move_number;
  std::memcpy(session.level_of, level_of, sizeof level_of);
  session.selected_level = selected_level;
  session.cursor_cell = cursor_cell;
  session.show_thinking = show_thinking;
  session.animate_moves = animate_moves;
  session.beep_ms = beep_ms;
}

// Writes the file when the game changed. A file that could not be written
// is tried again at the next chance.
void write_if_changed() {
  capture_session();
  const std::string text = session_text(session);
  if (text == written) return;
  const int handle = file_open_write(session_path);
  if (handle < 0) return;
  if (file_write(handle, text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size())) {
    file_abandon(handle);
    return;
  }
  if (file_close(handle) == 0) written = text;
}

}  // namespace

void keep_session_file() {
  if (state_file_path(SESSION_NAME, true, session_path, sizeof session_path)) watch_game(write_if_changed);
}

std::string read_session_file() {
  if (!state_file_path(SESSION_NAME, false, session_path, sizeof session_path))
    return "no home directory to find a game in";
  const int handle = file_open_read(session_path);
  if (handle < 0) {
    const std::string why = file_error() == ENOENT ? "no game to resume" : std::strerror(file_error());
    return std::string(session_path) + ": " + why;
  }
  static char text[LARGEST_SESSION + 1];
  const int size = file_read_all(handle, text, LARGEST_SESSION + 1);
  file_close(handle);
  if (size < 0) return std::string(session_path) + ": " + std::strerror(file_error());
  if (size > LARGEST_SESSION) return std::string(session_path) + ": not a session file";
  const std::string error = parse_session(std::string_view(text, static_cast<std::size_t>(size)), session);
  return error.empty() ? error : std::string(session_path) + ": " + error;
}

void resume_session() {
  redraw_on_change = 0;
  set_up_position(session.start);
  set_text_colour(LIGHT_GREY);  // as the run starts: the screen is cleared in it
  draw_screen();
  // The seats first, so that the log marks the moves of computer seats as
  // playing them shows them.
  std::memcpy(level_of, session.level_of, sizeof level_of);
  for (int index = 0; index < session.line_length; ++index) {
    move_from = session.from[index];
    move_to = session.to[index];
    commit_move();
  }
  while (move_number > session.move_number) take_back_move();
  selected_level = session.selected_level;
  cursor_cell = session.cursor_cell;
  show_thinking = session.show_thinking;
  animate_moves = session.animate_moves;
  beep_ms = session.beep_ms;
  written = session_text(session);
}

}  // namespace quillmere
