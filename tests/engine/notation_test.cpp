// Move text both ways: every kind of move written and read back, names off
// the hexagon and malformed texts refused, and the names of all 61 cells.
#include <gtest/gtest.h>

#include "engine/notation.h"

namespace quillmere {
namespace {

constexpr Cell A1 = 22, A5 = 26, B2 = 33, C5 = 46, I9 = 110;

TEST(Notation, EveryKindOfMoveReadsBackAsWritten) {
  struct Case {
    Cell from, to;
    const char* text;
  };
  const Case cases[] = {
      {NO_CELL, B2, "B2"}, {A5, C5, "A5-C5"}, {NO_CELL, MOVE_PASS, "--"}, {A1, I9, "A1-I9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(move_text(c.from, c.to), c.text);
    const auto move = read_move_text(c.text);
    ASSERT_TRUE(move) << c.text;
    EXPECT_EQ(move->from, c.from) << c.text;
    EXPECT_EQ(move->to, c.to) << c.text;
  }
}

TEST(Notation, TextsThatNameNoMoveAreRefused) {
  for (const char* text : {"", "B", "b2", "B0", "A6", "I1", "J5", "Z9", "B2 ", " B2", "A5C5", "A5-", "-C5",
                           "A5_C5", "A6-C5", "A5-I1", "---", "-", "..", "A5-C5-E5"})
    EXPECT_FALSE(read_move_text(text)) << "'" << text << "'";
}

TEST(Notation, EachCellOfTheHexagonHasTheNameOfItsRowAndColumn) {
  int named = 0;
  for (int x = 0; x < 256; ++x) {
    if (!is_playable(x)) continue;
    const auto name = cell_name(static_cast<Cell>(x));
    EXPECT_EQ(cell_named({name.data(), name.size()}), x);
    ++named;
  }
  EXPECT_EQ(named, 61);
  for (const char* text : {"A6", "I4", "J1", "A0", "a1", "A", "A12", "--", "  ", ""})
    EXPECT_EQ(cell_named(text), NO_CELL) << text;
}

}  // namespace
}  // namespace quillmere
