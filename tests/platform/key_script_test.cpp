/*
 * Tests the key-script parser through steps_of, which parses a script and renders each resulting
 * step back into a short string, so that each expectation reads as a plain list of keys, polls and
 * screen dumps. The passing cases cover named keys, decimal codes, single characters, quoted text,
 * comments and the @poll and @screen directives. A parameterised suite then checks that each
 * malformed script fails with its exact, line-numbered message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_script.h"

namespace quillmere {
namespace {

// A step written compactly: "k<code>" for a key typed when asked,
// "k<code>@<n>" for a polled key, "screen" for a dump.
std::vector<std::string> steps_of(const char* text) {
  KeyScript script;
  std::string error;
  // EXPECT rather than ASSERT: a failed parse records its error message, and the function still
  // renders whatever steps the script holds.
  EXPECT_TRUE(parse_key_script(text, script, error)) << error;
  std::vector<std::string> steps;
  for (const ScriptStep& step : script.steps) {
    if (step.kind == ScriptStep::SCREEN) {
      steps.push_back("screen");
    } else {
      std::string key = "k";
      key += std::to_string(step.key);
      // A key the program reads only when it asks carries no suffix; any other poll count, zero
      // included, follows an '@', so 'a' after "@poll 3" renders as "k97@3".
      if (step.poll != TYPED_WHEN_ASKED) key += '@' + std::to_string(step.poll);
      steps.push_back(key);
    }
  }
  return steps;
}

using Steps = std::vector<std::string>;

TEST(KeyScript, NamedKeys) {
  EXPECT_EQ(steps_of("Enter Esc Space Backspace Tab Ctrl-A Ctrl-B Ctrl-S"),
            (Steps{"k13", "k27", "k32", "k8", "k9", "k1", "k2", "k19"}));
  EXPECT_EQ(steps_of("F2 F3 Ins Del"), (Steps{"k15360", "k15616", "k20992", "k21248"}));
  EXPECT_EQ(steps_of("Home Up PgUp Left Right End Down PgDn"),
            (Steps{"k18176", "k18432", "k18688", "k19200", "k19712", "k20224", "k20480",
                   "k20736"}));
  EXPECT_EQ(steps_of("Ctrl-Left Ctrl-Right Ctrl-PgDn Ctrl-PgUp"),
            (Steps{"k29440", "k29696", "k30208", "k33792"}));
}

TEST(KeyScript, CodesCharactersAndTexts) {
  // Decimal codes are accepted from 0 through 65535 inclusive; 65536 is refused in the error table
  // below.
  EXPECT_EQ(steps_of("code:0 code:65 code:15360 code:65535"),
            (Steps{"k0", "k65", "k15360", "k65535"}));
  // A bare single character stands for its own character code: '1' gives 49 and ';' gives 59.
  EXPECT_EQ(steps_of("1 z ; @"), (Steps{"k49", "k122", "k59", "k64"}));
}

TEST(KeyScript, QuotedTextIsOneKeyPerCharacterBlanksAndHashesIncluded) {
  // Inside quotes, a blank and a '#' are keys, not separators or the start of a comment, so "a #b"
  // yields four keys before the unquoted c.
  EXPECT_EQ(steps_of("\"a #b\" c"), (Steps{"k97", "k32", "k35", "k98", "k99"}));
  EXPECT_EQ(steps_of("\"\" x"), (Steps{"k120"}));
}

TEST(KeyScript, CommentsRunToTheEndOfTheLine) {
  // A '#' starts a comment even directly after a word, as in "y#Esc", and the comment swallows an
  // unterminated quote up to the line end.
  EXPECT_EQ(steps_of("x # Enter \"unterminated\n y#Esc\n#\nz"),
            (Steps{"k120", "k121", "k122"}));
}

TEST(KeyScript, PollAppliesToTheNextKeyOnly) {
  // A poll set before quoted text attaches only to its first character.
  EXPECT_EQ(steps_of("@poll 3 \"ab\" c"), (Steps{"k97@3", "k98", "k99"}));
  // A @screen between @poll and its key leaves the poll pending, and a count of 0 is kept as a
  // count.
  EXPECT_EQ(steps_of("Space @screen @poll 0 @screen x"),
            (Steps{"k32", "screen", "screen", "k120@0"}));
  // A second @poll before any key replaces the first, so y gets 2 and the 1 is lost.
  EXPECT_EQ(steps_of("@poll 7 Right @poll 1 @poll 2 y @screen"),
            (Steps{"k19712@7", "k121@2", "screen"}));
}

// Any count is a count: one that no run could ever use up stands for "not
// before the program reads".
TEST(KeyScript, PollCountsBeyondAnyRunAreAccepted) {
  // A count of 23 digits, beyond any 64-bit integer; only the "k120@" prefix is checked, because
  // the stored value is not asserted.
  const std::vector<std::string> steps = steps_of("@poll 99999999999999999999999 x");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].rfind("k120@", 0), 0u) << steps[0];
}

// The name field names the generated test, and the error field is the exact message expected.
struct BadScript {
  const char* name;
  const char* text;
  const char* error;
};

// Makes gtest print the case's name, rather than its raw bytes, when a case fails.
void PrintTo(const BadScript& bad, std::ostream* out) { *out << bad.name; }

class KeyScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(KeyScriptErrors, AreReportedWithTheirLine) {
  KeyScript script;
  std::string error;
  EXPECT_FALSE(parse_key_script(GetParam().text, script, error));
  EXPECT_EQ(error, GetParam().error);
}

const BadScript BAD_SCRIPTS[] = {
    {"KeyNamesAreCaseSensitive", "Enter\n\nenter", "line 3: bad token 'enter'"},
    {"UnknownKeyName", "Ctrl-X", "line 1: bad token 'Ctrl-X'"},
    {"TextWithoutItsClosingQuote", "\"abc", "line 1: unterminated quoted text"},
    {"LoneQuote", "x \"", "line 1: unterminated quoted text"},
    {"TextAcrossALineEnd", "\"ab\ncd\"", "line 1: unterminated quoted text"},
    {"TextRunningIntoAWord", "x \"ab\"c", "line 1: bad token '\"ab\"c'"},
    {"PollAtTheEnd", "a\n@poll", "line 2: @poll without a count"},
    {"PollCountAfterAComment", "@poll # 3\n4x", "line 2: @poll without a count (found '4x')"},
    {"PollCountNotANumber", "@poll x", "line 1: @poll without a count (found 'x')"},
    {"PollCountNegative", "@poll -1 x", "line 1: @poll without a count (found '-1')"},
    {"PollCountEndingInALetter", "@poll 99999999999999x y",
     "line 1: @poll without a count (found '99999999999999x')"},
    {"CodeEndingInALetter", "code:99999999x", "line 1: bad token 'code:99999999x'"},
    {"CodeAbove65535", "code:65536", "line 1: key code above 65535 in 'code:65536'"},
    {"CodeWithoutDigits", "code:", "line 1: bad token 'code:'"},
    {"CodeWithASign", "code:+5", "line 1: bad token 'code:+5'"},
    {"CodeInHexadecimal", "code:0x41", "line 1: bad token 'code:0x41'"},
    {"DirectivesAreCaseSensitive", "@Screen", "line 1: bad token '@Screen'"},
};

// The generated test names come from the name field, so each name must be made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KeyScriptErrors, ::testing::ValuesIn(BAD_SCRIPTS),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quillmere
