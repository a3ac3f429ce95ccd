// Text rules of the shader editors, on plain values.

#include <gtest/gtest.h>

#include <vector>

#include "editor/core/EditorText.h"

namespace {

TEST(MarkableLines, KeepsTheTextsLinesAscendingAndOnce)
{
    struct Case {
        std::vector<int> lines;
        int lineCount;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{}, 10, {}},
        {{3}, 10, {3}},
        {{1, 10}, 10, {1, 10}},            // the first and the last line
        {{0, -4, 11, 99}, 10, {}},         // before the first, past the last
        {{7, 2, 7, 5, 2}, 10, {2, 5, 7}},  // a log names a line once per message
        {{9, 0, 4, 12, 4}, 10, {4, 9}},
        {{1}, 0, {}},  // an empty text has no line to mark
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkableLines(c.lines, c.lineCount), c.expected) << testing::PrintToString(c.lines);
}

}  // namespace
