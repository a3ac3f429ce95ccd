// Keeping the documents' unsaved texts, without a window: what is written when, what goes,
// and how a folder that cannot be written is told.

#include "app/core/RecoveryKeeper.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>

#include "support/TempFolder.h"

namespace {

// Each stage is named by its own file in the folder, in the order vert, geom, frag.
const wxString kStageNames[3] = {"vert", "geom", "frag"};

// Makes one document per argument, in stage order. A null text is an unmodified stage with nothing
// set; any other text is a modified stage holding that text under a fixed path and encoding.
std::vector<UnsavedDocument> Documents(std::initializer_list<const char*> texts)
{
    std::vector<UnsavedDocument> documents;
    for (const char* text : texts) {
        UnsavedDocument document;
        document.modified = text != nullptr;
        if (text)
            document.stage = {text, "/home/u/a.x", "UTF-8"};
        documents.push_back(document);
    }
    return documents;
}

// Parses the named file as a recovery file and returns its text. A missing file, a failed open and
// bytes the parser refuses all give "(none)", so an absent stage is told apart from an empty text.
wxString Held(const wxString& folder, const wxString& name)
{
    RecoveredStage stage;
    wxFile file;
    std::string bytes;
    if (wxFileExists(folder + "/" + name) && file.Open(folder + "/" + name)) {
        bytes.resize(size_t(file.Length()));
        file.Read(bytes.data(), bytes.size());
    }
    return ParseRecoveryFile(bytes, stage) ? stage.text : wxString("(none)");
}

class Keeper : public testing::Test {
protected:
    TempFolder m_temp{"keeper"};
    wxString m_root = wxString::FromUTF8(m_temp.Path("recovery"));
    // The root lies inside the temporary folder and nothing makes it in advance; the first test
    // finds it still absent after a keep.
    RecoveryKeeper m_keeper{m_root, {"vert", "geom", "frag"}, [] {}};
};

TEST_F(Keeper, NothingUnsavedMakesNoFolder)
{
    EXPECT_TRUE(m_keeper.Keep(Documents({nullptr, nullptr, nullptr})));
    EXPECT_TRUE(m_keeper.Path().empty());
    EXPECT_FALSE(wxDirExists(m_root));
}

TEST_F(Keeper, ModifiedTextsAreWrittenAndGoOnceSavedOrDiscarded)
{
    ASSERT_TRUE(m_keeper.Keep(Documents({"one", nullptr, "three"})));
    const wxString folder = m_keeper.Path();
    ASSERT_TRUE(wxDirExists(folder));
    EXPECT_EQ(Held(folder, "vert"), "one");
    EXPECT_EQ(Held(folder, "geom"), "(none)");
    EXPECT_EQ(Held(folder, "frag"), "three");

    // Only "vert" is still modified, so its file is rewritten with the new text. The "frag" file
    // is gone because that stage is no longer modified.
    ASSERT_TRUE(m_keeper.Keep(Documents({"one more", nullptr, nullptr})));
    EXPECT_EQ(Held(folder, "vert"), "one more");
    EXPECT_EQ(Held(folder, "frag"), "(none)");
    EXPECT_EQ(m_keeper.Path(), folder) << "one folder for the whole run";
}

// A text already kept is not written again: the keep runs before every build and at every
// pause in the typing.
TEST_F(Keeper, AnUnchangedTextIsNotWrittenAgain)
{
    ASSERT_TRUE(m_keeper.Keep(Documents({"one", nullptr, nullptr})));
    // With the file deleted behind the keeper's back, keeping the same text again leaves it
    // absent. So the keeper skips a text equal to what it last wrote rather than checking the
    // disk.
    ASSERT_TRUE(wxRemoveFile(m_keeper.Path() + "/vert"));
    ASSERT_TRUE(m_keeper.Keep(Documents({"one", nullptr, nullptr})));
    EXPECT_EQ(Held(m_keeper.Path(), "vert"), "(none)");
    ASSERT_TRUE(m_keeper.Keep(Documents({"two", nullptr, nullptr})));
    EXPECT_EQ(Held(m_keeper.Path(), "vert"), "two");
}

TEST_F(Keeper, AFolderThatCannotBeMadeIsToldOnceAndNothingIsWrittenAfter)
{
    // A file where the root's parent should be: no folder can be made below it.
    m_temp.Write("blocked", "");
    // "blocked" is a plain file, so no folder can be made at "blocked/recovery".
    RecoveryKeeper keeper(wxString::FromUTF8(m_temp.Path("blocked")) + "/recovery", {"vert", "geom", "frag"}, [] {});
    EXPECT_FALSE(keeper.Keep(Documents({"one", nullptr, nullptr})));
    // Only the first keep reports the failure. Later keeps return true while still writing
    // nothing.
    EXPECT_TRUE(keeper.Keep(Documents({"two", nullptr, nullptr}))) << "said once";
    EXPECT_TRUE(keeper.Path().empty());
}

TEST_F(Keeper, AnEndByTheUsersChoiceRemovesTheFolderAnotherLeavesItForTheNextStart)
{
    ASSERT_TRUE(m_keeper.Keep(Documents({nullptr, "kept", nullptr})));
    const wxString folder = m_keeper.Path();
    // Release ends the run without removing its folder, so a later claim can take that folder as a
    // leftover.
    m_keeper.Release();
    EXPECT_TRUE(m_keeper.Path().empty());
    {
        std::vector<Leftover> leftovers = ClaimLeftovers(m_root, kStageNames);
        ASSERT_EQ(leftovers.size(), 1u) << "the lock went with the release";
        EXPECT_EQ(leftovers[0].Stage(1).text, "kept");
    }

    RecoveryKeeper next(m_root, {"vert", "geom", "frag"}, [] {});
    ASSERT_TRUE(next.Keep(Documents({"new", nullptr, nullptr})));
    const wxString nextFolder = next.Path();
    ASSERT_NE(nextFolder, folder);
    // RemoveAll, the end by the user's choice, deletes this run's folder and empties Path.
    next.RemoveAll();
    EXPECT_FALSE(wxDirExists(nextFolder));
    EXPECT_TRUE(next.Path().empty());
}

}  // namespace
