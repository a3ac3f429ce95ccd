#pragma once
// Text rules of the editor font table that need no screen.

#include <array>
#include <vector>

#include <wx/string.h>

// One line of "Resource/FontList.txt" as five fields. Fields 1 to 4 end at the next comma;
// field 5 takes all that is left, commas included. On a line with fewer than four commas
// the last field found repeats into the fields after it. Every field is trimmed.
struct FontListEntry {
    std::array<wxString, 5> fields;
};

FontListEntry SplitFontListLine(const wxString& line);

// Every line of the file, empty ones included, as one record each. The toolkit splits
// lines at "\n", "\r\n" or "\r". A file that cannot be opened gives no records (and the
// toolkit logs why).
std::vector<FontListEntry> ReadFontListFile(const wxString& path);

constexpr int kFontTableSize = 8;
// Point size of table entry 0..7 at the given horizontal resolution: a constant (96 times
// the size at 96 PPI) divided by the resolution, remainder dropped. A resolution the screen
// could not report (0 or less) is taken as 96 rather than dividing by it.
int FontTablePointSize(int entry, int screenPPI);
