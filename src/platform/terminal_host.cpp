#include "platform/terminal_host.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/console.h"
#include "platform/terminal_capabilities.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_modes.h"
#include "platform/terminal_sound.h"
// Last: curses defines KEY_LEFT, KEY_ENTER ... as macros, which would clash
// with the game's key names above.
#include <curses.h>

namespace quillmere {

namespace {

// Every program needs the screen's full width.
constexpr int NEEDED_COLUMNS = SCREEN_COLUMNS;

// Esc is a key of its own here: wait only briefly for the rest of a sequence
// (a terminal sends one in a single write), whatever the environment says.
constexpr int ESCAPE_DELAY_MS = 25;

// The computer's search asks for a key very often; the terminal is asked at
// most this often, which keeps the question nearly free and a key's answer
// prompt.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(10);

// The information row is asked for anew at most this often, and at least
// this often while the program waits for a key: its clock and the
// computer's progress move on five times a second.
constexpr int INFO_INTERVAL_MS = 200;
constexpr auto INFO_INTERVAL = std::chrono::milliseconds(INFO_INTERVAL_MS);

// Curses reports each key of the table as this plus the game's code: above
// its own codes, and within the 16 bits that it keeps for a key.
constexpr int GAME_KEY_BASE = 0x4000;
constexpr int GAME_KEY_LIMIT = 0xFFFF;

constexpr int STANDARD_INPUT = STDIN_FILENO;

bool big_enough(const TerminalLayout& layout) {
  return COLS >= NEEDED_COLUMNS && LINES >= layout.rows_needed;
}

int legend_last_row(const TerminalLayout& layout) {
  return layout.legend_first_row + static_cast<int>(layout.legend.size()) - 1;
}

bool legend_fits(const TerminalLayout& layout) {
  return !layout.legend.empty() && COLS >= NEEDED_COLUMNS && LINES >= legend_last_row(layout);
}

void ring_terminal_bell() { beep(); }

bool on_legend(const TerminalLayout& layout, int row) {
  return row >= layout.legend_first_row && row <= legend_last_row(layout);
}

// What a signal handler writes on its way out: plain modes, neither the
// information row nor the legend left below the picture (the rows under it
// are blank), and the cursor on the row below the picture, so that the
// picture stays readable.
std::string leaving_sequence(const TerminalLayout& layout, bool info_shown, bool legend_shown) {
  std::string bytes = normal_modes_sequence();
  const int first_row = info_shown ? layout.info_row : legend_shown ? layout.legend_first_row : 0;
  if (first_row > 0)
    bytes += cursor_address_sequence(first_row - 1, 0) + clear_to_screen_end_sequence();
  return bytes + cursor_address_sequence(layout.rows_needed, 0);
}

bool info_fits(const TerminalLayout& layout) {
  return layout.info_row > 0 && layout.compose_info != nullptr && COLS >= NEEDED_COLUMNS &&
         LINES >= layout.info_row;
}

// The information row takes the terminal's whole width.
int info_width() { return std::min(COLS, WIDEST_INFO_ROW); }

void put_legend_row(const TerminalLayout& layout, int row) {
  ScreenCell line[SCREEN_COLUMNS];
  compose_legend_row(layout, row, line);
  show_terminal_row(row, line, Backdrop::TERMINAL);
}

void teach_keys() {
  for (const DescribedKey& described : described_keys()) {
    const char* sequence = tigetstr(described.capability);
    if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1) && *sequence)
      define_key(sequence, GAME_KEY_BASE + described.key);
  }
  for (const SentSequence& sent : sent_sequences())
    define_key(sent.sequence, GAME_KEY_BASE + sent.key);
}

// Flow control would swallow Ctrl-S, and a CR must stay Enter; interrupts
// (Ctrl-C) keep working.
void pass_every_key() {
  termios modes;
  tcgetattr(STANDARD_INPUT, &modes);
  modes.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR);
  tcsetattr(STANDARD_INPUT, TCSANOW, &modes);
  def_prog_mode();
}

// Word by word, so that it reads well in however narrow a terminal.
void show_notice(const TerminalLayout& layout) {
  char notice[160];
  std::snprintf(notice, sizeof notice,
                "%s needs a terminal of at least %d columns and %d rows; this one has "
                "%d x %d. Please enlarge it; until then every key but Esc is ignored.",
                layout.title, NEEDED_COLUMNS, layout.rows_needed, COLS, LINES);
  erase();
  int row = 0, column = 0;
  for (const char* word = std::strtok(notice, " "); word; word = std::strtok(nullptr, " ")) {
    const int length = static_cast<int>(std::strlen(word));
    if (column > 0 && column + 1 + length > COLS) {
      ++row;
      column = 0;
    } else if (column > 0) {
      ++column;
    }
    mvaddnstr(row, column, word, COLS - column);
    column += length;
  }
}

// The game's code for a key from curses; none for keys of the terminal that
// mean nothing to the game.
std::optional<KeyCode> game_key(int curses_key) {
  if (curses_key >= GAME_KEY_BASE && curses_key <= GAME_KEY_LIMIT)
    return static_cast<KeyCode>(curses_key - GAME_KEY_BASE);
  if (curses_key >= 0 && curses_key <= 0xFF) return game_byte(static_cast<std::uint8_t>(curses_key));
  return std::nullopt;
}

// Reads what follows the introducer of a sequence curses did not know, up to
// and with its final byte; whatever is not part of it stays to be read.
void skip_sequence(int introducer) {
  int byte = getch();
  if (introducer == CONTROL_SEQUENCE && byte == CONTROL_SEQUENCE) byte = getch();
  while (byte != ERR && sequence_middle_byte(byte)) byte = getch();
  if (byte != ERR && !sequence_final_byte(byte)) ungetch(byte);
}

// Called when curses gives an Esc, with the next key at once where one is
// there (curses has waited for it as long as a sequence takes). False when
// the Esc began an Alt+key or a sequence that curses did not know, which is
// then read whole.
bool lone_escape() {
  timeout(0);
  const int next = getch();
  if (next == ERR) return true;
  // Esc, and a key of its own behind it.
  if (next == ESCAPE || next > 0xFF) {
    ungetch(next);
    return true;
  }
  if (next == CONTROL_SEQUENCE || next == SINGLE_SHIFT) skip_sequence(next);
  return false;
}

// Called with each byte that curses gives. A terminal writes the UTF-8 form
// of a character in one go: true when this byte began one and the rest of
// it followed, now read, so that the character counts as one key (which the
// game has no use for). A byte that begins no such form is a key of its own,
// and so is a lead byte whose form breaks off; what came after it stays to
// be read.
bool whole_character(int lead) {
  const int expected = utf8_continuations(lead);
  if (expected == 0) return false;
  int following[MOST_UTF8_CONTINUATIONS];
  int count = 0;
  timeout(ESCAPE_DELAY_MS);
  while (count < expected) {
    const int next = getch();
    if (next == ERR) break;
    following[count++] = next;
    if (!utf8_continuation(next)) break;
  }
  if (count == expected && utf8_continuation(following[count - 1])) return true;
  while (count > 0) ungetch(following[--count]);
  return false;
}

// After curses found no key: the terminal has gone when its input reports a
// hang-up or an error rather than nothing to read yet.
bool input_gone() {
  pollfd input = {STANDARD_INPUT, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

TerminalHost::TerminalHost(const TerminalLayout& layout, SoundChoice sound)
    : sound_(sound, ring_terminal_bell), layout_(layout) {}

bool TerminalHost::start(std::string& error) {
  if (!save_terminal_modes(STANDARD_INPUT)) {
    error = "standard input is not a terminal";
    return false;
  }
  error = terminal_unusable();
  if (!error.empty()) return false;
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    error = "cannot use this terminal";
    return false;
  }
  // Curses' first update switches to the alternate screen where the
  // terminal has one: switch straight back, so that the picture stays when
  // the program ends, and the shell's lines that had scrolled out of the
  // screen stay in its scrollback (those on the screen are cleared).
  refresh();
  const std::string main_screen = stay_on_main_screen();
  std::fwrite(main_screen.data(), 1, main_screen.size(), stdout);
  std::fflush(stdout);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(ESCAPE_DELAY_MS);
  pass_every_key();
  teach_keys();
  start_terminal_colours();
  set_leaving();
  install_restoring_handlers();
  repaint();
  return true;
}

void TerminalHost::finish() {
  // The legend goes; the game's picture stays.
  finishing_ = true;
  sound_.close();
  screen.changed = true;
  show();
  const bool last_info = show_last_info();
  endwin();
  // endwin leaves the cursor on the last line; the game wants it where the
  // console cursor stands, under the board, or under the row it left there.
  const int row = last_info ? layout_.info_row : screen.cursor_row - 1;
  const int column = last_info ? 0 : screen.cursor_column - 1;
  const std::string leaving = normal_modes_sequence() + cursor_address_sequence(row, column);
  std::fwrite(leaving.data(), 1, leaving.size(), stdout);
  std::fflush(stdout);
  restore_terminal_modes();
}

// Copies the in-memory screen to the terminal when it has changed since it
// was last shown, and the information row when it reads differently;
// curses sends only the cells that differ.
void TerminalHost::show() {
  const bool picture = screen.changed;
  screen.changed = false;
  const int rows = LINES < SCREEN_ROWS ? LINES : SCREEN_ROWS;
  if (picture) {
    show_legend(legend_fits(layout_) && !finishing_);
    if (!big_enough(layout_)) {
      show_info(false);  // gives up the row: the notice takes the screen
      show_notice(layout_);
      refresh();
      return;
    }
    // At the end the shell goes on from the console cursor's row down: those
    // rows are the terminal's again.
    const int picture_rows =
        finishing_ ? std::min(layout_.rows_needed, screen.cursor_row - 1) : layout_.rows_needed;
    for (int row = 1; row <= rows; ++row) {
      if (legend_shown_ && on_legend(layout_, row))
        put_legend_row(layout_, row);
      else
        show_terminal_row(row, screen.cells[row - 1],
                          row <= picture_rows ? Backdrop::PICTURE : Backdrop::TERMINAL);
    }
  } else if (!big_enough(layout_)) {
    return;
  }
  const bool info_changed = show_info(picture);
  if (!picture && !info_changed) return;
  const int cursor_row = screen.cursor_row <= rows ? screen.cursor_row : rows;
  move(cursor_row - 1, screen.cursor_column - 1);
  refresh();
}

// Asks the program for its information row, at once when the picture has
// just been drawn over it, else once an interval has passed; puts it on its
// row if it reads differently from the last. True when it was put.
bool TerminalHost::show_info(bool now) {
  const bool shown = info_fits(layout_) && big_enough(layout_) && !finishing_;
  if (shown != info_shown_) {
    info_shown_ = shown;
    set_leaving();
  }
  if (!shown) return false;
  const auto time = std::chrono::steady_clock::now();
  if (!now && time - last_info_ < INFO_INTERVAL) return false;
  last_info_ = time;
  const int width = info_width();
  ScreenCell line[WIDEST_INFO_ROW];
  layout_.compose_info(now_ms(), width, line);
  if (!now && std::equal(line, line + width, info_line_)) return false;
  std::copy(line, line + width, info_line_);
  show_terminal_row(layout_.info_row, line, Backdrop::TERMINAL, width);
  return true;
}

// When the program has ended: the row that it leaves on the information
// row, where the terminal has a row below it for the shell to go on. True
// when one stands there.
bool TerminalHost::show_last_info() {
  if (layout_.compose_last_info == nullptr || !info_fits(layout_) || !big_enough(layout_) ||
      LINES <= layout_.info_row)
    return false;
  const int width = info_width();
  ScreenCell line[WIDEST_INFO_ROW];
  if (!layout_.compose_last_info(width, line)) return false;
  show_terminal_row(layout_.info_row, line, Backdrop::TERMINAL, width);
  move(layout_.info_row, 0);
  refresh();
  return true;
}

// The legend takes the rows below the game that the in-memory screen leaves
// blank; a signal must then erase it too.
void TerminalHost::show_legend(bool shown) {
  if (shown == legend_shown_) return;
  legend_shown_ = shown;
  set_leaving();
}

void TerminalHost::set_leaving() {
  set_leaving_sequence(leaving_sequence(layout_, info_shown_, legend_shown_));
}

// After a resize the terminal holds whatever it made of the old picture:
// draw everything anew.
void TerminalHost::repaint() {
  erase();
  clearok(curscr, TRUE);
  screen.changed = true;
  show();
}

// A key from curses, read whole. A key that means nothing to the game, and
// every key but Esc while the notice of a small terminal hides the game, is
// dropped with the bell.
void TerminalHost::take(int curses_key) {
  if (curses_key == KEY_RESIZE) {
    repaint();
    return;
  }
  const bool dropped = curses_key == ESCAPE ? !lone_escape() : whole_character(curses_key);
  const std::optional<KeyCode> key = dropped ? std::nullopt : game_key(curses_key);
  if (!key || *key == UNUSABLE_KEY || (!big_enough(layout_) && *key != KEY_ESC)) {
    beep();
    return;
  }
  typed_.type(*key);
}

// Nothing more will come from a terminal that has gone.
void TerminalHost::check_input() {
  if (input_gone()) end_as_hung_up();
}

bool TerminalHost::key_waiting() {
  if (!typed_.empty()) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_poll_ < POLL_INTERVAL) return false;
  last_poll_ = now;
  show();
  while (typed_.empty()) {
    timeout(0);
    const int key = getch();
    if (key == ERR) break;
    take(key);
  }
  if (typed_.empty()) check_input();
  return !typed_.empty();
}

std::uint8_t TerminalHost::read_key() {
  if (typed_.empty()) {
    show();
    while (typed_.empty()) {
      // Woken now and then to keep the information row current.
      timeout(INFO_INTERVAL_MS);
      const int key = getch();
      if (key != ERR) {
        take(key);
        continue;
      }
      check_input();
      show();
    }
  }
  return typed_.read();
}

void TerminalHost::tone_on(unsigned hz) { sound_.tone_on(hz); }
void TerminalHost::tone_off() { sound_.tone_off(); }
void TerminalHost::ring_bell() { beep(); }

// A refused key's tone that is not heard as sound keeps no one waiting.
void TerminalHost::tone(unsigned hz, unsigned ms) {
  if (sound_.plays_tones()) {
    Host::tone(hz, ms);
    return;
  }
  sound_.ring_instead(ms);
}

// Ctrl-L: whatever else wrote on the terminal goes.
void TerminalHost::redraw() { repaint(); }

// The information row keeps its own interval, so this costs a look at the
// clock when nothing is due.
void TerminalHost::upkeep() { show(); }

int TerminalHost::key_descriptor() const { return STANDARD_INPUT; }

// A tone sounds while the game waits: the time it takes to hand the tone on
// (the first time, to open the sound output) is part of the wait, which
// never lasts longer than asked for that.
void TerminalHost::delay_ms(unsigned ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  show();
  sound_.sound_for(ms);
  std::this_thread::sleep_until(end);
}

int run_in_terminal(const char* name, void (*program)(), const TerminalLayout& layout) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: standard input and output must be a terminal\n", name);
    return 1;
  }
  TerminalHost terminal(layout, sound_choice(std::getenv("QUILLMERE_SOUND")));
  std::string error;
  if (!terminal.start(error)) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 1;
  }
  install_host(terminal);
  program();
  uninstall_host();
  terminal.finish();
  return 0;
}

}  // namespace quillmere
