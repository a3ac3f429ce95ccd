#include "app/core/ChooserFolders.h"

wxString ChooserSettingKey(ChooserKind kind)
{
    switch (kind) {
    case ChooserKind::Script: return "Folders/Scripts";
    case ChooserKind::Model: return "Folders/Models";
    case ChooserKind::Image: return "Folders/Images";
    case ChooserKind::Picture: return "Folders/SavedImages";
    }
    return wxString();
}

namespace {

// The program's own folder for a kind, as the source tree has it; the model chooser has none
// and starts where Lumora was started, as every chooser of an installed Lumora does.
wxString FirstFolder(ChooserKind kind, const ChooserPlaces& places, const FolderChecks& checks)
{
    if (kind == ChooserKind::Picture)
        return !places.picturesFolder.empty() && checks.isFolder(places.picturesFolder) ? places.picturesFolder
                                                                                        : places.home;
    if (places.installed || kind == ChooserKind::Model)
        return places.launchFolder;
    return kind == ChooserKind::Script ? "GL" : "Resource";
}

}  // namespace

wxString ChooserStartFolder(ChooserKind kind, bool saving, const wxString& remembered, const ChooserPlaces& places,
                            const FolderChecks& checks)
{
    const auto usable = [&](const wxString& folder) {
        return !folder.empty() && checks.isFolder(folder) && (!saving || checks.writable(folder));
    };
    if (usable(remembered))
        return remembered;
    const wxString first = FirstFolder(kind, places, checks);
    if (usable(first) || (!saving && !first.empty()))
        return first;
    if (usable(places.launchFolder))
        return places.launchFolder;
    return places.home;
}
