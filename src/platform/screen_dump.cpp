/*
 * Writes the dump as fixed sections in order: each row's characters between edge bars, one
 * foreground hex digit per cell, the console cursor as column then row, every sound on a single
 * line, and the elapsed time. A backgrounds section is added only when some cell has one.
 */
#include "platform/screen_dump.h"

namespace quillmere {

namespace {

constexpr char ROW_EDGE = '|';
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Any bit above the shift counts, so a single cell off black adds the backgrounds section to the
// whole dump.
bool any_background(const Screen& picture) {
  for (const auto& row : picture.cells)
    for (const ScreenCell& cell : row)
      if (cell.attribute >> BACKGROUND_SHIFT) return true;
  return false;
}

}  // namespace

std::string screen_dump(const Screen& picture, const std::vector<Sound>& sounds,
                        std::uint64_t elapsed_ms) {
  std::string dump = "screen\n";
  for (const auto& row : picture.cells) {
    dump += ROW_EDGE;
    for (const ScreenCell& cell : row) dump += shown_character(cell.character);
    dump += ROW_EDGE;
    dump += '\n';
  }
  dump += "colours\n";
  for (const auto& row : picture.cells) {
    // Only the foreground bits are kept, so each cell gives exactly one digit and the rows line up
    // with the character rows.
    for (const ScreenCell& cell : row) dump += HEX_DIGITS[cell.attribute & FOREGROUND_BITS];
    dump += '\n';
  }
  dump += "cursor " + std::to_string(picture.cursor_column) + ' ' +
          std::to_string(picture.cursor_row) + '\n';
  dump += "sound";
  // All sounds follow "sound" on one line, a bell as " bell" and a tone as " hz:ms", as in "sound
  // bell 440:100"; with no sounds the line reads "sound" alone.
  for (const Sound& sound : sounds)
    dump += sound.bell ? std::string(" bell")
                       : ' ' + std::to_string(sound.hz) + ':' + std::to_string(sound.ms);
  dump += "\ntime " + std::to_string(elapsed_ms) + '\n';
  // A picture all on black ends after the time line, without the section.
  if (!any_background(picture)) return dump;
  dump += "backgrounds\n";
  for (const auto& row : picture.cells) {
    for (const ScreenCell& cell : row) dump += HEX_DIGITS[cell.attribute >> BACKGROUND_SHIFT];
    dump += '\n';
  }
  return dump;
}

}  // namespace quillmere
