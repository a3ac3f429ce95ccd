/*
 * Works out XDG base folders from plain strings or from the environment. For example, HOME=/home/u
 * with XDG_CONFIG_HOME unset or relative gives /home/u/.config/lumora/settings.conf, and without
 * an absolute HOME the settings path is empty.
 */
#include "app/core/UserFolders.h"

#include <cstdlib>

wxString XdgFolder(const wxString& variableValue, const wxString& home, const wxString& fallback)
{
    if (variableValue.StartsWith("/"))
        return variableValue;
    if (home.StartsWith("/"))
        return home + "/" + fallback;
    return wxString();
}

wxString XdgFolder(const char* variable, const wxString& fallback)
{
    const char* value = std::getenv(variable);
    const char* home = std::getenv("HOME");
    return XdgFolder(value ? wxString(value, *wxConvFileName) : wxString(),
                     home ? wxString(home, *wxConvFileName) : wxString(), fallback);
}

wxString SettingsFile()
{
    const wxString folder = XdgFolder("XDG_CONFIG_HOME", ".config");
    return folder.empty() ? wxString() : folder + "/lumora/settings.conf";
}
