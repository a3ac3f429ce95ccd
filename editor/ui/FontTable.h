#pragma once
// The application-wide font table, filled once at start-up before any window exists.

#include <vector>

#include <wx/font.h>

#include "editor/core/FontListLine.h"

extern int ScreenPPI;
// Entry 0 is the editor font. Empty (invalid) fonts until BuildFontTable runs.
extern wxFont FontTable[kFontTableSize];
// The records of "Resource/FontList.txt", in file order; stored, not interpreted.
extern std::vector<FontListEntry> FontList;

// Measures the screen, fills the table and reads the font list. Precondition: the GUI
// toolkit is initialised (a screen device context can be opened).
void BuildFontTable();

// Millimetres covered by one horizontal screen pixel, measured afresh on each call.
float MillimetresPerPixel();
// Width in pixels of text set in the editor font. Precondition: BuildFontTable has run.
int MeasureTextWidth(const wxString& text);
