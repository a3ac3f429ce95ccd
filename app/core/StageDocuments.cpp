/*
 * Keeps, for each document, the text last synced with its file and the text the watcher last
 * found, and checks incoming disk texts against them. Synced sets both, so a load or save resets
 * what counts as already seen.
 */
#include "app/core/StageDocuments.h"

#include <algorithm>

#include <wx/filename.h>

#include "render/core/ShaderText.h"

SavePlan PlanSave(const std::vector<bool>& chosen, const std::vector<wxString>& paths,
                  const std::function<bool(const wxString&)>& writable)
{
    SavePlan plan;
    // When every path is empty, including when there are no documents, the plan is the whole
    // script, whatever was chosen.
    if (std::all_of(paths.begin(), paths.end(), [](const wxString& path) { return path.empty(); })) {
        plan.wholeScript = true;
        return plan;
    }
    for (size_t document = 0; document < paths.size(); ++document) {
        if (document >= chosen.size() || !chosen[document])
            continue;
        // Because of the short-circuit, writable is asked only about chosen documents that have a
        // path.
        plan.steps.push_back({document, paths[document].empty() || !writable(paths[document])});
    }
    return plan;
}

void StageDocuments::Synced(size_t document, const wxString& path, const wxString& text, const wxString& encoding)
{
    DocumentFile& file = m_files[document];
    file.encoding = encoding;
    file.diskPath = path;
    file.diskText = file.seenText = text;
}

bool StageDocuments::MustAskBeforeReplacing(size_t document, const wxString& path, const DecodedText* onDisk) const
{
    const DocumentFile& file = m_files[document];
    if (file.diskPath.empty() || !(wxFileName(path) == wxFileName(file.diskPath)) || !onDisk)
        return false;
    // A file that no longer reads as text is not what Lumora wrote either.
    return onDisk->encoding.empty() || onDisk->text != file.diskText;
}

FileNews StageDocuments::Changed(size_t document, const DecodedText& found, bool edited)
{
    DocumentFile& file = m_files[document];
    // An empty encoding means the file did not decode as text, and that counts as nothing new.
    if (found.encoding.empty() || found.text == file.seenText)
        return FileNews::None;
    if (!edited)
        return FileNews::Reload;
    file.seenText = found.text;
    return FileNews::KeepEdits;
}
