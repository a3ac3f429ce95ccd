// Which folders are watched for the documents' files, and which documents an event names.

#include "app/core/StageFileWatcher.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "support/TempFolder.h"

namespace {

// Relative names resolve against the working folder, so "a.vert" and "./b.frag" both give the temp
// folder and it is listed once; an empty name adds nothing, and "gone/a.frag" adds nothing because
// that folder does not exist.
TEST(StageFileWatch, EachExistingFolderOfTheFilesOnceAndAbsolute)
{
    const TempFolder temp("watch");
    wxMkdir(temp.Path(wxString("sub")));
    // The temp folder becomes the working folder while inside lives, so relative names below
    // resolve into it.
    const WorkingFolder inside(temp.Path());
    const wxString root = wxString::FromUTF8(temp.Path());
    const wxArrayString folders = FoldersToWatch({"a.vert", "", root + "/sub/a.geom", "./b.frag", "gone/a.frag"});
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], root);
    EXPECT_EQ(folders[1], root + "/sub");
    EXPECT_TRUE(FoldersToWatch({"", ""}).empty());
}

TEST(StageFileWatch, AnEventNamesTheDocumentsOfItsFileOrOfARenamesNewName)
{
    const TempFolder temp("watch");
    const WorkingFolder inside(temp.Path());
    const wxString root = wxString::FromUTF8(temp.Path());
    // Index 1 has no file, and indices 0 and 3 hold the same name, so one event names both.
    const std::vector<wxString> paths = {"a.vert", "", root + "/a.frag", "a.vert"};
    struct Case {
        const char* what;
        wxString path, newPath;
        bool rename;
        std::vector<size_t> named;
    };
    const Case cases[] = {
        {"a relative name's file", root + "/a.vert", "", false, {0, 3}},
        {"an absolute name's file", root + "/a.frag", "", false, {2}},
        {"another file", root + "/b.frag", "", false, {}},
        {"a new file renamed over it", root + "/a.frag.tmp", root + "/a.frag", true, {2}},
        {"the new name counts only for a rename", root + "/x", root + "/a.frag", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilesNamedBy(paths, c.path, c.newPath, c.rename), c.named) << c.what;
}

}  // namespace
