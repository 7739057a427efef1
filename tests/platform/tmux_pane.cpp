#include "tmux_pane.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace quillmere::testing {

namespace {

constexpr auto POLL_PERIOD = std::chrono::milliseconds(50);
int panes_made;
constexpr char HEX_DIGITS[] = "0123456789abcdef";
constexpr int LIGHT_GREY = 7;
constexpr int DARK_GREY = 8;

// The terminal's colours 0-7 (black, red, green, yellow, blue, magenta,
// cyan, white) as the console numbers them.
constexpr int CONSOLE_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string run(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
    pclose(pipe);
  }
  return output;
}

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Follows the colour changes of tmux's capture (SGR sequences, which carry
// over from line to line) and records each cell's foreground and
// background.
class ColourReader {
 public:
  std::string read_line(const std::string& line, std::string& text, std::string& backgrounds) {
    std::string colours;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
        const std::size_t end = line.find('m', i);
        apply(line.substr(i + 2, end - i - 2));
        i = end;
        continue;
      }
      text += line[i];
      colours += HEX_DIGITS[shown()];
      backgrounds += background_ < 0 ? TERMINAL_BACKGROUND : HEX_DIGITS[console_colour(background_)];
    }
    return colours;
  }

 private:
  void apply(const std::string& parameters) {
    std::vector<int> values;
    std::istringstream in(parameters);
    for (std::string value; std::getline(in, value, ';');)
      values.push_back(std::atoi(value.c_str()));
    if (values.empty()) values.push_back(0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int v = values[i];
      if (v == 0) {
        foreground_ = -1;
        background_ = -1;
        bold_ = false;
        faint_ = false;
      } else if (v == 1) {
        bold_ = true;
      } else if (v == 2) {
        faint_ = true;
      } else if (v == 22) {
        bold_ = false;
        faint_ = false;
      } else if (v >= 30 && v <= 49 && v % 10 != 8) {
        // 3x the foreground, 4x the background: colour x, or for 9 the
        // terminal's own (38 and 48 take their colour from what follows).
        (v < 40 ? foreground_ : background_) = v % 10 == 9 ? -1 : v % 10;
      } else if ((v >= 90 && v <= 97) || (v >= 100 && v <= 107)) {
        // The light colours, foreground then background.
        (v < 100 ? foreground_ : background_) = v % 10 + 8;
      } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
        (v == 38 ? foreground_ : background_) = values[i + 2];
        i += 2;
      }
    }
  }

  // Terminals of 8 colours show the light ones bold, and dark grey as faint
  // light grey.
  int shown() const {
    const int colour = foreground_ < 0 ? LIGHT_GREY : CONSOLE_COLOUR[foreground_ & 7];
    if (faint_ && colour == LIGHT_GREY) return DARK_GREY;
    const bool light = foreground_ >= 8 || bold_;
    return light ? colour | 8 : colour;
  }

  static int console_colour(int terminal_colour) {
    return CONSOLE_COLOUR[terminal_colour & 7] | (terminal_colour & 8);
  }

  int foreground_ = -1;
  int background_ = -1;
  bool bold_ = false;
  bool faint_ = false;
};

}  // namespace

std::vector<Picture> dumps_of(const std::string& output) {
  std::vector<Picture> dumps;
  const std::vector<std::string> lines = lines_of(output);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "screen") continue;
    Picture& picture = dumps.emplace_back();
    for (++i; i < lines.size() && lines[i] != "colours"; ++i)
      picture.text.push_back(lines[i].substr(1, lines[i].size() - 2));
    for (++i; i < lines.size() && lines[i].rfind("cursor ", 0) != 0; ++i)
      picture.colours.push_back(lines[i]);
    if (i < lines.size())
      std::sscanf(lines[i].c_str(), "cursor %d %d", &picture.cursor_column, &picture.cursor_row);
  }
  return dumps;
}

Picture last_dump(const std::string& output) {
  const std::vector<Picture> dumps = dumps_of(output);
  return dumps.empty() ? Picture{} : dumps.back();
}

bool tmux_available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// A server of each pane's own, so that a test can have several at once.
TmuxPane::TmuxPane(int columns, int rows, const std::string& command, const std::string& terminal)
    : server_("quillmere-test-" + std::to_string(getpid()) + "-" + std::to_string(++panes_made)) {
  // The server starts with the session: the option must come in the same
  // command line, before it.
  const std::string terminal_option =
      terminal.empty() ? "" : "start-server \\; set-option -g default-terminal " + quoted(terminal) + " \\; ";
  tmux(terminal_option + "new-session -d -s test -x " + std::to_string(columns) + " -y " +
       std::to_string(rows) + " " + quoted(command));
}

// tmux leaves its socket behind when its server is killed: remove it, so that
// test runs do not pile sockets up in the tmux directory.
TmuxPane::~TmuxPane() { kill_server(); }

void TmuxPane::kill_server() {
  const std::string socket = display("#{socket_path}");
  tmux("kill-server");
  if (!socket.empty()) unlink(socket.c_str());
}

std::string TmuxPane::tmux(const std::string& arguments) const {
  return run("tmux -L " + server_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

void TmuxPane::send(const std::vector<std::string>& keys) const {
  std::string arguments = "send-keys -t test";
  for (const std::string& key : keys) arguments += ' ' + quoted(key);
  tmux(arguments);
}

void TmuxPane::send_bytes(const std::string& hex) const {
  std::string arguments = "send-keys -t test -H";
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) arguments += ' ' + hex.substr(i, 2);
  tmux(arguments);
}

std::string TmuxPane::display(const std::string& format) const {
  std::string shown = tmux("display-message -p -t test " + quoted(format));
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return shown;
}

void TmuxPane::resize(int columns, int rows) const {
  tmux("resize-window -t test -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxPane::log_output(const std::string& path) const {
  tmux("pipe-pane -o -t test " + quoted("cat > " + quoted(path)));
}

std::string TmuxPane::text() const { return tmux("capture-pane -p -t test"); }
std::string TmuxPane::styled_text() const { return tmux("capture-pane -p -e -N -t test"); }

Picture TmuxPane::picture() const {
  Picture picture;
  ColourReader reader;
  const int width = std::atoi(tmux("display -p -t test '#{pane_width}'").c_str());
  for (const std::string& line : lines_of(styled_text())) {
    std::string text, backgrounds;
    std::string colours = reader.read_line(line, text, backgrounds);
    // Cells that the terminal erased rather than wrote may be left out;
    // tmux keeps those that were erased in a colour.
    if (static_cast<int>(text.size()) < width) {
      colours.append(width - text.size(), HEX_DIGITS[LIGHT_GREY]);
      backgrounds.append(width - text.size(), TERMINAL_BACKGROUND);
      text.append(width - text.size(), ' ');
    }
    picture.colours.push_back(colours);
    picture.text.push_back(text);
    picture.backgrounds.push_back(backgrounds);
  }
  std::sscanf(tmux("display -p -t test '#{cursor_x} #{cursor_y}'").c_str(), "%d %d",
              &picture.cursor_column, &picture.cursor_row);
  ++picture.cursor_column;
  ++picture.cursor_row;
  return picture;
}

bool TmuxPane::wait_until(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(POLL_PERIOD);
  }
  return true;
}

}  // namespace quillmere::testing
