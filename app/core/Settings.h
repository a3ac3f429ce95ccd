#pragma once
// What Lumora keeps between runs, in one settings file (SettingsFile()). The file is written
// only when a value really changes: a run in which the user changed nothing and used no
// chooser leaves no file behind, and a value read at start is never written back.

#include <wx/string.h>

class Settings {
public:
    // The user's settings file.
    Settings();
    // Another file, for tests; an empty path keeps nothing.
    explicit Settings(const wxString& file) : m_file(file) {}

    bool Read(const wxString& key, bool fallback) const;
    wxString Read(const wxString& key, const wxString& fallback) const;
    // Stores the value unless the file holds it already; the file and its folder are made on
    // the first change. False when it could not be written.
    bool Change(const wxString& key, bool value) const;
    bool Change(const wxString& key, const wxString& value) const;

    const wxString& File() const { return m_file; }

private:
    wxString m_file;
};
