/*
 * Turns the text of a key script into the steps of a KeyScript in one pass. A Parser walks the
 * text token by token, skipping blanks and '#' comments and counting lines. Each token becomes a
 * key step, a screen step, or a pending poll count that attaches to the next key. The first
 * malformed token stops the parse with a message that names its line, and the steps taken before
 * it stay in the script.
 */
#include "platform/key_script.h"

#include <cctype>

namespace quillmere {

namespace {

struct NamedKey {
  std::string_view name;
  KeyCode key;
};

// Tokens are matched in order by exact, case-sensitive comparison; a token that is none of these,
// not code:N and not a single character is an error.
constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", KEY_ENTER},
    {"Esc", KEY_ESC},
    {"Space", KEY_SPACE},
    {"Backspace", KEY_BACKSPACE},
    {"Tab", KEY_TAB},
    {"Ctrl-A", KEY_CTRL_A},
    {"Ctrl-B", KEY_CTRL_B},
    {"Ctrl-S", KEY_CTRL_S},
    {"Ctrl-T", KEY_CTRL_T},
    {"Ctrl-N", KEY_CTRL_N},
    {"Ctrl-L", KEY_CTRL_L},
    {"F2", KEY_F2},
    {"F3", KEY_F3},
    {"Ins", KEY_INSERT},
    {"Del", KEY_DELETE},
    {"Home", KEY_HOME},
    {"Up", KEY_UP},
    {"PgUp", KEY_PAGE_UP},
    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},
    {"End", KEY_END},
    {"Down", KEY_DOWN},
    {"PgDn", KEY_PAGE_DOWN},
    {"Ctrl-Left", KEY_CTRL_LEFT},
    {"Ctrl-Right", KEY_CTRL_RIGHT},
    {"Ctrl-PgDn", KEY_CTRL_PAGE_DOWN},
    {"Ctrl-PgUp", KEY_CTRL_PAGE_UP},
};

constexpr std::string_view CODE_PREFIX = "code:";
constexpr std::string_view POLL_TOKEN = "@poll";
constexpr std::string_view SCREEN_TOKEN = "@screen";
constexpr char QUOTE = '"';
constexpr char COMMENT = '#';
constexpr char NEWLINE = '\n';

// The largest value a KeyCode holds, so code:65536 is refused rather than wrapped.
constexpr std::int64_t MAX_KEY_CODE = 65535;
// Far more key_waiting calls than any run makes: a larger count behaves the
// same (the key comes only when the program reads), so it is held at this.
constexpr std::int64_t MAX_POLL_COUNT = 1000000000000;

enum class Number { OK, NOT_A_NUMBER, TOO_LARGE };

// Plain decimal digits only: no sign, no blanks, no other base. A number
// above max leaves value at max.
Number parse_decimal(std::string_view digits, std::int64_t max, std::int64_t& value) {
  if (digits.empty()) return Number::NOT_A_NUMBER;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return Number::NOT_A_NUMBER;
  // Checking after each digit keeps value from overflowing: with max 65535, the digits 70000 reach
  // 70000 at the fifth digit and stop there with TOO_LARGE.
  value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > max) {
      value = max;
      return Number::TOO_LARGE;
    }
  }
  return Number::OK;
}

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

class Parser {
 public:
  Parser(std::string_view text, KeyScript& script) : text_(text), script_(script) {}

  bool run(std::string& error) {
    std::string_view token;
    while (next_token(token)) {
      if (!take(token)) break;
    }
    error = error_;
    return error_.empty();
  }

 private:
  // The next token, quoted texts with their quotes; false at the end or on a
  // malformed quoted text (error_ then tells).
  bool next_token(std::string_view& token) {
    skip_blanks_and_comments();
    if (at_ == text_.size()) return false;
    const std::size_t start = at_;
    if (text_[at_] == QUOTE) {
      // A quoted text closes at the next quote on the same line; a newline or the end of text
      // first makes it unterminated, so a quoted text never spans lines.
      const std::size_t close = text_.find_first_of("\"\n", at_ + 1);
      if (close == std::string_view::npos || text_[close] != QUOTE)
        return fail("unterminated quoted text");
      at_ = close + 1;
      // A closing quote must be followed by a blank, a comment or the end, so "ab"c is one bad
      // token rather than two.
      if (at_ < text_.size() && !is_blank(text_[at_]) && text_[at_] != COMMENT) {
        while (at_ < text_.size() && !is_blank(text_[at_])) ++at_;
        return fail("bad token '" + std::string(text_.substr(start, at_ - start)) + "'");
      }
    } else {
      while (at_ < text_.size() && !is_blank(text_[at_]) && text_[at_] != COMMENT) ++at_;
    }
    token = text_.substr(start, at_ - start);
    return true;
  }

  void skip_blanks_and_comments() {
    while (at_ < text_.size()) {
      // Newlines are counted before the general blank test, so that error messages name the right
      // line.
      if (text_[at_] == NEWLINE) {
        ++line_;
        ++at_;
      } else if (is_blank(text_[at_])) {
        ++at_;
      } else if (text_[at_] == COMMENT) {
        while (at_ < text_.size() && text_[at_] != NEWLINE) ++at_;
      } else {
        return;
      }
    }
  }

  bool take(std::string_view token) {
    if (token.front() == QUOTE) {
      // The quotes are dropped and each character between them becomes one key; "" gives no key
      // and so leaves a pending poll count for the key after it.
      for (char c : token.substr(1, token.size() - 2)) add_key(static_cast<unsigned char>(c));
      return true;
    }
    if (token == SCREEN_TOKEN) {
      script_.steps.push_back({ScriptStep::SCREEN, 0, 0});
      return true;
    }
    if (token == POLL_TOKEN) return take_poll_count();
    for (const NamedKey& named : NAMED_KEYS) {
      if (token == named.name) {
        add_key(named.key);
        return true;
      }
    }
    if (token.starts_with(CODE_PREFIX)) {
      std::int64_t code = 0;
      switch (parse_decimal(token.substr(CODE_PREFIX.size()), MAX_KEY_CODE, code)) {
        case Number::OK:
          add_key(static_cast<KeyCode>(code));
          return true;
        case Number::TOO_LARGE:
          return fail("key code above 65535 in '" + std::string(token) + "'");
        case Number::NOT_A_NUMBER:
          return fail("bad token '" + std::string(token) + "'");
      }
    }
    // A lone character is its own byte, so a digit such as 5 is a key; '#' cannot be one because
    // it starts a comment.
    if (token.size() == 1) {
      add_key(static_cast<unsigned char>(token.front()));
      return true;
    }
    return fail("bad token '" + std::string(token) + "'");
  }

  bool take_poll_count() {
    std::string_view count;
    // An unterminated quoted text after @poll has already set error_, so that message is kept
    // rather than overwritten.
    if (!next_token(count)) return error_.empty() ? fail("@poll without a count") : false;
    // A count above the maximum is held at MAX_POLL_COUNT rather than refused; for example, "@poll
    // 3 Enter" gives Enter a poll of 3.
    if (parse_decimal(count, MAX_POLL_COUNT, pending_poll_) != Number::NOT_A_NUMBER) return true;
    return fail("@poll without a count (found '" + std::string(count) + "')");
  }

  void add_key(KeyCode key) {
    script_.steps.push_back({ScriptStep::KEY, key, pending_poll_});
    // A poll count applies only to the one key that follows it.
    pending_poll_ = TYPED_WHEN_ASKED;
  }

  bool fail(const std::string& message) {
    error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  std::string_view text_;
  KeyScript& script_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::int64_t pending_poll_ = TYPED_WHEN_ASKED;
  std::string error_;
};

}  // namespace

bool parse_key_script(std::string_view text, KeyScript& script, std::string& error) {
  script.steps.clear();
  return Parser(text, script).run(error);
}

}  // namespace quillmere
