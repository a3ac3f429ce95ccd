// The file choosers as a user meets them: each kind starts where it was last used (kept
// across runs), an installed Lumora's choosers start where the user started it, an open
// never takes over a name a save proposed, the model chooser shows every format, and the
// settings file is written only when something was changed or chosen.

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/testing.h>
#include <wx/tokenzr.h>

#include "app/core/ChooserFolders.h"
#include "app/core/Settings.h"
#include "app/core/UserFolders.h"
#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "support/AnswerFileDialog.h"
#include "support/GuiChild.h"
#include "support/StageFilesTest.h"

namespace {

using namespace std::chrono_literals;

// What a chooser was opened with; it answers with path (an empty one cancels).
struct ChooserSeen {
    wxString folder, fileName, wildcard;
    int filterIndex = -1;
};

class SeeChooser : public wxExpectModalBase<wxFileDialog, SeeChooser> {
public:
    SeeChooser(const wxString& path, ChooserSeen* seen) : m_path(path), m_seen(seen) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *m_seen = {dialog->GetDirectory(), dialog->GetFilename(), dialog->GetWildcard(), dialog->GetFilterIndex()};
        return AnswerWithPath(dialog, m_path);
    }

private:
    wxString m_path;
    ChooserSeen* m_seen;
};

wxString Absolute(const wxString& folder)
{
    wxFileName name = wxFileName::DirName(folder);
    name.MakeAbsolute();
    return name.GetPath();
}

class Choosers : public StageFilesTest {
protected:
    // Runs a command whose chooser answers with path; gives the folder it started in.
    wxString StartOf(int tool, const wxString& path, const wxString& text = wxEmptyString)
    {
        ChooserSeen seen;
        wxTEST_DIALOG(Ribbon(tool, text), SeeChooser(path, &seen));
        PumpPending();
        return Absolute(seen.folder);
    }
    wxString Folder(const wxString& name)
    {
        wxFileName::Mkdir(Path(name), 0700, wxPATH_MKDIR_FULL);
        return Absolute(Path(name));
    }
    wxString Image(const wxString& folder)
    {
        wxImage image(4, 4);
        image.SaveFile(folder + "/i.png", wxBITMAP_TYPE_PNG);
        return folder + "/i.png";
    }
    wxString Model(const wxString& folder)
    {
        WriteBytes(folder + "/m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        return folder + "/m.obj";
    }
};

TEST_F(Choosers, EachKindStartsWhereItWasLastUsed)
{
    // First uses, from the source folder: the images in Resource, the shaders in GL, the
    // models where Lumora was started.
    const wxString images = Folder("images"), models = Folder("models"), shaders = Folder("shaders");
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_TEXTURE0, Image(images)), Absolute("Resource"));
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_MODEL, Model(models)), Absolute(wxGetCwd()));
    WriteBytes(shaders + "/s.frag", "void main() {}\n");
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_SCRIPT, shaders + "/s.frag", "frag"), Absolute("GL"));
    m_panel->Editor(2)->SetModified(false);

    // Each again where it was used last, whatever the others did in between.
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_MODEL, ""), models);
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_TEXTURE1, ""), images);
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_SCRIPT, "", "vert"), shaders);

    // Kept for the next run.
    EXPECT_EQ(Settings().Read(ChooserSettingKey(ChooserKind::Model), wxString()), models);
    EXPECT_EQ(Settings().Read(ChooserSettingKey(ChooserKind::Image), wxString()), images);
}

TEST_F(Choosers, InstalledTheyStartWhereLumoraWasStarted)
{
    const wxString launch = Folder("started-here");
    m_frame->SetLaunchPlace(launch, true);
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_TEXTURE0, ""), launch);
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_MODEL, ""), launch);
    EXPECT_EQ(StartOf(ID_TOOL_OPEN_SCRIPT, ""), launch);

    // A picture is saved among the user's pictures, or at home where there is no such folder.
    ChooserSeen seen;
    wxTEST_DIALOG(Menu(ID_MENU_SAVE_IMAGE), SeeChooser("", &seen));
    const wxString pictures = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    EXPECT_EQ(Absolute(seen.folder), Absolute(wxDirExists(pictures) ? pictures : wxGetHomeDir()));
    EXPECT_EQ(seen.fileName, "lumora.png");
}

// A Save As proposes the stage's own file; cancelled, that name must not select a file in the
// next open, whose filter is its own command's.
TEST_F(Choosers, AnOpenNeverTakesTheNameASaveProposed)
{
    m_frame->stageFilePaths[2] = Path("mine.frag");
    ChooserSeen seen;
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT_AS, "frag"), SeeChooser("", &seen));
    ASSERT_EQ(seen.fileName, "mine.frag");
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_SCRIPT, "vert"), SeeChooser("", &seen));
    EXPECT_EQ(seen.fileName, "");
    EXPECT_EQ(seen.wildcard, "Vertex Shader (*.vert)|*.vert");
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), SeeChooser("", &seen));
    EXPECT_EQ(seen.fileName, "");
}

TEST_F(Choosers, TheModelChooserOpensOnEveryFormat)
{
    ChooserSeen seen;
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), SeeChooser("", &seen));
    // The entries alternate description and patterns.
    const wxArrayString parts = wxStringTokenize(seen.wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
    ASSERT_GT(parts.size(), size_t(2 * seen.filterIndex + 1)) << seen.wildcard;
    ASSERT_GE(seen.filterIndex, 0);
    EXPECT_TRUE(parts[2 * seen.filterIndex].StartsWith("All supported models")) << parts[2 * seen.filterIndex];
    EXPECT_TRUE(parts[0].StartsWith("Wavfront .obj file")) << "the first entry stays as it was";
    for (const char* pattern : {"*.obj", "*.pov", "*.ply", "*.stl", "*.gltf", "*.glb"})
        EXPECT_TRUE(parts[2 * seen.filterIndex + 1].Contains(pattern)) << pattern;
}

// A whole run in a child, with its own settings folder: closed at once, or after a model
// was chosen (LUMORA_CHOOSE names it).
GUI_CHILD_SCENARIO(StartThenQuit)
{
    FrameMain_cls* frame = TestFrame();
    if (const char* model = getenv("LUMORA_CHOOSE")) {
        wxRibbonToolBarEvent open(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_OPEN_MODEL);
        ChooserSeen seen;
        wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(open), SeeChooser(wxString::FromUTF8(model), &seen));
    }
    frame->Close(false);
    return PumpUntil([] { return !wxTopLevelWindows.Find(TestFrame()); }, 20s) ? 0 : 3;
}

TEST_F(Choosers, ARunThatChangesNothingWritesNoSettings)
{
    const std::string model(Model(Folder("models")).utf8_str());
    for (bool choose : {false, true}) {
        const TempFolder user("settings-run");
        std::vector<std::pair<std::string, std::string>> environment = {{"XDG_CONFIG_HOME", user.Path("config")},
                                                                        {"XDG_STATE_HOME", user.Path("state")}};
        if (choose)
            environment.push_back({"LUMORA_CHOOSE", model});
        GuiChild child("StartThenQuit", environment);
        ASSERT_EQ(child.Wait(90s), 0) << child.Said();
        const Settings written(wxString::FromUTF8(user.Path("config/lumora/settings.conf")));
        EXPECT_EQ(wxFileExists(written.File()), choose) << (choose ? "a chooser was used" : "nothing was changed");
        if (choose) {
            EXPECT_EQ(written.Read(ChooserSettingKey(ChooserKind::Model), wxString()),
                      wxFileName(wxString::FromUTF8(model)).GetPath());
        }
    }
}

}  // namespace
