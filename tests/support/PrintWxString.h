#pragma once
// Lets test failures show wxString values as text rather than as code points.

#include <ostream>

#include <wx/string.h>

inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_str().data() << '"';
}
