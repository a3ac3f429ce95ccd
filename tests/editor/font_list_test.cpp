/*
 * Tests the editor's font list rules on plain values: splitting a line into five trimmed fields,
 * reading a file into one record per line, and scaling the font table's point sizes to the
 * screen's resolution. The cases are checked field by field, so a failure names the line and the
 * field.
 */
#include "editor/core/FontListLine.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include "support/TempFolder.h"

namespace {

TEST(FontListLine, SplitsIntoFiveTrimmedFields)
{
    struct Case {
        const char* line;
        std::array<const char*, 5> fields;
    };
    // The fifth field keeps the rest of the line, commas included; a line with fewer than five
    // fields repeats its last field into the missing ones.
    const Case cases[] = {
        {"a,b,c,d,e", {"a", "b", "c", "d", "e"}},
        {" one , two,three ,  four,five , six ", {"one", "two", "three", "four", "five , six"}},
        {"first, second", {"first", "second", "second", "second", "second"}},
        {"alone", {"alone", "alone", "alone", "alone", "alone"}},
        {"", {"", "", "", "", ""}},
        {",,,,", {"", "", "", "", ""}},
        {"a,,b", {"a", "", "b", "b", "b"}},
    };
    for (const Case& c : cases) {
        const FontListEntry entry = SplitFontListLine(c.line);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(entry.fields[i], c.fields[i]) << "line \"" << c.line << "\" field " << i + 1;
    }
}

TEST(FontListFile, OneRecordPerLineWhateverTheLineEnds)
{
    const TempFolder folder("fonts");
    // The lines end in "\r\n", "\r" and "\n", and the empty line still yields a record, so four
    // records result.
    const std::string path =
        folder.Write("font_list_test.txt", "Mono, 9, a, b, c\r\n\nSans,12\rSerif, 10, x, y, z, w\n");
    const std::vector<FontListEntry> entries = ReadFontListFile(path);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].fields[4], "c");
    EXPECT_EQ(entries[1].fields[0], "");
    EXPECT_EQ(entries[2].fields[3], "12");
    EXPECT_EQ(entries[3].fields[4], "z, w");
}

TEST(FontListFile, MissingFileGivesNoRecords)
{
    // Silences the log message the failed open would raise.
    wxLogNull quiet;
    EXPECT_TRUE(ReadFontListFile("no/such/FontList.txt").empty());
}

TEST(FontTable, PointSizesFollowTheScreenResolution)
{
    struct Case {
        int ppi;
        std::array<int, kFontTableSize> sizes;
    };
    // The expected sizes are the 96 ppi sizes scaled by 96/ppi and rounded down: 48 at 120 ppi
    // gives 38.4, so 38.
    const Case cases[] = {
        {96, {9, 12, 9, 12, 16, 24, 36, 48}},
        {120, {7, 9, 7, 9, 12, 19, 28, 38}},
        {144, {6, 8, 6, 8, 10, 16, 24, 32}},
        {0, {9, 12, 9, 12, 16, 24, 36, 48}},  // an unreported resolution never divides by zero
    };
    for (const Case& c : cases)
        for (int i = 0; i < kFontTableSize; ++i)
            EXPECT_EQ(FontTablePointSize(i, c.ppi), c.sizes[i]) << "ppi " << c.ppi << " entry " << i;
}

}  // namespace
