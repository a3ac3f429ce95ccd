#include "app/ui/FrameMain_cls.h"

#include <algorithm>
#include <array>
#include <utility>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/toolbar.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/core/ChooserFolders.h"
#include "app/core/CommandLine.h"
#include "app/core/Recovery.h"
#include "app/core/RecoveryKeeper.h"
#include "app/core/ScriptFiles.h"
#include "app/core/Settings.h"
#include "app/core/StageFileWatcher.h"
#include "app/core/UserFolders.h"
#include "app/core/WindowLayout.h"
#include "app/ui/ChannelDialog.h"
#include "app/ui/CommandIds.h"
#include "app/ui/FileDialogEX.h"
#include "app/ui/MyArtProvider.h"
#include "app/ui/QuitSignals.h"
#include "app/ui/RecoveryOffer.h"
#include "app/ui/StatusDisplay.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "model/core/ModelReport.h"
#include "model/ui/TexturePanel_cls.h"
#include "render/core/BuildReport.h"
#include "render/core/GalleryImport.h"
#include "render/core/ProjectFile.h"
#include "render/core/ShaderLog.h"
#include "render/core/ShaderText.h"
#include "render/ui/MainGLCanvas_cls.h"

wxBEGIN_EVENT_TABLE(FrameMain_cls, wxFrame)
    EVT_IDLE(FrameMain_cls::OnIdle)
    EVT_MENU(wxID_ABOUT, FrameMain_cls::OnAbout)
    EVT_MENU(ID_MENU_NEW_SCRIPT, FrameMain_cls::OnMenuNewScript)
    EVT_MENU(ID_MENU_OPEN_SCRIPT, FrameMain_cls::OnMenuOpenScript)
    EVT_MENU(ID_MENU_SAVE_SCRIPT, FrameMain_cls::OnMenuSaveScript)
    EVT_MENU(ID_MENU_SAVE_SCRIPT_AS, FrameMain_cls::OnMenuSaveScriptAs)
    EVT_MENU(wxID_EXIT, FrameMain_cls::OnExit)
    EVT_CLOSE(FrameMain_cls::OnClose)
    EVT_COMMAND(wxID_ANY, EVT_STAGE_EDITED, FrameMain_cls::OnStageEdited)
    EVT_COMMAND(wxID_ANY, EVT_MATERIALS_CHANGED, FrameMain_cls::OnMaterialsChanged)
    EVT_TIMER(ID_LIVE_REBUILD_TIMER, FrameMain_cls::OnLiveRebuildTimer)
    EVT_TIMER(ID_BUSY_CURSOR_TIMER, FrameMain_cls::OnBusyCursorTimer)
    EVT_MENU(ID_MENU_LIVE_REBUILD, FrameMain_cls::OnLiveRebuild)
    EVT_MENU(ID_MENU_SEARCH, FrameMain_cls::OnSearch)
    EVT_MENU(ID_MENU_GOTO_LINE, FrameMain_cls::OnGotoLine)
    EVT_MENU(ID_ERROR_TEXT, FrameMain_cls::OnErrorText)
    EVT_MENU(ID_MENU_RESET_VIEW, FrameMain_cls::OnResetView)
    EVT_MENU(ID_MENU_SMOOTH_NORMALS, FrameMain_cls::OnSmoothNormals)
    EVT_MENU(ID_MENU_UP_Y, FrameMain_cls::OnUpAxis)
    EVT_MENU(ID_MENU_UP_Z, FrameMain_cls::OnUpAxis)
    EVT_MENU(ID_MENU_SAVE_IMAGE, FrameMain_cls::OnSaveImage)
    EVT_MENU(ID_MENU_PLAY_PAUSE, FrameMain_cls::OnPlayPause)
    EVT_MENU(ID_MENU_RESTART_TIME, FrameMain_cls::OnRestartTime)
    EVT_MENU(ID_MENU_ADD_BUFFER, FrameMain_cls::OnAddPass)
    EVT_MENU(ID_MENU_ADD_COMMON, FrameMain_cls::OnAddPass)
    EVT_MENU(ID_MENU_REMOVE_PASS, FrameMain_cls::OnRemovePass)
    EVT_MENU_RANGE(ID_PASS_CHANNEL0, ID_PASS_CHANNEL0 + 3, FrameMain_cls::OnChannelButton)
    EVT_MENU(ID_PASS_SHOWN, FrameMain_cls::OnPassShown)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_NEW_SCRIPT, FrameMain_cls::OnNewScript)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_OPEN_SCRIPT, FrameMain_cls::OnOpenScript)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_SAVE_SCRIPT, FrameMain_cls::OnSaveScript)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_SAVE_SCRIPT_AS, FrameMain_cls::OnSaveScriptAs)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_SHADER, FrameMain_cls::OnShaderTool)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_REBUILD, FrameMain_cls::OnRebuild)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_TEXTURE, FrameMain_cls::OnTextureTool)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_CLEAR_TEXTURES, FrameMain_cls::OnClearTextures)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_OPEN_TEXTURE0, FrameMain_cls::OnOpenTexture)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_OPEN_TEXTURE1, FrameMain_cls::OnOpenTexture)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_OPEN_MODEL, FrameMain_cls::OnOpenModel)
    EVT_RIBBONTOOLBAR_DROPDOWN_CLICKED(ID_TOOL_OBJECT, FrameMain_cls::OnObjectMenu)
    EVT_RIBBONTOOLBAR_DROPDOWN_CLICKED(ID_TOOL_CULLING, FrameMain_cls::OnCullingMenu)
    EVT_MENU(ID_OBJECT_SPHERE, FrameMain_cls::OnObjectItem)
    EVT_MENU(ID_OBJECT_CUBE, FrameMain_cls::OnObjectItem)
    EVT_MENU(ID_OBJECT_PLANE, FrameMain_cls::OnObjectItem)
    EVT_MENU(ID_OBJECT_SCREEN, FrameMain_cls::OnObjectItem)
    EVT_MENU(ID_CULLING_DISABLE, FrameMain_cls::OnCullingItem)
    EVT_MENU(ID_CULLING_BACK, FrameMain_cls::OnCullingItem)
    EVT_MENU(ID_CULLING_FRONT, FrameMain_cls::OnCullingItem)
    EVT_SIZE(FrameMain_cls::OnSize)
    EVT_SPLITTER_SASH_POS_CHANGING(wxID_ANY, FrameMain_cls::OnSashDragged)
wxEND_EVENT_TABLE()

namespace {

constexpr int kMinimumPane = 80;
// The model chooser's entry "All supported models", after the five single formats.
constexpr int kAllModelsFilter = 5;
// How long after the typing stops a live rebuild starts.
constexpr int kLiveRebuildDelayMs = 400;
// How long a save shows the busy cursor at least.
constexpr int kBusyCursorMs = 500;

wxSplitterWindow* NewSplitter(wxWindow* parent)
{
    auto* splitter = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH, "splitter");
    splitter->SetSashGravity(0.0);  // a resize changes only the lower or right pane
    splitter->SetMinimumPaneSize(kMinimumPane);
    return splitter;
}

wxBitmap Art(const char* id, const wxSize& size = wxDefaultSize)
{
    return ToolIcon(id, size);
}

// The pictures of the object and the culling choices, in the order of their ids. Each
// drop-down tool shows the picture of its choice made last.
const char* const kObjectArt[4] = {"wxART_SPHERE", "wxART_CULL_BACK", "wxART_PLANE", "wxART_SCREEN"};
const char* const kCullingArt[3] = {"wxART_CULLING", "wxART_CULL_BACK", "wxART_CULL_FRONT"};

void ShowChoice(wxRibbonToolBar* tools, int toolId, const char* artId)
{
    tools->SetToolNormalBitmap(toolId, Art(artId));
    tools->Refresh(false);  // a new picture alone does not repaint the tool bar
}

// A popup of three picture items, in order, for a ribbon drop-down.
template <size_t N>
void PopupChoices(wxRibbonToolBarEvent& event, const int (&ids)[N], const wxString (&labels)[N],
                  const char* const (&artIds)[N])
{
    wxMenu menu;
    for (size_t i = 0; i < N; ++i) {
        auto* item = new wxMenuItem(&menu, ids[i], labels[i], wxEmptyString, wxITEM_NORMAL);
        item->SetBitmap(Art(artIds[i]));
        menu.Append(item);
    }
    event.PopupMenu(&menu);
}

}  // namespace

FrameMain_cls::FrameMain_cls(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(1920, 1030), wxDEFAULT_FRAME_STYLE, "frame"),
      m_liveRebuildTimer(this, ID_LIVE_REBUILD_TIMER),
      m_busyCursorTimer(this, ID_BUSY_CURSOR_TIMER)
{
    m_recovery = std::make_unique<RecoveryKeeper>(RecoveryRoot(), RecoveryNames(), [this] { WriteRecovery(); });
    m_watcher = std::make_unique<StageFileWatcher>(
        [this] { return std::vector<wxString>(std::begin(stageFilePaths), std::end(stageFilePaths)); },
        [this] { return !AnyModalOpen() && !m_building; },
        [this](const std::vector<size_t>& changed) { ReloadChangedStageFiles(changed); });
    BuildRibbon();
    auto* vertical = new wxBoxSizer(wxVERTICAL);
    auto* horizontal = new wxBoxSizer(wxHORIZONTAL);
    outerSplitter = NewSplitter(this);
    lowerSplitter = NewSplitter(outerSplitter);
    viewSplitter = NewSplitter(lowerSplitter);
    editorPanel = new LeftPanel_cls(outerSplitter, this);
    static const int kAttributes[] = {WX_GL_DOUBLEBUFFER, WX_GL_RGBA, WX_GL_STENCIL_SIZE, 1, WX_GL_DEPTH_SIZE, 16, 0};
    glView = new MainGLCanvas_cls(viewSplitter, this, kAttributes);
    texturePanel = new TexturePanel_cls(viewSplitter, this);
    errorWindow = new wxTextCtrl(lowerSplitter, wxID_ANY, m_buildText, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    lowerSplitter->SplitVertically(viewSplitter, errorWindow, 1280);
    viewSplitter->SplitVertically(glView, texturePanel, 640);
    outerSplitter->SplitHorizontally(editorPanel, lowerSplitter, 540);

    horizontal->Add(outerSplitter, 1, wxEXPAND, 0);
    vertical->Add(ribbonBar, 0, wxEXPAND);
    vertical->Add(horizontal, 1, wxEXPAND);
    m_status = std::make_unique<StatusDisplay>(this);
    SetSizer(vertical);
    BuildMenuBar();
    m_fileDialog = new FileDialogEX(this);
    CopyProgramSourcesToEditors();
    for (int stage = 0; stage < 3; ++stage)
        m_documents.Synced(stage, stageFilePaths[stage], glView->Shader().Source(stage), wxEmptyString);
    glView->SetListener(
        {[this](uint64_t done, uint64_t whole, long elapsedMs) { return WaitForModelRead(done, whole, elapsedMs); },
         [this] { m_status->EndModelProgress(); }, [this](const wxString& text) { m_status->ShowFrameRate(text); }});
    Bind(wxEVT_RIBBONTOOLBAR_CLICKED, &FrameMain_cls::OnLiveRebuild, this, ID_TOOL_LIVE_REBUILD);
    Bind(wxEVT_RIBBONTOOLBAR_CLICKED, &FrameMain_cls::OnPlayPause, this, ID_TOOL_PLAY_PAUSE);
    Bind(wxEVT_RIBBONTOOLBAR_CLICKED, &FrameMain_cls::OnRestartTime, this, ID_TOOL_RESTART_TIME);
    UpdateTitle();
    errorWindow->Bind(wxEVT_LEFT_UP, &FrameMain_cls::OnErrorWindowClick, this);
    errorWindow->Bind(wxEVT_KEY_DOWN, &FrameMain_cls::OnErrorWindowKey, this);
    AnyModalOpen();  // counting from the start
    SetLiveRebuild(Settings().Read("LiveRebuild", false));
    m_places.launchFolder = wxGetCwd();
    m_places.picturesFolder = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    m_places.home = wxGetHomeDir();
    WatchStageFiles();
    PlaceOnScreen();
}

FrameMain_cls::~FrameMain_cls()
{
    if (m_busyCursorTimer.IsRunning())
        wxEndBusyCursor();
    delete m_fileDialog;
}

namespace {

ScreenRect WorkAreaOf(const wxWindow* window)
{
    const int index = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    return {area.x, area.y, area.width, area.height};
}

}  // namespace

void FrameMain_cls::PlaceOnScreen()
{
    const ScreenRect rect = FrameRectFor(WorkAreaOf(this));
    SetSize(rect.x, rect.y, rect.width, rect.height);
    // Setting the client size explicitly stops wxGTK from holding the window back until the
    // window manager reports its decorations; while held back it is realised at 2 x 1 pixels
    // and the whole window tree laid out at that size (GTK warnings, squeezed panes). The
    // decorations are then added around this client area; OnSize takes the window back into
    // the work area if they make it too large.
    SetClientSize(GetClientSize());
}

void FrameMain_cls::OnSize(wxSizeEvent& event)
{
    event.Skip();  // the sizer still lays out the children
    if (IsShownOnScreen() && !IsMaximized() && !IsFullScreen()) {
        const ScreenRect area = WorkAreaOf(this);
        const wxSize size = event.GetSize();
        if (size.x > area.width || size.y > area.height) {
            const ScreenRect fit = FrameRectFor(area);
            SetSize(fit.x, fit.y, fit.width, fit.height);
            return;  // the new size brings its own event
        }
    }
    if (m_sashesFollowSize) {
        Layout();
        ApplySashLayout();
    }
}

void FrameMain_cls::ApplySashLayout()
{
    const wxSize frame = GetSize();
    const wxSize splitter = outerSplitter->GetSize();
    if (splitter.x < 2 * kMinimumPane || splitter.y < 2 * kMinimumPane)
        return;  // not laid out for real yet: nothing to take proportions from
    const SashLayout layout = SashLayoutFor(frame.x, frame.y, splitter.x, splitter.y);
    // A position the splitter cannot take yet is kept and applied once it is large enough.
    outerSplitter->SetSashPosition(layout.editorHeight);
    lowerSplitter->SetSashPosition(layout.viewRowWidth);
    viewSplitter->SetSashPosition(layout.viewWidth);
    editorPanel->SetEditorWidths(layout.vertexWidth, layout.geometryWidth);
}

// Only a drag by the user sends this; the splitters' own adjustments to a resize do not.
void FrameMain_cls::OnSashDragged(wxSplitterEvent& event)
{
    m_sashesFollowSize = false;
    event.Skip();
}

void FrameMain_cls::BuildRibbon()
{
    ribbonBar = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxRIBBON_BAR_DEFAULT_STYLE);
    auto* page = new wxRibbonPage(ribbonBar, wxID_ANY, _("Home"));
    const auto toolBar = [page](const wxString& label, int id) {
        auto* panel = new wxRibbonPanel(page, wxID_ANY, label, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                        wxRIBBON_PANEL_NO_AUTO_MINIMISE);
        return new wxRibbonToolBar(panel, id);
    };
    wxRibbonToolBar* home = toolBar(_("Home"), ID_TOOLBAR_HOME);
    home->AddTool(ID_TOOL_NEW_SCRIPT, Art("wxART_NEW"), _("New Script"), wxRIBBON_BUTTON_NORMAL);
    home->AddSeparator();
    home->AddTool(ID_TOOL_OPEN_SCRIPT, Art("wxART_OPEN_FILE"), _("Open Script"), wxRIBBON_BUTTON_NORMAL);
    home->AddTool(ID_TOOL_SAVE_SCRIPT, Art("wxART_SAVE_FILE"), _("Save Script"), wxRIBBON_BUTTON_NORMAL);
    home->AddTool(ID_TOOL_SAVE_SCRIPT_AS, Art("wxART_SAVE_FILE_AS"), _("Save Script As"), wxRIBBON_BUTTON_NORMAL);
    home->AddSeparator();
    home->AddTool(ID_TOOL_SHADER, Art("wxART_SHADER"), _("Draw through the shaders"), wxRIBBON_BUTTON_TOGGLE);
    home->AddTool(ID_TOOL_REBUILD, Art("wxART_REFRESH"), _("Rebuild the shaders"), wxRIBBON_BUTTON_NORMAL);
    home->AddTool(ID_TOOL_LIVE_REBUILD, Art("wxART_LINKED"), _("Live rebuild: rebuild as you type (Ctrl+L)"),
                  wxRIBBON_BUTTON_TOGGLE);
    m_homeTools = home;

    wxRibbonToolBar* texture = toolBar(_("Texture"), ID_TOOLBAR_TEXTURE);
    texture->AddTool(ID_TOOL_TEXTURE, Art("wxART_TEXTURE", wxSize(48, 48)), _("Texturing on or off"),
                     wxRIBBON_BUTTON_TOGGLE);
    texture->AddTool(ID_TOOL_CLEAR_TEXTURES, Art("wxART_CLEAR"), _("Clear both textures"), wxRIBBON_BUTTON_NORMAL);
    texture->AddTool(ID_TOOL_OPEN_TEXTURE0, Art("wxART_OPEN_FILE"), _("Image for texture 0"), wxRIBBON_BUTTON_NORMAL);
    texture->AddTool(ID_TOOL_OPEN_TEXTURE1, Art("wxART_OPEN_FILE"), _("Image for texture 1"), wxRIBBON_BUTTON_NORMAL);

    wxRibbonToolBar* object = toolBar(_("Object"), ID_TOOLBAR_OBJECT);
    object->AddTool(ID_TOOL_OBJECT, Art(kObjectArt[0]), _("Test object"), wxRIBBON_BUTTON_DROPDOWN);
    object->AddTool(ID_TOOL_OPEN_MODEL, Art("wxART_OPEN_FILE"), _("Open a model"), wxRIBBON_BUTTON_NORMAL);
    object->AddTool(ID_TOOL_CULLING, Art("wxART_CULLING_TEXT"), _("Face culling"), wxRIBBON_BUTTON_DROPDOWN);
    m_objectTools = object;

    wxRibbonToolBar* time = toolBar(_("Time"), ID_TOOLBAR_TIME);
    // The tool shows what a click does: Pause while time plays, Play while it stands.
    time->AddTool(ID_TOOL_PLAY_PAUSE, Art("wxART_PAUSE"), _("Play or pause the time of moving shaders (Space)"),
                  wxRIBBON_BUTTON_TOGGLE);
    time->AddTool(ID_TOOL_RESTART_TIME, Art("wxART_RESTART"), _("Restart the time at 0"), wxRIBBON_BUTTON_NORMAL);
    time->ToggleTool(ID_TOOL_PLAY_PAUSE, true);
    m_timeTools = time;
    ribbonBar->Realize();
}

void FrameMain_cls::BuildMenuBar()
{
    auto* file = new wxMenu;
    file->Append(ID_MENU_NEW_SCRIPT, _("New Script") + "\tctrl+N");
    file->AppendSeparator();
    file->Append(ID_MENU_OPEN_SCRIPT, _("Open Script") + "\tctrl+O");
    file->Append(ID_MENU_SAVE_SCRIPT, _("Save Script") + "\tctrl+S");
    file->Append(ID_MENU_SAVE_SCRIPT_AS, _("Save Script As") + "\talt+ctrl+S");
    file->AppendSeparator();
    file->Append(ID_MENU_SAVE_IMAGE, _("Save Image...") + "\tCtrl+Shift+S");
    file->AppendSeparator();
    // Our labels, not the stock ones: those come from the toolkit's own catalogue, which a
    // machine may lack, and then stay English. GTK gave the stock Quit Ctrl+Q; written out
    // here, it stays.
    file->Append(wxID_EXIT, _("&Quit") + "\tCtrl+Q");
    auto* edit = new wxMenu;
    edit->Append(ID_MENU_SEARCH, _("Search") + "\tctrl+F");
    edit->Append(ID_MENU_GOTO_LINE, _("Goto line") + "\tctrl+G");
    edit->AppendCheckItem(ID_MENU_LIVE_REBUILD, _("Live rebuild") + "\tCtrl+L");
    // Passes of gallery shaders: buffers drawn before the fragment stage's Image pass, and a
    // Common text put in front of every pass.
    edit->AppendSeparator();
    edit->Append(ID_MENU_ADD_BUFFER, _("Add Buffer Pass"));
    edit->Append(ID_MENU_ADD_COMMON, _("Add Common"));
    edit->Append(ID_MENU_REMOVE_PASS, _("Remove Pass"));
    // No Home accelerator: it would take the key from the editors; the view handles Home
    // itself while it has the focus.
    auto* view = new wxMenu;
    view->Append(ID_MENU_RESET_VIEW, _("Reset view"));
    // For models whose files give no normals of their vertices; enabled while one is shown.
    view->AppendCheckItem(ID_MENU_SMOOTH_NORMALS, _("Smooth normals"));
    view->Enable(ID_MENU_SMOOTH_NORMALS, false);
    view->AppendSeparator();
    // Space plays and pauses while the view has the focus; as an accelerator it would take
    // the key from the editors.
    view->AppendCheckItem(ID_MENU_PLAY_PAUSE, _("Play/Pause"));
    view->Append(ID_MENU_RESTART_TIME, _("Restart time"));
    view->Check(ID_MENU_PLAY_PAUSE, true);
    view->AppendSeparator();
    // Which of a model's axes points up: STL files open z-up, the other formats y-up.
    auto* up = new wxMenu;
    up->AppendRadioItem(ID_MENU_UP_Y, _("Y up"));
    up->AppendRadioItem(ID_MENU_UP_Z, _("Z up"));
    view->AppendSubMenu(up, _("Up axis"));
    up->Enable(ID_MENU_UP_Y, false);
    up->Enable(ID_MENU_UP_Z, false);
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, _("&About"));
    auto* bar = new wxMenuBar;
    bar->Append(file, _("File(&F)"));
    bar->Append(edit, _("Edit(&E)"));
    bar->Append(view, _("View(&V)"));
    bar->Append(help, _("Help(&H)"));
    SetMenuBar(bar);
}

void FrameMain_cls::UpdateTitle()
{
    SetTitle(TitleFor(stageFilePaths));
}

void FrameMain_cls::CopyProgramSourcesToEditors()
{
    const ShaderProgram& program = glView->Shader();
    editorPanel->SetShaderTexts(program.m_vertexSource, program.m_geometrySource, program.m_fragmentSource);
}

void FrameMain_cls::ShowCaretLine(int line)
{
    if (m_status)  // the editors may tell it while the window is being made
        m_status->ShowCaretLine(line);
}

const MaterialSource& FrameMain_cls::Materials() const
{
    return *editorPanel;
}

// Queued, so the command runs from the event loop after the current handler returns.
void FrameMain_cls::PostRibbonCommand(int id, const wxString& text)
{
    wxRibbonToolBarEvent event(wxEVT_RIBBONTOOLBAR_CLICKED, id);
    event.SetString(text);
    GetEventHandler()->AddPendingEvent(event);
}

void FrameMain_cls::PostMenuCommand(int id, const wxString& text)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetString(text);
    GetEventHandler()->AddPendingEvent(event);
}

namespace {

// One line per file that was not opened or saved, saying why as far as it can be told.
wxString FileFailures(const wxArrayString& paths, bool opening)
{
    wxString text;
    for (const wxString& path : paths) {
        if (!text.empty())
            text += "\n";
        if (!opening)
            text += wxString::Format(_("%s could not be saved."), path);
        else if (!wxFileExists(path))
            text += wxString::Format(_("%s was not found; its stage was kept."), path);
        else
            text += wxString::Format(_("%s could not be read; its stage was kept."), path);
    }
    return text;
}

}  // namespace

bool FrameMain_cls::LoadStageFile(const wxString& path)
{
    const int stage = StageOfPath(path, stageExtensions);
    DecodedText decoded;
    if (stage < 0 || !ReadStageFile(path, decoded))
        return false;
    if (decoded.encoding.empty()) {
        m_status->ShowMessage(
            wxString::Format(_("%s is not a text file; it was not opened."), wxFileName(path).GetFullName()));
        return false;
    }
    ShowStageFile(stage, path, decoded);
    // Kept, since the user saved it, but invisible in the editor: say where it is.
    if (decoded.controlLine > 0)
        m_status->ShowMessage(wxString::Format(_("%s holds a control character on line %d."),
                                               wxFileName(path).GetFullName(), decoded.controlLine));
    return true;
}

void FrameMain_cls::ShowStageFile(int stage, const wxString& path, const DecodedText& decoded)
{
    glView->Shader().SetSource(stage, decoded.text);
    stageFilePaths[stage] = path;
    m_documents.Synced(stage, path, decoded.text, decoded.encoding);
    // Only the opened stage: the other editors may hold edits not yet built, which the
    // program's copies of their texts would silently take back.
    editorPanel->Editor(stage)->SetText(decoded.text);
    WriteRecovery();
    ShowStageFiles();
}

void FrameMain_cls::ShowStageFiles()
{
    UpdateTitle();
    WatchStageFiles();
    ShowEncodings();
}

void FrameMain_cls::ShowEncodings()
{
    wxString encodings[3];
    for (int stage = 0; stage < 3; ++stage)
        encodings[stage] = m_documents.File(stage).encoding;
    m_status->ShowMessage(EncodingStatus(stageFilePaths, encodings));
}

bool FrameMain_cls::SaveStageFile(const wxString& path)
{
    return WriteStageFile(path) == FileOutcome::Done;
}

FrameMain_cls::FileOutcome FrameMain_cls::ReadStageForScript(const wxString& path)
{
    return LoadStageFile(path) ? FileOutcome::Done : FileOutcome::Failed;
}

FrameMain_cls::FileOutcome FrameMain_cls::ConfirmOverwritingChange(int stage, const wxString& path)
{
    DecodedText onDisk;
    const bool readable = wxFileExists(path) && ReadStageFile(path, onDisk);
    if (!m_documents.MustAskBeforeReplacing(stage, path, readable ? &onDisk : nullptr))
        return FileOutcome::Done;
    const bool edited = editorPanel->Editor(stage)->IsModified();
    const wxString name = wxFileName(path).GetFullName();
    wxMessageDialog dialog(
        this, wxString::Format(_("%s was changed by another program since Lumora read or saved it."), name),
        _("File changed on disk"), (edited ? wxYES_NO : wxYES_NO | wxCANCEL) | wxNO_DEFAULT | wxICON_WARNING);
    dialog.SetExtendedMessage(edited ? _("Overwrite replaces that change with the text in the editor.")
                                     : _("Overwrite replaces that change with the text in the editor; Reload shows "
                                         "the file as it is now."));
    if (edited)
        dialog.SetYesNoLabels(_("&Overwrite"), _("&Cancel"));
    else
        dialog.SetYesNoCancelLabels(_("&Overwrite"), _("&Reload"), _("&Cancel"));
    const int answer = dialog.ShowModal();
    if (answer == wxID_YES)
        return FileOutcome::Done;
    if (answer == wxID_NO && !edited && !onDisk.encoding.empty())
        ShowStageFile(stage, path, onDisk);
    else
        m_status->ShowMessage(wxString::Format(_("%s was not saved; the change on disk was kept."), name));
    return FileOutcome::Declined;
}

FrameMain_cls::FileOutcome FrameMain_cls::WriteStageFile(const wxString& path)
{
    const int stage = StageOfPath(path, stageExtensions);
    if (stage < 0)
        return FileOutcome::Failed;
    if (const FileOutcome asked = ConfirmOverwritingChange(stage, path); asked != FileOutcome::Done)
        return asked;
    const wxString text = editorPanel->GetShaderText(stage);
    const wxString& encoding = m_documents.File(stage).encoding;
    const StageBytes out = StageFileBytes(text, encoding.empty() ? LocaleEncoding() : encoding);
    stageFilePaths[stage] = path;
    const FileWrite write = ReplaceFileAtomically(path, out.bytes);
    if (!write) {
        // The text stays unsaved (stageSources keeps the last saved one), and the user is told.
        wxMessageBox(wxString::Format(_("%s could not be saved:\n%s"), path, write.reason), _("Save failed"),
                     wxOK | wxICON_ERROR, this);
        return FileOutcome::Failed;
    }
    stageSources[stage] = text;
    m_documents.Synced(stage, path, DecodeStageText(out.bytes, LocaleEncoding()).text, out.encoding);
    // Edits typed while the file was written are in it only if the text is still the same.
    editorPanel->Editor(stage)->SetModified(editorPanel->GetShaderText(stage) != text);
    const FileOutcome project =
        stage == kFragmentStage && !m_project.IsPlainScript() ? WriteProjectBeside(path) : FileOutcome::Done;
    WriteRecovery();
    ShowStageFiles();
    return project;
}

namespace {

// path as the project file in folder names it: relative, inside the folder; empty where it
// cannot be (another folder above it, another drive).
std::string RelativeInside(const wxString& path, const wxString& folder)
{
    wxFileName file(path);
    if (!file.MakeRelativeTo(folder))
        return {};
    std::string relative(file.GetFullPath(wxPATH_UNIX).utf8_str());
    return IsSafeRelativePath(relative) ? relative : std::string();
}

// A file's bytes, at most limit of them; false when it cannot be read or is longer.
bool ReadSmallFile(const wxString& path, size_t limit, std::string& bytes)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened() || file.Length() < 0 || static_cast<size_t>(file.Length()) > limit)
        return false;
    bytes.resize(static_cast<size_t>(file.Length()));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace

FrameMain_cls::FileOutcome FrameMain_cls::WriteProjectBeside(const wxString& fragmentPath)
{
    const wxFileName fragment(fragmentPath);
    const wxString folder = fragment.GetPath();
    ProjectFile file;
    file.project = m_project;
    file.otherKeys = m_projectOtherKeys;
    wxString notes;
    for (int stage = 0; stage < 3; ++stage) {
        if (stageFilePaths[stage].empty())
            continue;
        file.stages[stage] = RelativeInside(stageFilePaths[stage], folder);
        if (file.stages[stage].empty())
            notes += "\n" + wxString::Format(_("%s is not in the folder of the project, which does not name it."),
                                             stageFilePaths[stage]);
    }
    wxArrayString failed;
    for (Pass& pass : file.project.passes) {
        for (ChannelInput& input : pass.channels) {
            if (input.source != ChannelSource::ImageFile)
                continue;
            wxFileName image(wxString::FromUTF8(input.imagePath));
            image.MakeAbsolute(folder);
            input.imagePath = RelativeInside(image.GetFullPath(), folder);
            if (input.imagePath.empty()) {
                notes += "\n" + wxString::Format(_("The image %s is not in the folder of the project: save it there "
                                                   "for the project to name it."),
                                                 image.GetFullPath());
                input = ChannelInput{};
            }
        }
        if (pass.kind == PassKind::Image)
            continue;
        ShaderTextCtrl_cls* editor = editorPanel->PassEditor(pass.kind);
        const wxString name = fragment.GetName() + PassFileSuffix(pass.kind);
        pass.file = std::string(name.utf8_str());
        const wxString text = editor ? editor->GetText() : wxString();
        const wxString path = folder.empty() ? name : folder + wxFILE_SEP_PATH + name;
        if (!IsSafeRelativePath(pass.file) || !ReplaceFileAtomically(path, StageFileBytes(text, kUtf8).bytes)) {
            failed.push_back(path);
            continue;
        }
        if (editor)
            editor->SetModified(editor->GetText() != text);
    }
    const wxString projectPath = wxFileName(folder, fragment.GetName(), "lumora").GetFullPath();
    if (failed.empty() && !ReplaceFileAtomically(projectPath, WriteProjectFile(file)))
        failed.push_back(projectPath);
    if (!failed.empty()) {
        wxMessageBox(FileFailures(failed, false), _("Save failed"), wxOK | wxICON_ERROR, this);
        return FileOutcome::Failed;
    }
    if (!notes.empty())
        ShowFileMessage(notes.Mid(1));
    return FileOutcome::Done;
}

bool FrameMain_cls::LoadStageInto(int stage, const wxString& path)
{
    DecodedText decoded;
    if (!ReadStageFile(path, decoded) || decoded.encoding.empty())
        return false;
    ShowStageFile(stage, path, decoded);
    return true;
}

wxString FrameMain_cls::ReadProject(const wxString& path)
{
    if (wxFileName(path).GetExt().Lower() == "json")
        return ReadGalleryExport(path);
    std::string bytes;
    if (!ReadSmallFile(path, kMaxProjectFileBytes, bytes))
        return wxString::Format(_("%s was not opened: it cannot be read, or it is larger than a project file."), path);
    const ProjectReadResult read = ReadProjectFile(bytes);
    if (!read.ok)
        return wxString::Format(_("%s was not opened: %s"), path, wxString::FromUTF8(read.error));
    const wxString folder = wxFileName(path).GetPath();
    const auto inFolder = [&folder](const std::string& relative) {
        return wxFileName(folder, wxEmptyString).GetPathWithSep() + wxString::FromUTF8(relative);
    };
    wxArrayString failed;
    for (int stage = 0; stage < 3; ++stage) {
        if (read.file.stages[stage].empty()) {
            // The project has no such stage (a gallery text needs none): not the last script's.
            stageFilePaths[stage].clear();
            stageSources[stage].clear();
            m_documents.SetEncoding(stage, wxEmptyString);
            editorPanel->Editor(stage)->SetText(wxEmptyString);
        } else if (!LoadStageInto(stage, inFolder(read.file.stages[stage]))) {
            failed.push_back(inFolder(read.file.stages[stage]));
        }
    }
    ShowStageFiles();
    m_projectOtherKeys = read.file.otherKeys;
    SetProject(read.file.project);
    for (const Pass& pass : read.file.project.passes) {
        ShaderTextCtrl_cls* editor = editorPanel->PassEditor(pass.kind);
        if (pass.kind == PassKind::Image || !editor)
            continue;
        DecodedText decoded;
        if (ReadStageFile(inFolder(pass.file), decoded) && !decoded.encoding.empty())
            editor->SetText(decoded.text);
        else
            failed.push_back(inFolder(pass.file));
    }
    PostRibbonCommand(ID_TOOL_REBUILD, wxEmptyString);
    // What the inputs could not read is said with what could not be opened.
    const wxString failures = FileFailures(failed, true);
    return failures.empty() || m_inputNotes.empty() ? failures + m_inputNotes : failures + "\n" + m_inputNotes;
}

// An export is a new script, not yet saved: its passes' texts are unsaved edits until the
// user saves them beside a fragment stage of their choice.
wxString FrameMain_cls::ReadGalleryExport(const wxString& path)
{
    std::string bytes;
    if (!ReadSmallFile(path, kMaxGalleryFileBytes, bytes))
        return wxString::Format(_("%s was not opened: it cannot be read, or it is too large."), path);
    const GalleryImport imported = ImportGalleryShader(bytes);
    if (!imported.ok)
        return wxString::Format(_("%s was not opened: %s"), path, wxString::FromUTF8(imported.error));
    PassProject project = imported.project;
    wxString notes;
    const wxString folder = wxFileName(path).GetPath();
    for (Pass& pass : project.passes) {
        for (ChannelInput& input : pass.channels) {
            if (input.source == ChannelSource::ImageFile)
                input.imagePath =
                    std::string(wxFileName(folder, wxString::FromUTF8(input.imagePath)).GetFullPath().utf8_str());
        }
    }
    for (const std::string& note : imported.notes)
        notes += "\n" + wxString::FromUTF8(note);
    for (int stage = 0; stage < 3; ++stage) {
        stageFilePaths[stage].clear();
        stageSources[stage].clear();
        m_documents.SetEncoding(stage, wxEmptyString);
        editorPanel->Editor(stage)->SetText(wxEmptyString);
    }
    m_projectOtherKeys.clear();
    SetProject(project);
    for (const Pass& pass : project.passes) {
        ShaderTextCtrl_cls* editor = editorPanel->PassEditor(pass.kind);
        if (!editor)
            continue;
        editor->SetText(wxString::FromUTF8(pass.code));
        editor->SetModified(true);
    }
    ShowStageFiles();
    WriteRecovery();
    PostRibbonCommand(ID_TOOL_REBUILD, wxEmptyString);
    return notes.empty() ? wxString() : notes.Mid(1);
}

int FrameMain_cls::ModifiedStages() const
{
    int stages = 0;
    for (int stage = 0; stage < 3; ++stage) {
        if (editorPanel->Editor(stage)->IsModified())
            stages |= 1 << stage;
    }
    // The passes are saved with the fragment stage, the Image pass: their edits are its.
    for (PassKind kind : editorPanel->Passes()) {
        const ShaderTextCtrl_cls* editor = editorPanel->PassEditor(kind);
        if (kind != PassKind::Image && editor && editor->IsModified())
            stages |= 1 << kFragmentStage;
    }
    return stages;
}

bool FrameMain_cls::AskToSaveEdits(int stages, const wxString& question)
{
    const int modified = ModifiedStages() & stages;
    if (modified == 0)
        return true;
    wxString names;
    for (int stage = 0; stage < 3; ++stage) {
        if (modified & (1 << stage))
            names += (names.empty() ? "" : ", ") + editorPanel->Editor(stage)->StageLabel();
    }
    wxMessageDialog dialog(this, wxString::Format(_("Unsaved changes in: %s."), names), _("Unsaved changes"),
                           wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    dialog.SetExtendedMessage(question);
    dialog.SetYesNoCancelLabels(_("&Save"), _("Do&n't Save"), _("&Cancel"));
    switch (dialog.ShowModal()) {
    case wxID_YES: return SaveStages(modified);
    case wxID_NO: return true;
    default: return false;
    }
}

namespace {

SavePlan PlanStageSave(int stages, const wxString (&paths)[3])
{
    std::vector<bool> chosen;
    for (int stage = 0; stage < 3; ++stage)
        chosen.push_back((stages & (1 << stage)) != 0);
    return PlanSave(chosen, std::vector<wxString>(std::begin(paths), std::end(paths)),
                    [](const wxString& path) { return CanWriteFile(std::string(path.fn_str())); });
}

}  // namespace

// As Save does, but with the choosers opened here, in order, since the discarding waits on
// their answers.
bool FrameMain_cls::SaveStages(int stages)
{
    wxArrayString failed;
    const SavePlan plan = PlanStageSave(stages, stageFilePaths);
    if (plan.wholeScript && !ForChosenScript(wxEmptyString, _("Save Script File"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                             &FrameMain_cls::WriteStageFile, failed))
        return false;
    for (const SaveStep& step : plan.steps) {
        const wxString& path = stageFilePaths[step.document];
        if (step.choose) {
            if (!ForChosenScript(stageExtensions[step.document], _("Save Script File"),
                                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT, &FrameMain_cls::WriteStageFile, failed))
                return false;
            continue;
        }
        const FileOutcome outcome = WriteStageFile(path);
        if (outcome == FileOutcome::Declined)
            return false;  // what the user kept is not to be discarded
        if (outcome == FileOutcome::Failed)
            failed.push_back(path);
    }
    ShowFileMessage(FileFailures(failed, false));
    return failed.empty();
}

namespace {

// The documents recovery keeps, after the three stages: the passes beyond the Image pass, then
// the project itself (its passes and inputs).
constexpr PassKind kRecoveredPasses[] = {PassKind::Common, PassKind::BufferA, PassKind::BufferB, PassKind::BufferC,
                                         PassKind::BufferD};
constexpr size_t kFirstPassDocument = 3;
constexpr size_t kProjectDocument = kFirstPassDocument + std::size(kRecoveredPasses);

// A pass's file beside the fragment stage; none while the stage has none.
wxString PassFileBeside(const wxString& fragmentPath, PassKind kind)
{
    if (fragmentPath.empty())
        return {};
    const wxFileName fragment(fragmentPath);
    return wxFileName(fragment.GetPath(), fragment.GetName() + PassFileSuffix(kind)).GetFullPath();
}

}  // namespace

std::vector<wxString> FrameMain_cls::RecoveryNames() const
{
    std::vector<wxString> names(std::begin(stageExtensions), std::end(stageExtensions));
    for (PassKind kind : kRecoveredPasses)
        names.push_back(wxString(PassFileSuffix(kind)).AfterFirst('.').BeforeLast('.'));
    names.push_back("lumora");
    return names;
}

std::vector<UnsavedDocument> FrameMain_cls::UnsavedDocuments() const
{
    std::vector<UnsavedDocument> documents(kProjectDocument + 1);
    for (int stage = 0; stage < 3; ++stage) {
        documents[stage].modified = editorPanel->Editor(stage)->IsModified();
        if (documents[stage].modified)
            documents[stage].stage = {editorPanel->GetShaderText(stage), stageFilePaths[stage],
                                      m_documents.File(stage).encoding};
    }
    bool passEdited = false;
    for (size_t i = 0; i < std::size(kRecoveredPasses); ++i) {
        const ShaderTextCtrl_cls* editor = editorPanel->PassEditor(kRecoveredPasses[i]);
        UnsavedDocument& document = documents[kFirstPassDocument + i];
        document.modified = editor && editor->IsModified();
        if (document.modified)
            document.stage = {editor->GetText(), PassFileBeside(stageFilePaths[kFragmentStage], kRecoveredPasses[i]),
                              kUtf8};
        passEdited |= document.modified;
    }
    // Which passes there are and what they read, with any pass or the Image pass unsaved. Images
    // outside the fragment stage's folder are not kept: the project file names none there.
    UnsavedDocument& project = documents[kProjectDocument];
    project.modified = !m_project.IsPlainScript() && (passEdited || documents[kFragmentStage].modified);
    if (project.modified) {
        const wxString folder = wxFileName(stageFilePaths[kFragmentStage]).GetPath();
        ProjectFile file;
        file.project = m_project;
        for (Pass& pass : file.project.passes) {
            if (pass.kind != PassKind::Image)
                pass.file = "pass" + std::string(PassFileSuffix(pass.kind));
            pass.code.clear();
            for (ChannelInput& input : pass.channels) {
                if (input.source != ChannelSource::ImageFile)
                    continue;
                wxFileName image(wxString::FromUTF8(input.imagePath));
                image.MakeAbsolute(folder);
                wxFileName relative = image;
                if (!folder.empty() && relative.MakeRelativeTo(folder) &&
                    IsSafeRelativePath(std::string(relative.GetFullPath(wxPATH_UNIX).utf8_str())))
                    input.imagePath = std::string(relative.GetFullPath(wxPATH_UNIX).utf8_str());
                else
                    input = ChannelInput{};
            }
        }
        project.stage = {wxString::FromUTF8(WriteProjectFile(file)), wxEmptyString, kUtf8};
    }
    return documents;
}

void FrameMain_cls::WriteRecovery()
{
    if (!m_recovery->Keep(UnsavedDocuments()))
        m_status->ShowMessage(
            wxString::Format(_("Unsaved text cannot be kept for recovery in %s."), m_recovery->Root()));
}

wxString FrameMain_cls::RecoveryPath() const
{
    return m_recovery->Path();
}

void FrameMain_cls::OfferRecovery(const wxString& root)
{
    std::vector<Leftover> leftovers = ClaimLeftovers(root, RecoveryNames());
    Leftover* newest = nullptr;
    for (Leftover& leftover : leftovers) {
        if (leftover.Empty())
            leftover.Discard();  // nothing was unsaved when that run ended
        else if (!newest)
            newest = &leftover;
    }
    if (!newest)
        return;
    std::vector<wxString> labels;
    for (int stage = 0; stage < 3; ++stage)
        labels.push_back(editorPanel->Editor(stage)->StageLabel());
    for (PassKind kind : kRecoveredPasses)
        labels.push_back(wxGetTranslation(PassName(kind)));
    const RecoveryAnswer answer = AskToRestore(this, *newest, labels);
    if (answer == RecoveryAnswer::Restore) {
        for (int stage = 0; stage < 3; ++stage) {
            if (!newest->Has(stage))
                continue;
            const RecoveredStage& text = newest->Stage(stage);
            editorPanel->Editor(stage)->SetText(text.text);
            editorPanel->Editor(stage)->SetModified(true);
            stageFilePaths[stage] = text.path;
            m_documents.SetEncoding(stage, text.encoding);
        }
        // The passes: as the kept project had them, or, without it, each pass whose text was
        // kept, reading nothing.
        PassProject project;
        if (newest->Has(kProjectDocument)) {
            const ProjectReadResult kept =
                ReadProjectFile(std::string(newest->Stage(kProjectDocument).text.utf8_str()));
            if (kept.ok)
                project = kept.file.project;
        }
        for (size_t i = 0; i < std::size(kRecoveredPasses); ++i) {
            if (newest->Has(kFirstPassDocument + i) && !project.Find(kRecoveredPasses[i]))
                project.passes.push_back(Pass{kRecoveredPasses[i], {}, {}, {}});
        }
        if (!project.IsPlainScript()) {
            SetProject(project);
            for (size_t i = 0; i < std::size(kRecoveredPasses); ++i) {
                ShaderTextCtrl_cls* editor = editorPanel->PassEditor(kRecoveredPasses[i]);
                if (!editor || !newest->Has(kFirstPassDocument + i))
                    continue;
                editor->SetText(newest->Stage(kFirstPassDocument + i).text);
                editor->SetModified(true);
            }
        }
        UpdateTitle();
        WatchStageFiles();
        // Kept in this run's own folder before the old one goes. Not built: the text may be
        // what hung the driver last time.
        WriteRecovery();
        m_status->ShowMessage(_("Unsaved text restored; Rebuild builds it."));
    }
    // Closed without an answer, the text stays for the next start.
    if (answer != RecoveryAnswer::Later)
        newest->Discard();
}

void FrameMain_cls::OnMenuNewScript(wxCommandEvent&)
{
    PostRibbonCommand(ID_TOOL_NEW_SCRIPT, wxEmptyString);
}
void FrameMain_cls::OnMenuOpenScript(wxCommandEvent&)
{
    PostRibbonCommand(ID_TOOL_OPEN_SCRIPT, wxEmptyString);
}
void FrameMain_cls::OnMenuSaveScript(wxCommandEvent&)
{
    PostRibbonCommand(ID_TOOL_SAVE_SCRIPT, wxEmptyString);
}

void FrameMain_cls::OnMenuSaveScriptAs(wxCommandEvent& event)
{
    PostRibbonCommand(ID_TOOL_SAVE_SCRIPT_AS, event.GetString());
}

// From the main New (all stages) or an editor's own New tool (its stage, named in the string),
// which clears only that editor's text.
void FrameMain_cls::OnNewScript(wxRibbonToolBarEvent& event)
{
    const int only = FilterFor(event.GetString(), stageExtensions).stage;
    if (!AskToSaveEdits(only < 0 ? 7 : 1 << only, _("Save them before they are cleared?")))
        return;
    if (only >= 0) {
        editorPanel->Editor(only)->SetText(wxEmptyString);
        // An emptied stage that has a file differs from that file.
        editorPanel->Editor(only)->SetModified(!stageFilePaths[only].empty());
        WriteRecovery();
        return;
    }
    for (int stage = 0; stage < 3; ++stage) {
        stageFilePaths[stage].clear();
        stageSources[stage].clear();
        m_documents.SetEncoding(stage, wxEmptyString);  // a new script is saved by the locale's rule
        editorPanel->Editor(stage)->SetText(wxEmptyString);
    }
    m_projectOtherKeys.clear();
    SetProject(PassProject{});
    UpdateTitle();
    WatchStageFiles();
    WriteRecovery();
}

// The toolkit asked before the chosen file is replaced; a script saves up to two more beside
// it, and those are asked about here, all in one question. False when the user says no.
bool FrameMain_cls::ConfirmReplacing(const wxArrayString& paths, const wxString& chosen)
{
    wxString existing;
    for (const wxString& path : paths) {
        if (path != chosen && wxFileExists(path))
            existing += "\n" + path;
    }
    if (existing.empty())
        return true;
    return wxMessageBox(wxString::Format(_("These files exist and will be replaced too:%s"), existing),
                        _("Replace files?"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) == wxYES;
}

bool FrameMain_cls::ForChosenScript(const wxString& eventString, const wxString& message, long style,
                                    FileOutcome (FrameMain_cls::*action)(const wxString&), wxArrayString& failed)
{
    const ScriptFilter filter = FilterFor(eventString, stageExtensions);
    const bool saving = (style & wxFD_SAVE) != 0;
    m_fileDialog->SetMode(style);
    // A save starts at the stage's own file, its name proposed (the first stage with a file,
    // for the whole script); the default folder only for a stage that has none yet.
    wxString current;
    for (int stage = 0; saving && stage < 3 && current.empty(); ++stage) {
        if (filter.stage < 0 || filter.stage == stage)
            current = stageFilePaths[stage];
    }
    if (current.empty()) {
        m_fileDialog->SetStartLocation(StartFolderFor(ChooserKind::Script, saving), wxEmptyString);
    } else {
        const wxFileName file(current);
        wxString folder = file.GetPath().empty() ? wxString(".") : file.GetPath();
        // A file that cannot be written is saved elsewhere: start where the user keeps files.
        if (saving && !CanWriteFile(std::string(current.fn_str())))
            folder = wxStandardPaths::Get().GetDocumentsDir();
        m_fileDialog->SetStartLocation(folder, file.GetFullName());
    }
    m_fileDialog->Dialog()->SetMessage(message);
    m_fileDialog->Dialog()->SetWildcard(filter.wildcard + (saving || filter.stage >= 0
                                                               ? wxString()
                                                               : wxString("|") + _("Project or gallery export") +
                                                                     " (*.lumora, *.json)|*.lumora;*.json"));
    if (m_fileDialog->ShowModal() != wxID_OK)
        return false;
    const wxString chosenPath = m_fileDialog->GetPath();
    RememberFolder(ChooserKind::Script, chosenPath);
    if (!saving && filter.stage < 0) {
        // A project opens whole; so does the script of a stage that has one beside it.
        wxFileName project(chosenPath);
        if (CommandLineFileKindOf(std::string(chosenPath.fn_str())) != CommandLineFileKind::Project)
            project.SetExt("lumora");
        if (project.FileExists()) {
            if (!AskToSaveEdits(7, _("Save them before the opened files replace them?")))
                return false;
            m_projectMessage = ReadProject(project.GetFullPath());
            m_projectOpened = true;
            return true;
        }
        // A plain script replaces the passes too.
        if (!m_project.IsPlainScript()) {
            if (!AskToSaveEdits(1 << kFragmentStage, _("Save them before the opened files replace them?")))
                return false;
            m_projectOtherKeys.clear();
            SetProject(PassProject{});
        }
    }
    wxArrayString paths;
    if (filter.stage < 0) {
        // Whichever stage was picked, the script is the three files with its base name.
        wxFileName chosen(chosenPath);
        for (const wxString& extension : stageExtensions) {
            chosen.SetExt(extension);
            paths.push_back(chosen.GetFullPath());
        }
    } else {
        paths.push_back(chosenPath);
    }
    if (saving && !ConfirmReplacing(paths, chosenPath))
        return false;
    int replaced = 0;
    for (const wxString& path : paths) {
        if (!saving && wxFileExists(path))
            replaced |= 1 << StageOfPath(path, stageExtensions);
    }
    if (replaced && !AskToSaveEdits(replaced, _("Save them before the opened files replace them?")))
        return false;
    bool declined = false;
    for (const wxString& path : paths) {
        const FileOutcome outcome = (this->*action)(path);
        if (outcome == FileOutcome::Failed)
            failed.push_back(path);
        declined |= outcome == FileOutcome::Declined;
    }
    return !declined;
}

void FrameMain_cls::OpenScriptOf(const wxString& stagePath)
{
    ShowFileMessage(ReadScriptOf(stagePath));
}

wxString FrameMain_cls::ReadScriptOf(const wxString& stagePath)
{
    wxFileName chosen(stagePath);
    if (wxFileName project(stagePath); project.SetExt("lumora"), project.FileExists())
        return ReadProject(project.GetFullPath());
    m_projectOtherKeys.clear();
    SetProject(PassProject{});
    wxArrayString failed;
    for (const wxString& extension : stageExtensions) {
        chosen.SetExt(extension);
        if (!LoadStageFile(chosen.GetFullPath()))
            failed.push_back(chosen.GetFullPath());
    }
    PostRibbonCommand(ID_TOOL_REBUILD, wxEmptyString);
    // What the inputs could not read is said with what could not be opened.
    const wxString failures = FileFailures(failed, true);
    return failures.empty() || m_inputNotes.empty() ? failures + m_inputNotes : failures + "\n" + m_inputNotes;
}

void FrameMain_cls::OpenFromCommandLine(const wxString& path)
{
    OpenFromCommandLine(std::vector<wxString>{path});
}

void FrameMain_cls::OpenFromCommandLine(const std::vector<wxString>& paths)
{
    wxString messages;
    for (const wxString& path : paths) {
        wxString said;
        switch (CommandLineFileKindOf(std::string(path.fn_str()))) {
        case CommandLineFileKind::Stage: said = ReadScriptOf(path); break;
        case CommandLineFileKind::Project: said = ReadProject(path); break;
        case CommandLineFileKind::Model: said = ReadModel(path); break;
        case CommandLineFileKind::Image: said = ReadTexture(0, path); break;
        case CommandLineFileKind::Unknown:
            said = wxString::Format(
                _("%s was not opened: Lumora opens shader stages (.vert, .geom, .frag), models and images."), path);
            break;
        }
        if (!said.empty())
            messages += (messages.empty() ? "" : "\n") + said;
    }
    ShowFileMessage(messages);
}

void FrameMain_cls::OnOpenScript(wxRibbonToolBarEvent& event)
{
    wxArrayString failed;
    m_projectOpened = false;
    if (!ForChosenScript(event.GetString(), _("Open Shader File"), wxFD_OPEN, &FrameMain_cls::ReadStageForScript,
                         failed))
        return;
    if (m_projectOpened) {
        ShowFileMessage(m_projectMessage);  // the project posted its rebuild
        return;
    }
    ShowFileMessage(FileFailures(failed, true));
    PostRibbonCommand(ID_TOOL_REBUILD, wxEmptyString);
}

void FrameMain_cls::OnSaveScript(wxRibbonToolBarEvent& event)
{
    const wxString only = event.GetString();
    int stages = 0;
    for (int stage = 0; stage < 3; ++stage) {
        if (only.empty() || only == stageExtensions[stage])
            stages |= 1 << stage;
    }
    const SavePlan plan = PlanStageSave(stages, stageFilePaths);
    if (plan.wholeScript) {
        PostMenuCommand(ID_MENU_SAVE_SCRIPT_AS, wxEmptyString);
        return;
    }
    if (!m_busyCursorTimer.IsRunning())
        wxBeginBusyCursor();
    wxArrayString failed;
    for (const SaveStep& step : plan.steps) {
        const wxString& path = stageFilePaths[step.document];
        if (step.choose)
            PostMenuCommand(ID_MENU_SAVE_SCRIPT_AS, stageExtensions[step.document]);
        else if (WriteStageFile(path) == FileOutcome::Failed)
            failed.push_back(path);
    }
    ShowFileMessage(FileFailures(failed, false));
    m_busyCursorTimer.StartOnce(kBusyCursorMs);  // long enough for the busy cursor to be seen
}

void FrameMain_cls::OnBusyCursorTimer(wxTimerEvent&)
{
    wxEndBusyCursor();
}

void FrameMain_cls::OnSaveScriptAs(wxRibbonToolBarEvent& event)
{
    wxArrayString failed;
    if (ForChosenScript(event.GetString(), _("Save Script File"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        &FrameMain_cls::WriteStageFile, failed) ||
        !failed.empty())
        ShowFileMessage(FileFailures(failed, false));
}

void FrameMain_cls::OnIdle(wxIdleEvent& event)
{
    ShowCaretLine(editorPanel->GetCurrentLine());
    glView->SpinStep();
    // GTK sends no further idle turn after the repaint on its own; ask for one while the
    // view spins. Redraws take precedence over idle turns, so this paces the spin per frame.
    if (glView->IsSpinning())
        event.RequestMore();
}

void FrameMain_cls::OnResetView(wxCommandEvent&)
{
    glView->ResetView();
}

void FrameMain_cls::OnShaderTool(wxRibbonToolBarEvent& event)
{
    glView->SetUseShader(event.IsChecked());
}

void FrameMain_cls::OnRebuild(wxRibbonToolBarEvent&)
{
    // A shader can hang the driver for good; what the editors hold is on disk before that.
    WriteRecovery();
    m_liveRebuildTimer.Stop();
    for (int stage = 0; stage < 3; ++stage)
        stageSources[stage] = editorPanel->GetShaderText(stage);
    CopyPassSources();
    m_building = true;
    glView->RebuildProgram();
    m_building = false;
}

void FrameMain_cls::BuildLive()
{
    if (AnyModalOpen() || m_building) {
        m_liveRebuildTimer.StartOnce(kLiveRebuildDelayMs);  // once the box or the build is done
        return;
    }
    WriteRecovery();
    for (int stage = 0; stage < 3; ++stage)
        stageSources[stage] = editorPanel->GetShaderText(stage);
    CopyPassSources();
    m_building = true;
    glView->RebuildProgram(ShaderProgram::BuildKind::Live);
    m_building = false;
}

void FrameMain_cls::SetLiveRebuild(bool on)
{
    m_liveRebuild = on;
    if (!on)
        m_liveRebuildTimer.Stop();
    GetMenuBar()->Check(ID_MENU_LIVE_REBUILD, on);
    m_homeTools->ToggleTool(ID_TOOL_LIVE_REBUILD, on);
}

// Only the user's choice is kept: the state start-up read from the settings is not written
// back.
void FrameMain_cls::OnLiveRebuild(wxCommandEvent& event)
{
    SetLiveRebuild(event.IsChecked());
    Settings().Change("LiveRebuild", event.IsChecked());
}

void FrameMain_cls::SetPlaying(bool playing)
{
    glView->SetPlaying(playing);
    GetMenuBar()->Check(ID_MENU_PLAY_PAUSE, playing);
    m_timeTools->ToggleTool(ID_TOOL_PLAY_PAUSE, playing);
    m_timeTools->SetToolNormalBitmap(ID_TOOL_PLAY_PAUSE, Art(playing ? "wxART_PAUSE" : "wxART_PLAY"));
    m_timeTools->Refresh(false);
}

// The menu item, the tool and the space bar in the view all come here; each toggles.
void FrameMain_cls::OnPlayPause(wxCommandEvent&)
{
    SetPlaying(!glView->Playing());
}

void FrameMain_cls::OnRestartTime(wxCommandEvent&)
{
    glView->RestartTime();
}

bool FrameMain_cls::WaitForModelRead(uint64_t done, uint64_t whole, long elapsedMs)
{
    m_status->ShowModelProgress(done, whole, elapsedMs);
    // Paints and resizes only: a click or a key now would act on a window whose model is about
    // to change; they wait until the read has ended. Not at once: a paint of the old scene
    // as the chooser closes would only delay the new one of a short read.
    constexpr long kPaintAfterMs = 100;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && elapsedMs >= kPaintAfterMs)
        loop->YieldFor(wxEVT_CATEGORY_UI);
    return !wxGetKeyState(WXK_ESCAPE);
}

void FrameMain_cls::OnLiveRebuildTimer(wxTimerEvent&)
{
    BuildLive();
}

bool FrameMain_cls::JumpToErrorLine(int windowLine)
{
    const ErrorWindowLocation place = LocationOfErrorLine(errorWindow->GetValue(), windowLine);
    if (place.stage < 0 || place.line <= 0)
        return false;
    if (place.stage >= kCommonErrors) {
        const PassKind kind = place.stage == kCommonErrors ? PassKind::Common : BufferPass(place.stage - kBufferErrors);
        if (!editorPanel->PassEditor(kind))
            return false;
        editorPanel->ShowPassLine(kind, place.line);
        return true;
    }
    editorPanel->ShowLine(place.stage, place.line);
    return true;
}

// After the click has placed the error window's caret; a drag that selected text is left
// to the selection.
void FrameMain_cls::OnErrorWindowClick(wxMouseEvent& event)
{
    event.Skip();
    CallAfter([this] {
        long column = 0, line = 0;
        if (errorWindow->GetStringSelection().empty() &&
            errorWindow->PositionToXY(errorWindow->GetInsertionPoint(), &column, &line))
            JumpToErrorLine(static_cast<int>(line));
    });
}

void FrameMain_cls::OnErrorWindowKey(wxKeyEvent& event)
{
    long column = 0, line = 0;
    if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) &&
        errorWindow->PositionToXY(errorWindow->GetInsertionPoint(), &column, &line))
        JumpToErrorLine(static_cast<int>(line));
    else
        event.Skip();
}

void FrameMain_cls::WatchStageFiles()
{
    m_watcher->Update();
}

// A stage file changed by another program comes into its editor, unless the editor holds
// edits of the user's: those are never overwritten, and the status bar says what happened.
// A file that is gone or unreadable leaves the editor as it is.
void FrameMain_cls::ReloadChangedStageFiles(const std::vector<size_t>& changed)
{
    wxString notice;
    bool reloaded = false;
    for (const size_t stage : changed) {
        const wxString path = stageFilePaths[stage];
        DecodedText decoded;
        if (!wxFileExists(path) || !ReadStageFile(path, decoded))
            continue;
        ShaderTextCtrl_cls* editor = editorPanel->Editor(stage);
        switch (m_documents.Changed(stage, decoded, editor->IsModified())) {
        case FileNews::None: break;
        case FileNews::KeepEdits:
            notice +=
                (notice.empty() ? "" : "  ") + wxString::Format(_("%s changed on disk; your unsaved edits were kept."),
                                                                wxFileName(path).GetFullName());
            break;
        case FileNews::Reload: {
            const int line = editor->GetCurrentLine();
            ShowStageFile(stage, path, decoded);
            editor->GotoLine(line);
            reloaded = true;
            break;
        }
        }
    }
    if (!notice.empty())
        m_status->ShowMessage(notice);
    if (reloaded && m_liveRebuild)
        BuildLive();
}

void FrameMain_cls::OnTextureTool(wxRibbonToolBarEvent& event)
{
    glView->SetTextureOn(event.IsChecked());
}

void FrameMain_cls::OnObjectMenu(wxRibbonToolBarEvent& event)
{
    PopupChoices(event, {ID_OBJECT_SPHERE, ID_OBJECT_CUBE, ID_OBJECT_PLANE, ID_OBJECT_SCREEN},
                 {_("Sphere"), _("Cube"), _("Plane"), _("Screen")}, kObjectArt);
}

void FrameMain_cls::OnCullingMenu(wxRibbonToolBarEvent& event)
{
    PopupChoices(event, {ID_CULLING_DISABLE, ID_CULLING_BACK, ID_CULLING_FRONT}, {_("Disable"), _("Back"), _("Front")},
                 kCullingArt);
}

// A loaded model leaves the object tool with the picture of the shape chosen last.
void FrameMain_cls::OnObjectItem(wxCommandEvent& event)
{
    const int kind = event.GetId() == ID_OBJECT_SCREEN ? kScreenObject : event.GetId() - ID_OBJECT_SPHERE;
    glView->SetObjectKind(kind);
    ShowChoice(m_objectTools, ID_TOOL_OBJECT, kObjectArt[kind]);
    ShowModelChoices();
}

void FrameMain_cls::OnSmoothNormals(wxCommandEvent& event)
{
    glView->SetSmoothNormals(event.IsChecked());
}

void FrameMain_cls::OnUpAxis(wxCommandEvent& event)
{
    glView->SetUpAxis(event.GetId() == ID_MENU_UP_Z ? UpAxis::Z : UpAxis::Y);
}

void FrameMain_cls::OnSaveImage(wxCommandEvent&)
{
    m_fileDialog->SetMode(wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    m_fileDialog->SetStartLocation(StartFolderFor(ChooserKind::Picture, true), "lumora.png");
    m_fileDialog->Dialog()->SetMessage(_("Save Image"));
    m_fileDialog->Dialog()->SetWildcard(_("PNG image") + " (*.png)|*.png|" + _("JPEG image") + " (*.jpg)|*.jpg;*.jpeg");
    if (m_fileDialog->ShowModal() != wxID_OK)
        return;
    RememberFolder(ChooserKind::Picture, m_fileDialog->GetPath());
    wxFileName file(m_fileDialog->GetPath());
    // The extension says the kind; a name without one of ours is saved as PNG under its name
    // with ".png" added.
    const wxString extension = file.GetExt().Lower();
    const bool jpeg = extension == "jpg" || extension == "jpeg";
    if (!jpeg && extension != "png")
        file.SetFullName(file.GetFullName() + ".png");
    const wxImage frame = glView->CaptureFrame();
    if (frame.IsOk() && frame.SaveFile(file.GetFullPath(), jpeg ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG)) {
        m_status->ShowMessage(wxString::Format(_("The picture was saved to %s."), file.GetFullPath()));
        return;
    }
    ShowFileMessage(wxString::Format(_("%s could not be saved."), file.GetFullPath()));
}

void FrameMain_cls::ShowModelChoices()
{
    const PovObjectMesh_cls& model = glView->Model();
    GetMenuBar()->Enable(ID_MENU_SMOOTH_NORMALS, model.NormalsChoosable());
    GetMenuBar()->Check(ID_MENU_SMOOTH_NORMALS, model.NormalsChoosable() && model.SmoothNormals());
    for (const int id : {ID_MENU_UP_Y, ID_MENU_UP_Z})
        GetMenuBar()->Enable(id, model.HasModel());
    GetMenuBar()->Check(glView->ModelUpAxis() == UpAxis::Z ? ID_MENU_UP_Z : ID_MENU_UP_Y, true);
}

void FrameMain_cls::OnCullingItem(wxCommandEvent& event)
{
    const int mode = event.GetId() - ID_CULLING_DISABLE;
    glView->SetCullMode(mode);
    ShowChoice(m_objectTools, ID_TOOL_CULLING, kCullingArt[mode]);
}

void FrameMain_cls::OnClearTextures(wxRibbonToolBarEvent&)
{
    texturePaths[0].clear();
    texturePaths[1].clear();
    glView->ReloadTextures();
    texturePanel->ClearThumbnails();
}

void FrameMain_cls::OnOpenTexture(wxRibbonToolBarEvent& event)
{
    const int slot = event.GetId() == ID_TOOL_OPEN_TEXTURE0 ? 0 : 1;
    m_fileDialog->Dialog()->SetMessage(_("Open Image File"));
    m_fileDialog->Dialog()->SetWildcard("Image file |*.png; *.jpg");
    m_fileDialog->SetStartLocation(StartFolderFor(ChooserKind::Image, false), wxEmptyString);
    if (m_fileDialog->ShowModal() != wxID_OK)
        return;
    RememberFolder(ChooserKind::Image, m_fileDialog->GetPath());
    OpenTexture(slot, m_fileDialog->GetPath());
}

void FrameMain_cls::OpenTexture(int slot, const wxString& path)
{
    ShowFileMessage(ReadTexture(slot, path));
}

wxString FrameMain_cls::ReadTexture(int slot, const wxString& path)
{
    // An image that cannot be read leaves the slot as it was: path, texture and thumbnail.
    wxImage image;
    if (!LoadTextureFile(image, path))
        return wxString::Format(
            _("The image %s was not opened: it cannot be read as an image, or it is too large for a texture."), path);
    texturePaths[slot] = path;
    glView->ReloadTextures();
    texturePanel->SetThumbnail(slot, image);
    return wxEmptyString;
}

void FrameMain_cls::OnOpenModel(wxRibbonToolBarEvent&)
{
    m_fileDialog->Dialog()->SetMessage(_("Open Wavfront .obj File"));
    // The caption and the first entry keep their old words ("Wavfront" included): users and
    // scripts know the dialog by them.
    m_fileDialog->Dialog()->SetWildcard("Wavfront .obj file |*.obj|" + _("POV-Ray mesh2 file") +
                                        " (*.pov;*.inc)|*.pov;*.inc|" + _("PLY file") + " (*.ply)|*.ply;*.PLY|" +
                                        _("STL file") + " (*.stl)|*.stl;*.STL|" + _("glTF file") +
                                        " (*.gltf;*.glb)|*.gltf;*.glb;*.GLTF;*.GLB|" + _("All supported models") +
                                        " (*.obj;*.pov;*.inc;*.ply;*.stl;*.gltf;*.glb)|*.obj;*.pov;*.inc;*.ply;*.PLY;*."
                                        "stl;*.STL;*.gltf;*.glb;*.GLTF;*.GLB|" +
                                        _("All files") + " (*)|*");
    // Opened on every format Lumora reads: the first entry alone hides all but OBJ files.
    m_fileDialog->Dialog()->SetFilterIndex(kAllModelsFilter);
    m_fileDialog->SetStartLocation(StartFolderFor(ChooserKind::Model, false), wxEmptyString);
    if (m_fileDialog->ShowModal() != wxID_OK)
        return;
    RememberFolder(ChooserKind::Model, m_fileDialog->GetPath());
    OpenModel(m_fileDialog->GetPath());
}

void FrameMain_cls::SetLaunchPlace(const wxString& folder, bool installed)
{
    m_places.launchFolder = folder;
    m_places.installed = installed;
}

wxString FrameMain_cls::StartFolderFor(ChooserKind kind, bool saving) const
{
    const FolderChecks checks{[](const wxString& folder) { return wxDirExists(folder); },
                              [](const wxString& folder) { return wxFileName::IsDirWritable(folder); }};
    return ChooserStartFolder(kind, saving, Settings().Read(ChooserSettingKey(kind), wxString()), m_places, checks);
}

void FrameMain_cls::RememberFolder(ChooserKind kind, const wxString& chosenPath)
{
    wxFileName chosen(chosenPath);
    chosen.MakeAbsolute();
    Settings().Change(ChooserSettingKey(kind), chosen.GetPath());
}

void FrameMain_cls::OpenModel(const wxString& path)
{
    if (const wxString said = ReadModel(path); !said.empty())
        ShowFileMessage(said);
}

wxString FrameMain_cls::ReadModel(const wxString& path)
{
    const ModelProblem problem = glView->LoadModel(path);
    ShowModelChoices();
    const PovObjectMesh_cls& model = glView->Model();
    if (problem != ModelProblem::None)
        return ModelNotOpenedText(path, problem, model.LastRead());
    return model.m_fileName == path ? ModelReadText(model.ShownRead(), model.m_mesh) : wxString();
}

void FrameMain_cls::OnAbout(wxCommandEvent&)
{
    wxDialog dialog(this, wxID_ANY, _("About"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* html =
        new wxHtmlWindow(&dialog, wxID_ANY, wxDefaultPosition, wxSize(420, 380), wxHW_SCROLLBAR_NEVER, "htmlWindow");
    html->SetBorders(0);
    // Handed over as text, not loaded by name: by name, the type comes from the system's MIME
    // database, which may not know .htm or may call it XHTML, and then the source is shown.
    const wxString path = "Resource/about.htm";
    wxString page;
    wxFFile file;
    if (wxFileExists(path) && file.Open(path, "rb"))
        file.ReadAll(&page, wxConvUTF8);  // the page is written in UTF-8, as its meta tag says
    html->SetPage(page);
    // The page decides the dialog's size, so it never needs scroll bars.
    if (const wxHtmlContainerCell* laidOut = html->GetInternalRepresentation())
        html->SetSize(laidOut->GetWidth(), laidOut->GetHeight());
    html->SetMinSize(html->GetSize());
    sizer->Add(html, 1, wxALL, 10);
    auto* ok = new wxButton(&dialog, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALL | wxALIGN_RIGHT, 15);
    dialog.SetSizerAndFit(sizer);
    dialog.ShowModal();
}

void FrameMain_cls::OnExit(wxCommandEvent&)
{
    Close(false);  // the user may still say Cancel
}

// A close the user can refuse asks about unsaved edits and then removes the recovery folder:
// the user chose. One that cannot be refused (a signal, the session ending) keeps the
// unsaved texts there for the next start.
void FrameMain_cls::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !AskToSaveEdits(7, _("Save them before Lumora closes?"))) {
        event.Veto();
        return;
    }
    if (event.CanVeto() || ModifiedStages() == 0) {
        m_recovery->RemoveAll();
    } else {
        WriteRecovery();
        m_recovery->Release();
    }
    Destroy();
}

void FrameMain_cls::OnStageEdited(wxCommandEvent&)
{
    m_recovery->Schedule();
    if (m_liveRebuild)
        m_liveRebuildTimer.StartOnce(kLiveRebuildDelayMs);
}

void FrameMain_cls::CopyPassSources()
{
    for (int b = 0; b < kBufferPassCount; ++b) {
        const ShaderTextCtrl_cls* editor = editorPanel->PassEditor(BufferPass(b));
        passSources[b] = editor ? editor->GetText() : wxString();
    }
    const ShaderTextCtrl_cls* common = editorPanel->PassEditor(PassKind::Common);
    commonSource = common ? common->GetText() : wxString();
}

void FrameMain_cls::ShowProjectPasses()
{
    std::vector<PassKind> kinds;
    for (const Pass& pass : m_project.passes)
        kinds.push_back(pass.kind);
    editorPanel->SetPasses(kinds);
    std::vector<wxString> notes = glView->SetPasses(m_project, wxFileName(stageFilePaths[kFragmentStage]).GetPath());
    wxString text;
    for (const wxString& note : notes)
        text += (text.empty() ? "" : "\n") + note;
    m_inputNotes = text;
    if (!text.empty())
        ShowFileMessage(text);
    wxCommandEvent shown(wxEVT_MENU, ID_PASS_SHOWN);
    OnPassShown(shown);
}

// Buffers come in the gallery's order, A first; a fifth pass, or a second Common, is not
// offered.
void FrameMain_cls::OnAddPass(wxCommandEvent& event)
{
    PassKind kind = PassKind::Common;
    if (event.GetId() == ID_MENU_ADD_BUFFER) {
        int free = 0;
        while (free < kBufferPassCount && m_project.Find(BufferPass(free)))
            ++free;
        if (free == kBufferPassCount) {
            ShowFileMessage(_("The script has four buffer passes already."));
            return;
        }
        kind = BufferPass(free);
    } else if (m_project.Find(PassKind::Common)) {
        editorPanel->ShowPass(PassKind::Common);
        return;
    }
    Pass pass;
    pass.kind = kind;
    m_project.passes.push_back(pass);
    ShowProjectPasses();
    editorPanel->ShowPass(kind);
    wxCommandEvent shown(wxEVT_MENU, ID_PASS_SHOWN);
    OnPassShown(shown);
}

void FrameMain_cls::OnRemovePass(wxCommandEvent&)
{
    const PassKind kind = editorPanel->ShownPass();
    if (kind == PassKind::Image) {
        ShowFileMessage(_("The Image pass is the fragment stage: it stays. Show the pass to remove first."));
        return;
    }
    const ShaderTextCtrl_cls* editor = editorPanel->PassEditor(kind);
    if (editor && !StageIsAbsent(editor->GetText()) &&
        wxMessageBox(wxString::Format(_("Remove the pass %s and its text?"), wxGetTranslation(PassName(kind))),
                     "Lumora", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    auto& passes = m_project.passes;
    passes.erase(std::remove_if(passes.begin(), passes.end(), [kind](const Pass& p) { return p.kind == kind; }),
                 passes.end());
    // What read the buffer now reads nothing, as an input of a pass no longer there would.
    for (Pass& pass : passes)
        for (ChannelInput& input : pass.channels)
            if (input.source == ChannelSource::Buffer && BufferPass(input.buffer) == kind)
                input = ChannelInput{};
    ShowProjectPasses();
    CopyPassSources();
    glView->RebuildProgram(ShaderProgram::BuildKind::Live);
}

void FrameMain_cls::OnChannelButton(wxCommandEvent& event)
{
    const int channel = event.GetId() - ID_PASS_CHANNEL0;
    const PassKind kind = editorPanel->ShownPass();
    Pass* pass = m_project.Find(kind);
    if (!pass || kind == PassKind::Common || channel < 0 || channel >= kChannelCount)
        return;
    ChannelInput input = pass->channels[channel];
    if (EditChannel(this, kind, channel, input))
        SetChannel(kind, channel, input);
}

void FrameMain_cls::SetProject(const PassProject& project)
{
    m_project = project;
    if (!m_project.Find(PassKind::Image))
        m_project.passes.insert(m_project.passes.begin(), Pass{});
    ShowProjectPasses();
}

void FrameMain_cls::SetChannel(PassKind kind, int channel, const ChannelInput& input)
{
    Pass* pass = m_project.Find(kind);
    if (!pass || kind == PassKind::Common || channel < 0 || channel >= kChannelCount)
        return;
    pass->channels[channel] = input;
    ShowProjectPasses();
}

void FrameMain_cls::OnPassShown(wxCommandEvent&)
{
    const Pass* pass = m_project.Find(editorPanel->ShownPass());
    std::array<wxString, kChannelCount> tips;
    for (int c = 0; c < kChannelCount; ++c)
        tips[c] = DescribeChannel(c, pass ? pass->channels[c] : ChannelInput{});
    editorPanel->SetChannelTips(tips);
}

void FrameMain_cls::OnMaterialsChanged(wxCommandEvent&)
{
    if (glView)  // the panel's fields are set up before the view is made
        glView->Refresh();
}

void FrameMain_cls::OnSearch(wxCommandEvent&)
{
    const wxString pattern = editorPanel->searchBox->GetValue();
    const bool found = editorPanel->FindNext(false);
    m_status->ShowMessage(found || pattern.empty() ? wxString() : wxString::Format(_("\"%s\" was not found"), pattern));
}

void FrameMain_cls::OnGotoLine(wxCommandEvent&)
{
    // Chosen before the dialog takes the focus away from the editors.
    const int stage = editorPanel->TargetStage();
    const long line =
        wxGetNumberFromUser(wxEmptyString, _("line number"), "Goto line", editorPanel->Editor(stage)->GetCurrentLine(),
                            0, 65535, this, wxDefaultPosition);
    // The focus comes back to the main window once the dialog is gone; take it to the editor
    // after that, so that what the user types next goes in there.
    CallAfter([this, stage, line] {
        if (line < 0)
            editorPanel->Editor(stage)->GetTextCtrl()->SetFocus();  // cancelled: the caret stays
        else
            editorPanel->ShowLine(stage, static_cast<int>(line));
    });
}

void FrameMain_cls::OnErrorText(wxCommandEvent& event)
{
    m_buildText = event.GetString();
    errorWindow->SetValue(ErrorWindowText(m_buildText, m_fileMessage));
    // Each build's failed lines replace the last build's marks.
    for (int stage = 0; stage < 3; ++stage)
        editorPanel->Editor(stage)->MarkLines(FailedLines(m_buildText, stage));
    for (PassKind kind : editorPanel->Passes()) {
        if (kind == PassKind::Image)
            continue;
        const int section = kind == PassKind::Common ? kCommonErrors : kBufferErrors + BufferIndex(kind);
        editorPanel->PassEditor(kind)->MarkLines(FailedLines(m_buildText, section));
    }
}

void FrameMain_cls::ShowFileMessage(const wxString& message)
{
    m_fileMessage = message;
    errorWindow->SetValue(ErrorWindowText(m_buildText, m_fileMessage));
}
