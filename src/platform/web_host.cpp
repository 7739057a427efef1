#include "platform/web_host.h"

#include <emscripten.h>
#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/key_buffer.h"

namespace quillmere {

namespace {

// The page's side of the host, in the page's object Module.page
// (src/web/page.js) and its files, Module.files (src/web/page_files.js).
// A screen goes over as the bytes of its cells, each character as every
// front end shows it.
// clang-format off
EM_JS(void, page_show_screen, (const void* cells, int size, int cursor_column, int cursor_row), {
  Module.page.showScreen(HEAPU8.subarray(cells, cells + size), cursor_column, cursor_row);
});
EM_JS(void, page_show_row, (int row, const void* cells, int size), {
  Module.page.showRow(row, HEAPU8.subarray(cells, cells + size));
});
EM_JS(void, page_end_rows, (), { Module.page.endRows(); });
EM_JS(int, page_take_key, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(void, page_give_turn, (), { await Module.page.giveTurn(); });
EM_ASYNC_JS(void, page_wait_for_key, (int ms), { await Module.page.waitForKey(ms); });
EM_ASYNC_JS(void, page_sleep, (int ms), { await new Promise(done => setTimeout(done, ms)); });
EM_ASYNC_JS(void, page_wait_for_new_game, (), { await Module.page.waitForNewGame(); });
EM_JS(void, page_tone_on, (int hz), { Module.page.toneOn(hz); });
EM_JS(void, page_tone_off, (), { Module.page.toneOff(); });
EM_JS(void, page_ring_bell, (), { Module.page.ringBell(); });
EM_JS(void, page_file_written, (int directory, const char* name), {
  Module.files.written(FS.getStream(directory).path + '/' + UTF8ToString(name));
});
// clang-format on

static_assert(sizeof(ScreenCell) == 2, "the page reads a cell as two bytes, character then attribute");

// The search asks for a key very often; the browser gets a turn at most
// this often, which keeps the question nearly free and a key's answer well
// under a tenth of a second.
constexpr std::int64_t TURN_INTERVAL_US = 20'000;

// The information row is composed anew at most this often, and at least
// this often while the program waits for a key, as in the terminal.
constexpr int INFO_INTERVAL_MS = 200;

// A file that the game has put in place whole (files.h) is handed to the
// page at once: the page keeps those of the state directory in the
// browser's storage and offers any other as a download.
int rename_and_hand_on(int directory, const char* from, const char* to) {
  const int result = renameat(directory, from, directory, to);
  if (result == 0) page_file_written(directory, to);
  return result;
}

class WebHost final : public Host {
 public:
  explicit WebHost(const TerminalLayout& layout) : layout_(layout) {}

  // The rows below the picture, drawn for a new game.
  void start() {
    for (int row = 0; row < static_cast<int>(layout_.legend.size()); ++row) {
      ScreenCell line[SCREEN_COLUMNS];
      compose_legend_row(layout_, layout_.legend_first_row + row, line);
      page_show_row(layout_.legend_first_row + row, line, sizeof line);
    }
    info_valid_ = false;
    screen.changed = true;
    show(true);
  }

  // The final picture stays; the rows below it go, as in the terminal, but
  // for a last information row that the program leaves.
  void finish() {
    screen.changed = true;
    show(false);
    page_end_rows();
    ScreenCell line[SCREEN_COLUMNS];
    if (layout_.info_row > 0 && layout_.compose_last_info != nullptr &&
        layout_.compose_last_info(SCREEN_COLUMNS, line))
      page_show_row(layout_.info_row, line, sizeof line);
  }

  bool key_waiting() override {
    take_key();
    if (!typed_.empty()) return true;
    if (steady_microseconds() - last_turn_us_ < TURN_INTERVAL_US) return false;
    show(true);
    page_give_turn();
    last_turn_us_ = steady_microseconds();
    take_key();
    return !typed_.empty();
  }

  std::uint8_t read_key() override {
    take_key();
    while (typed_.empty()) {
      show(true);
      page_wait_for_key(INFO_INTERVAL_MS);
      take_key();
    }
    last_turn_us_ = steady_microseconds();
    return typed_.read();
  }

  void tone_on(unsigned hz) override { page_tone_on(static_cast<int>(hz)); }
  void tone_off() override { page_tone_off(); }
  void ring_bell() override { page_ring_bell(); }

  // Nothing but the game draws on the page; its rows are handed over again
  // all the same.
  void redraw() override { start(); }

  void delay_ms(unsigned ms) override {
    show(true);
    page_sleep(static_cast<int>(ms));
    last_turn_us_ = steady_microseconds();
  }

 private:
  // One key at a time, as a terminal hands them out: the page holds the
  // rest, within its bound.
  void take_key() {
    if (!typed_.empty()) return;
    const int key = page_take_key();
    if (key >= 0) typed_.type(static_cast<KeyCode>(key));
  }

  // The screen when it has changed since it was last shown; the information
  // row when the picture was drawn or its interval has passed, and it reads
  // differently from the last.
  void show(bool with_info) {
    const bool picture = screen.changed;
    screen.changed = false;
    if (picture) {
      for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
          const ScreenCell& cell = screen.cells[row][column];
          shown_[row][column] = {static_cast<std::uint8_t>(shown_character(cell.character)), cell.attribute};
        }
      page_show_screen(shown_, sizeof shown_, screen.cursor_column, screen.cursor_row);
    }
    if (!with_info || layout_.info_row == 0 || layout_.compose_info == nullptr) return;
    const std::uint64_t now = now_ms();
    if (!picture && now - last_info_ms_ < INFO_INTERVAL_MS) return;
    last_info_ms_ = now;
    ScreenCell line[SCREEN_COLUMNS];
    layout_.compose_info(now, SCREEN_COLUMNS, line);
    if (info_valid_ && std::equal(line, line + SCREEN_COLUMNS, info_line_)) return;
    std::copy(line, line + SCREEN_COLUMNS, info_line_);
    info_valid_ = true;
    page_show_row(layout_.info_row, line, sizeof line);
  }

  const TerminalLayout layout_;
  KeyBuffer typed_;  // taken from the page, not yet read by the game
  std::int64_t last_turn_us_ = 0;
  std::uint64_t last_info_ms_ = 0;
  ScreenCell shown_[SCREEN_ROWS][SCREEN_COLUMNS]{};  // the screen as the page draws it
  ScreenCell info_line_[SCREEN_COLUMNS]{};
  bool info_valid_ = false;
};

}  // namespace

void run_in_page(void (*first)(), void (*again)(), const TerminalLayout& layout) {
  file_calls.rename = rename_and_hand_on;
  static WebHost host(layout);
  install_host(host);
  host.start();
  first();
  for (;;) {
    host.finish();
    page_wait_for_new_game();
    reset_screen();
    host.start();
    again();
  }
}

}  // namespace quillmere
