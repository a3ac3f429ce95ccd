/*
 * Reads and changes single keys of the settings file by opening a fresh wxFileConfig for each
 * call. Nothing is cached, so every read sees the file as it is now. A read never creates the
 * file; a change creates it only when the stored value differs.
 */
#include "app/core/Settings.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

#include "app/core/UserFolders.h"

namespace {

// wxFileConfig writes on destruction only what a Write made dirty; reading writes nothing.
wxFileConfig Open(const wxString& file)
{
    return wxFileConfig(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
}

template <typename T>
bool ChangeIn(const wxString& file, const wxString& key, const T& value)
{
    if (file.empty())
        return false;
    wxFileConfig config = Open(file);
    T stored{};
    // A failed read leaves stored default-constructed, and then the value is written even when it
    // equals that default.
    if (config.Read(key, &stored) && stored == value)
        return true;
    wxFileName::Mkdir(wxFileName(file).GetPath(), 0700, wxPATH_MKDIR_FULL);
    return config.Write(key, value) && config.Flush();
}

}  // namespace

Settings::Settings() : m_file(SettingsFile()) {}

bool Settings::Read(const wxString& key, bool fallback) const
{
    bool value = fallback;
    if (!m_file.empty() && wxFileExists(m_file))
        Open(m_file).Read(key, &value, fallback);
    return value;
}

wxString Settings::Read(const wxString& key, const wxString& fallback) const
{
    wxString value = fallback;
    if (!m_file.empty() && wxFileExists(m_file))
        Open(m_file).Read(key, &value, fallback);
    return value;
}

bool Settings::Change(const wxString& key, bool value) const
{
    return ChangeIn(m_file, key, value);
}

bool Settings::Change(const wxString& key, const wxString& value) const
{
    return ChangeIn(m_file, key, value);
}
