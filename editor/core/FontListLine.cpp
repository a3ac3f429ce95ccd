/*
 * Splits font-list lines into five trimmed fields, reads a whole file of them, and derives the
 * table's point sizes from the screen resolution.
 */
#include "editor/core/FontListLine.h"

#include <wx/textfile.h>

FontListEntry SplitFontListLine(const wxString& line)
{
    FontListEntry entry;
    wxString rest = line;
    for (int i = 0; i < 4; ++i) {
        const int comma = rest.Find(',');
        // With no comma left, the whole remainder becomes the field and rest is left unchanged,
        // which is why later fields repeat it.
        wxString field = comma == wxNOT_FOUND ? rest : rest.Left(comma);
        entry.fields[i] = field.Trim(true).Trim(false);
        if (comma != wxNOT_FOUND)
            rest.erase(0, comma + 1);
    }
    // Whatever follows the fourth comma, further commas included.
    entry.fields[4] = rest.Trim(true).Trim(false);
    return entry;
}

std::vector<FontListEntry> ReadFontListFile(const wxString& path)
{
    std::vector<FontListEntry> entries;
    wxTextFile file;
    if (!file.Open(path, *wxConvCurrent))
        return entries;
    entries.reserve(file.GetLineCount());
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        entries.push_back(SplitFontListLine(file.GetLine(i)));
    return entries;
}

int FontTablePointSize(int entry, int screenPPI)
{
    static constexpr int kScaledSizes[kFontTableSize] = {864, 1152, 864, 1152, 1536, 2304, 3456, 4608};
    if (entry < 0 || entry >= kFontTableSize)
        return 0;
    // Example: entry 1 at 96 PPI gives 1152 / 96 = 12 points; at 144 PPI it gives 8.
    return kScaledSizes[entry] / (screenPPI > 0 ? screenPPI : 96);
}
