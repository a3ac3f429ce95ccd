#pragma once
// Where Lumora keeps what outlives a run, by the XDG base directory rules.

#include <wx/string.h>

// The XDG folder a variable names (XDG_STATE_HOME, XDG_CONFIG_HOME, ...) when it is an
// absolute path, as the rules require; otherwise home + fallback (".local/state",
// ".config"). Empty when neither is usable.
wxString XdgFolder(const wxString& variableValue, const wxString& home, const wxString& fallback);
// The same, read from the environment.
wxString XdgFolder(const char* variable, const wxString& fallback);

// The settings file: $XDG_CONFIG_HOME/lumora/settings.conf.
wxString SettingsFile();
