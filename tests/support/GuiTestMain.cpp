// Entry of the GUI test executables: starts the toolkit without running its main loop, starts
// Lumora as the program does (StartLumora), then runs the tests with an active event loop that
// PumpUntil drives.

#include "support/GuiTestMain.h"

#include "support/GuiChild.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/ui/FrameMain_cls.h"
#include "app/ui/Startup.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/core/ShaderText.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/StartState.h"
#include "support/TempFolder.h"

namespace {

FrameMain_cls* g_frame = nullptr;
wxModalDialogHook* g_dialogGuard = nullptr;
FirstPaint g_firstPaint;
wxGUIEventLoop* g_loop = nullptr;

// A failed toolkit assertion (or an unexpected modal dialog under wxTEST_DIALOG) is a test
// failure, not a message box that would wait forever.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << func << ": " << cond << " " << msg;
}

// Any modal dialog that no wxTEST_DIALOG expects fails the test and is dismissed at once,
// so a surprise message box cannot hang the run. wxTEST_DIALOG's own hook, registered
// later, is asked first.
class FailUnexpectedDialog : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

FrameMain_cls* TestFrame()
{
    return g_frame;
}

bool TypeInto(FrameMain_cls* frame, int stage, const wxString& text)
{
    wxRichTextCtrl* editor = frame->editorPanel->Editor(stage)->GetTextCtrl();
    frame->Raise();
    editor->SetFocus();
    if (!PumpUntil([&] { return editor->HasFocus(); }))
        return false;
    editor->SetInsertionPointEnd();
    wxUIActionSimulator keys;
    keys.Text(text.utf8_str());
    return PumpUntil([&] { return editor->GetValue().EndsWith(text); });
}

std::vector<int> AllCommandIds()
{
    std::vector<int> ids;
    for (int first : {6000, 7000}) {
        for (int id = first; id < first + 600; ++id)
            ids.push_back(id);
    }
    return ids;
}

void BuildDefaultProgram()
{
    const char* const files[3] = {"GL/GouraudBasic.vert", "GL/GouraudBasic.geom", "GL/GouraudBasic.frag"};
    for (int stage = 0; stage < 3; ++stage)
        g_frame->stageSources[stage] = ReadShaderFile(files[stage]);
    g_frame->glView->RebuildProgram();
    PumpPending();
}

RealDialogsAllowed::RealDialogsAllowed()
{
    g_dialogGuard->Unregister();
}
RealDialogsAllowed::~RealDialogsAllowed()
{
    g_dialogGuard->Register();
}

const FirstPaint& FirstPaintOutcome()
{
    return g_firstPaint;
}

void PumpPending()
{
    for (int i = 0; i < 3; ++i) {
        g_loop->YieldFor(wxEVT_CATEGORY_ALL);
        wxTheApp->ProcessPendingEvents();
    }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        PumpPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Recovery files and settings of the test windows go to a folder of this process, never
    // the user's; set before the toolkit starts, which reads them too. A child scenario is
    // given its folder by the test that starts it.
    const char* const childScenario = getenv("LUMORA_GUI_CHILD");
    std::optional<TempFolder> userFolders;
    if (!childScenario) {
        userFolders.emplace("gui-state");
        setenv("XDG_STATE_HOME", userFolders->Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", userFolders->Path("config").c_str(), 1);
    }
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "The toolkit could not start: is there a display?\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    FailUnexpectedDialog dialogGuard;
    dialogGuard.Register();
    g_dialogGuard = &dialogGuard;

    // Without the quit signals, so that Ctrl+C ends a run as it ends any program, rather than
    // closing the window under the tests; a test that needs them registers them itself. And
    // without the recovery offer: the tests make it themselves, and answer it.
    StartedLumora lumora =
        StartLumora({.quitSignalsCloseWindow = false, .offerRecovery = false, .files = {}, .launchFolder = {}});
    g_frame = lumora.frame;
    // Made active only now, as the program's loop runs only after start-up.
    g_loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(g_loop);
    g_firstPaint.painted = PumpUntil([] { return g_frame->glView->IsGLReady(); });
    PumpPending();
    g_firstPaint.errorText = g_frame->errorWindow->GetValue();
    g_firstPaint.title = g_frame->GetTitle();
    g_firstPaint.caretStatus = g_frame->GetStatusBar()->GetStatusText(1);
    NoteStartState(g_frame);

    const int result = childScenario ? RunChildScenario(childScenario) : RUN_ALL_TESTS();

    // A scenario may have closed the window already.
    if (wxTopLevelWindows.Find(g_frame))
        g_frame->Destroy();
    PumpPending();
    wxEventLoopBase::SetActive(nullptr);
    delete g_loop;
    lumora.locale.reset();  // before the toolkit's translations go
    wxEntryCleanup();
    return result;
}
