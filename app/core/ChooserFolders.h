#pragma once
// Where each file chooser starts. Every kind of file has a chooser of its own that remembers
// the folder it was last used in, across runs; before its first use it starts where the
// program's files of that kind are (the shaders in "GL", the images in "Resource") when
// Lumora runs from its source folder, and where the user started Lumora from when it runs
// installed (its data folder belongs to the system and is nobody's working place). A save
// never starts in a folder the user cannot write.

#include <functional>

#include <wx/string.h>

enum class ChooserKind { Script, Model, Image, Picture };

// The settings key the kind's last folder is kept under.
wxString ChooserSettingKey(ChooserKind kind);

struct ChooserPlaces {
    // The folder Lumora was started from, before it moved into its data folder.
    wxString launchFolder;
    // It works in its installed data folder rather than in the folder it was started from.
    bool installed = false;
    // The user's pictures folder (XDG), where saved frames go first; empty when there is none.
    wxString picturesFolder;
    wxString home;
};

struct FolderChecks {
    std::function<bool(const wxString&)> isFolder;
    std::function<bool(const wxString&)> writable;
};

// remembered is the folder the kind's chooser was last used in (empty before any use).
wxString ChooserStartFolder(ChooserKind kind, bool saving, const wxString& remembered, const ChooserPlaces& places,
                            const FolderChecks& checks);
