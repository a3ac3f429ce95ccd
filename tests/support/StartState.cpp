#include "support/StartState.h"

#include <wx/clrpicker.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/ribbon/toolbar.h>
#include <wx/textctrl.h>

#include "app/core/UserFolders.h"
#include "app/ui/CommandIds.h"
#include "app/ui/FileDialogEX.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/GuiTestMain.h"

namespace {

struct StartState {
    wxString stagePaths[3];
    wxString programTexts[3];
    bool liveRebuild = false;
    bool useShader = false;
    bool textureOn = false;
    int objectKind = 0;
    int cullMode = 0;
    bool playing = true;
    wxString parameterTexts[2];
    wxColour colours[3];
    wxString searchText;
};

StartState g_start;

// A menu command, as the menu sends it, so that the menu items and the tools show the choice too.
void Menu(FrameMain_cls* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(event);
}

void RestoreView(FrameMain_cls* frame)
{
    MainGLCanvas_cls* view = frame->glView;
    if (view->HasCapture())
        view->ReleaseMouse();
    view->SetUseShader(g_start.useShader);
    view->SetTextureOn(g_start.textureOn);
    // The object item also drops a loaded model; between shapes it keeps the camera, so the
    // start view is put back on its own.
    Menu(frame, g_start.objectKind == kScreenObject ? ID_OBJECT_SCREEN : ID_OBJECT_SPHERE + g_start.objectKind);
    view->ResetView();
    Menu(frame, ID_CULLING_DISABLE + g_start.cullMode);
    if (view->Playing() != g_start.playing)
        Menu(frame, ID_MENU_PLAY_PAUSE);
    wxRibbonToolBarEvent clear(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_CLEAR_TEXTURES);
    frame->GetEventHandler()->ProcessEvent(clear);
}

void RestorePanel(LeftPanel_cls* panel)
{
    // As typed, so whatever follows the texts hears of them.
    for (int i = 0; i < 2; ++i) {
        if (panel->parameterFields[i]->GetValue() != g_start.parameterTexts[i])
            panel->parameterFields[i]->SetValue(g_start.parameterTexts[i]);
    }
    for (int i = 0; i < 3; ++i)
        panel->colourPickers[i]->SetColour(g_start.colours[i]);
    if (panel->searchBox->GetValue() != g_start.searchText)
        panel->searchBox->SetValue(g_start.searchText);
}

void RestoreStages(FrameMain_cls* frame)
{
    for (int stage = 0; stage < 3; ++stage) {
        frame->stageFilePaths[stage] = g_start.stagePaths[stage];
        frame->Documents().SetEncoding(stage, wxEmptyString);
        frame->stageSources[stage] = g_start.programTexts[stage];
    }
    frame->glView->RebuildProgram();
    PumpPending();  // the build report
    frame->CopyProgramSourcesToEditors();
    for (int stage = 0; stage < 3; ++stage)
        frame->editorPanel->Editor(stage)->MarkLines({});
    frame->UpdateTitle();
    frame->WatchStageFiles();
    frame->WriteRecovery();
}

}  // namespace

void NoteStartState(FrameMain_cls* frame)
{
    const MainGLCanvas_cls* view = frame->glView;
    for (int stage = 0; stage < 3; ++stage) {
        g_start.stagePaths[stage] = frame->stageFilePaths[stage];
        g_start.programTexts[stage] = frame->glView->Shader().Source(stage);
    }
    g_start.liveRebuild = frame->LiveRebuild();
    g_start.useShader = view->UseShader();
    g_start.textureOn = view->TextureOn();
    g_start.objectKind = view->ObjectKind();
    g_start.cullMode = view->CullMode();
    g_start.playing = view->Playing();
    const LeftPanel_cls* panel = frame->editorPanel;
    for (int i = 0; i < 2; ++i)
        g_start.parameterTexts[i] = panel->parameterFields[i]->GetValue();
    for (int i = 0; i < 3; ++i)
        g_start.colours[i] = panel->colourPickers[i]->GetColour();
    g_start.searchText = panel->searchBox->GetValue();
}

void RestoreStartState(FrameMain_cls* frame)
{
    frame->FileDialog()->SetStartLocation(wxGetCwd(), wxEmptyString);
    PumpPending();
    // The choosers start as at a first start again: no folder remembered, run from here.
    frame->SetLaunchPlace(wxGetCwd(), false);
    if (wxFileExists(SettingsFile()))
        wxFileConfig(wxEmptyString, wxEmptyString, SettingsFile()).DeleteGroup("Folders");
    frame->SetLiveRebuild(g_start.liveRebuild);
    // A plain script again: the Image pass alone, reading nothing of its own.
    frame->SetProject(PassProject{});
    RestoreView(frame);
    RestorePanel(frame->editorPanel);
    RestoreStages(frame);
    frame->ShowFileMessage(wxEmptyString);
}
