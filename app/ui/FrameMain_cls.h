#pragma once
// The main window: ribbon bar and menus above the shader editor panel; below it the GL view,
// the texture thumbnails and the error window; a two-field status bar. It owns the stage
// file names and texts that the commands work on, runs the commands, and wires together the
// collaborators that keep the documents' files (StageDocuments), their unsaved texts
// (RecoveryKeeper), news of their changes on disk (StageFileWatcher) and the status bar
// (StatusDisplay).

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

#include "app/core/ChooserFolders.h"
#include "app/core/StageDocuments.h"
#include "app/ui/WidgetCommon_cls.h"
#include "render/core/PassProject.h"

struct DecodedText;
class FileDialogEX;
class LeftPanel_cls;
class MainGLCanvas_cls;
class MaterialSource;
class RecoveryKeeper;
class StageFileWatcher;
class StatusDisplay;
class TexturePanel_cls;
struct UnsavedDocument;
class wxRibbonBar;
class wxRibbonToolBar;
class wxRibbonToolBarEvent;
class wxSplitterEvent;
class wxSplitterWindow;
class wxTextCtrl;

class FrameMain_cls : public wxFrame, public WidgetCommon_cls {
public:
    explicit FrameMain_cls(const wxString& title);
    ~FrameMain_cls() override;

    // "Lumora - a.vert - a.geom - a.frag" from stageFilePaths, or "Lumora ver 1.02" when
    // neither the vertex nor the fragment stage has a file.
    void UpdateTitle();
    // Shows the shader program's three stage texts in the editors.
    void CopyProgramSourcesToEditors();
    // Status field 1 reads "line:12"; 0 leaves it as it was.
    void ShowCaretLine(int line);
    // Reads a model into the view and says in the message area what was read, mended or
    // refused.
    void OpenModel(const wxString& path);
    // Reads an image into a texture slot and its thumbnail; one that cannot be read leaves
    // the slot as it was and says so in the message area.
    void OpenTexture(int slot, const wxString& path);
    // Opens the three stage files of the script stagePath names by its base name, as
    // File > Open does, and rebuilds; missing ones are named in the message area.
    void OpenScriptOf(const wxString& stagePath);
    // A file named on the command line: a stage's script, a model or a slot-0 image, by its
    // kind; anything else is named in the message area.
    void OpenFromCommandLine(const wxString& path);
    // Every file named on the command line, in order; the message area keeps what each open
    // had to say, one after the other.
    void OpenFromCommandLine(const std::vector<wxString>& paths);
    // The material colours and parameter texts that every frame reads: the editor panel's.
    const MaterialSource& Materials() const;

    // Reads one stage file into the program source and the editor of the stage its extension
    // names, then refreshes the title; the other editors keep their texts. The status bar
    // says which encoding read it. Unknown extensions, unreadable files and files that are
    // not text change nothing and give false.
    bool LoadStageFile(const wxString& path);
    // Writes the editor text of the stage the extension names, in the encoding it was read
    // in. The previous file stays whole until the new one is completely on disk. A file that
    // another program changed since Lumora last read or wrote it is overwritten only when the
    // user says so. False when nothing was written: after a message box that names the file
    // and the reason, or because the user kept the other program's change.
    bool SaveStageFile(const wxString& path);

    // The stages (bit 0 vertex, 1 geometry, 2 fragment) whose editors hold unsaved edits.
    int ModifiedStages() const;
    // Before edits of the given stages would be discarded: with none of them modified, true
    // at once; otherwise asks Save, Don't Save or Cancel. Save saves every modified one of
    // them (asking for names where needed) and gives false if any save fails or is cancelled.
    bool AskToSaveEdits(int stages, const wxString& question);
    // Writes the texts of the modified editors to this run's recovery folder (made on first
    // need) and removes those of editors no longer modified.
    void WriteRecovery();
    // Offers the texts of the newest run under root that did not end cleanly: Restore puts
    // them into their editors, marked modified; Discard deletes them.
    void OfferRecovery(const wxString& root);
    // This run's recovery folder, or empty while it needs none.
    wxString RecoveryPath() const;

    // Live rebuild: the program is rebuilt a moment after the typing stops. Kept across runs.
    bool LiveRebuild() const { return m_liveRebuild; }
    void SetLiveRebuild(bool on);
    // Puts the caret of the editor that line windowLine (0-based) of the error window names
    // at the start of the source line it names, with the focus; false when it names none.
    bool JumpToErrorLine(int windowLine);
    // Watches the folders of the stage files named in the title, so a file another program
    // changes is reloaded (or, over unsaved edits, reported). Needs a running event loop.
    void WatchStageFiles();

    // The error window shows the latest build report (ID_ERROR_TEXT) and, below it after a
    // blank line, the latest message about opening or saving a file, which this replaces.
    void ShowFileMessage(const wxString& message);

    FileDialogEX* FileDialog() const { return m_fileDialog; }
    // The folder Lumora was started from, and whether it then moved into its installed data
    // folder: where the choosers start before their first use. The working folder until set.
    void SetLaunchPlace(const wxString& folder, bool installed);
    // Where the chooser of a kind starts now.
    wxString StartFolderFor(ChooserKind kind, bool saving) const;

    wxRibbonBar* ribbonBar = nullptr;
    wxSplitterWindow* outerSplitter = nullptr;
    wxSplitterWindow* lowerSplitter = nullptr;
    wxSplitterWindow* viewSplitter = nullptr;
    LeftPanel_cls* editorPanel = nullptr;
    MainGLCanvas_cls* glView = nullptr;
    TexturePanel_cls* texturePanel = nullptr;
    wxTextCtrl* errorWindow = nullptr;
    wxString stageExtensions[3] = {"vert", "geom", "frag"};
    wxString stageFilePaths[3] = {"GL/GouraudBasic.vert", "GL/GouraudBasic.geom", "GL/GouraudBasic.frag"};
    wxString stageSources[3];
    // The texts of the buffer passes A to D and of Common, as the last build took them.
    wxString passSources[4];
    wxString commonSource;
    // The script's passes beyond its stages and what each pass's inputs read.
    const PassProject& Project() const { return m_project; }
    // The passes and their inputs: the editors get a tab for each pass (a new pass's editor
    // starts empty, one no longer there goes with its text), the view reads the inputs.
    void SetProject(const PassProject& project);
    // One input of a pass the project has, as the channel buttons' dialog sets it.
    void SetChannel(PassKind pass, int channel, const ChannelInput& input);
    wxString texturePaths[2];
    // Each stage's file beyond its name: encoding, last known text; a document per stage.
    StageDocuments& Documents() { return m_documents; }

private:
    // What became of one file of a command: done, failed (and said why), or left alone
    // because the user chose so.
    enum class FileOutcome { Done, Failed, Declined };
    FileOutcome WriteStageFile(const wxString& path);
    FileOutcome ReadStageForScript(const wxString& path);
    // Asked before a save replaces a stage file whose text on disk is no longer the one
    // Lumora last read or wrote; Reload, offered when the editor holds no edits, shows the
    // file's text instead. Done when the save may go on.
    FileOutcome ConfirmOverwritingChange(int stage, const wxString& path);
    void BuildRibbon();
    void PlaceOnScreen();
    void ApplySashLayout();
    void OnSize(wxSizeEvent& event);
    void OnSashDragged(wxSplitterEvent& event);
    void BuildMenuBar();
    void PostRibbonCommand(int id, const wxString& text);
    void PostMenuCommand(int id, const wxString& text);
    // Asks for a script file under the filter of the command's string, then runs action on
    // the three files with the chosen base name, or on the chosen file when the string names
    // one stage; the paths action failed on are added to failed. False when the dialog was
    // cancelled (or refused) or the user declined one of the files.
    bool ForChosenScript(const wxString& eventString, const wxString& message, long style,
                         FileOutcome (FrameMain_cls::*action)(const wxString&), wxArrayString& failed);
    bool ConfirmReplacing(const wxArrayString& paths, const wxString& chosen);
    bool SaveStages(int stages);
    // Puts a stage file's decoded text into the program and the stage's editor, and its name
    // and encoding into the title and the status bar.
    void ShowStageFile(int stage, const wxString& path, const DecodedText& decoded);
    void BuildLive();
    // Called now and then while a model opens beside the window (read, then made ready to
    // draw): keeps the window painted and shows the progress. False while the user holds Esc.
    bool WaitForModelRead(uint64_t done, uint64_t whole, long elapsedMs);
    // What the documents' recovery files are to hold now.
    std::vector<UnsavedDocument> UnsavedDocuments() const;
    // The status bar names each stage file's encoding.
    void ShowEncodings();
    // The title, the watched folders and the status bar's encodings after a stage file was
    // read or written.
    void ShowStageFiles();
    // Keeps the folder of a file chosen in a chooser of this kind for its next use.
    void RememberFolder(ChooserKind kind, const wxString& chosenPath);
    void ReloadChangedStageFiles(const std::vector<size_t>& changed);
    // Open a file as the public commands of the same names do, giving what the message area
    // is to say instead of saying it (empty: nothing), so a command line of several files
    // can say it all.
    wxString ReadScriptOf(const wxString& stagePath);
    wxString ReadModel(const wxString& path);
    wxString ReadTexture(int slot, const wxString& path);

    // Script files.
    void OnMenuNewScript(wxCommandEvent& event);
    void OnMenuOpenScript(wxCommandEvent& event);
    void OnMenuSaveScript(wxCommandEvent& event);
    void OnMenuSaveScriptAs(wxCommandEvent& event);
    void OnNewScript(wxRibbonToolBarEvent& event);
    void OnOpenScript(wxRibbonToolBarEvent& event);
    void OnSaveScript(wxRibbonToolBarEvent& event);
    void OnSaveScriptAs(wxRibbonToolBarEvent& event);
    // View and object commands.
    void OnIdle(wxIdleEvent& event);
    void OnResetView(wxCommandEvent& event);
    void OnSmoothNormals(wxCommandEvent& event);
    void OnUpAxis(wxCommandEvent& event);
    // Writes the view's current frame, at its size, as PNG or JPEG by the chosen extension.
    void OnSaveImage(wxCommandEvent& event);
    // The Smooth normals and Up axis items as the model shown allows and has them.
    void ShowModelChoices();
    void OnShaderTool(wxRibbonToolBarEvent& event);
    void OnRebuild(wxRibbonToolBarEvent& event);
    void OnTextureTool(wxRibbonToolBarEvent& event);
    void OnObjectMenu(wxRibbonToolBarEvent& event);
    void OnCullingMenu(wxRibbonToolBarEvent& event);
    void OnObjectItem(wxCommandEvent& event);
    void OnCullingItem(wxCommandEvent& event);
    // Texture and model commands.
    void OnClearTextures(wxRibbonToolBarEvent& event);
    void OnOpenTexture(wxRibbonToolBarEvent& event);
    void OnOpenModel(wxRibbonToolBarEvent& event);
    // Dialogs and text commands.
    void OnAbout(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnStageEdited(wxCommandEvent& event);
    void OnMaterialsChanged(wxCommandEvent& event);
    void OnLiveRebuildTimer(wxTimerEvent& event);
    // Each of these serves its menu item and its ribbon tool alike.
    void OnLiveRebuild(wxCommandEvent& event);
    void OnPlayPause(wxCommandEvent& event);
    void OnRestartTime(wxCommandEvent& event);
    void OnBusyCursorTimer(wxTimerEvent& event);
    // Play or pause, with the menu item and the tool showing it.
    void SetPlaying(bool playing);
    void OnErrorWindowClick(wxMouseEvent& event);
    void OnErrorWindowKey(wxKeyEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnGotoLine(wxCommandEvent& event);
    void OnErrorText(wxCommandEvent& event);
    void OnAddPass(wxCommandEvent& event);
    void OnRemovePass(wxCommandEvent& event);
    void OnChannelButton(wxCommandEvent& event);
    void OnPassShown(wxCommandEvent& event);
    // The editors and the view follow m_project's passes and inputs.
    void ShowProjectPasses();
    // The file names of the documents recovery keeps: the stages', the passes', the project's.
    std::vector<wxString> RecoveryNames() const;
    // A script of passes is saved with its fragment stage: each pass's text beside it, named
    // after it, and the project file that names them. Done when all are written.
    FileOutcome WriteProjectBeside(const wxString& fragmentPath);
    // Opens a project file, or a shader exported from the gallery; the result says what went
    // wrong, for the message area (empty when nothing did).
    wxString ReadProject(const wxString& path);
    wxString ReadGalleryExport(const wxString& path);
    // A stage file into its editor, whatever its extension.
    bool LoadStageInto(int stage, const wxString& path);
    // The texts of the passes beyond the Image pass into passSources and commonSource.
    void CopyPassSources();

    FileDialogEX* m_fileDialog = nullptr;
    wxString m_buildText = "Error Window";
    wxString m_fileMessage;
    // The sashes follow the window's size until the user drags one: the window manager may
    // size the window several times before it settles, and a splitter squeezed on the way
    // would otherwise keep its squeezed pane for good.
    bool m_sashesFollowSize = true;
    wxRibbonToolBar* m_objectTools = nullptr;
    StageDocuments m_documents{3};
    std::unique_ptr<RecoveryKeeper> m_recovery;
    std::unique_ptr<StageFileWatcher> m_watcher;
    std::unique_ptr<StatusDisplay> m_status;
    bool m_liveRebuild = false;
    wxTimer m_liveRebuildTimer;
    bool m_building = false;
    wxRibbonToolBar* m_homeTools = nullptr;
    wxRibbonToolBar* m_timeTools = nullptr;
    // The busy cursor of a save stays long enough to be seen, without holding up the window.
    wxTimer m_busyCursorTimer;
    ChooserPlaces m_places;

    wxDECLARE_EVENT_TABLE();
    PassProject m_project;
    // What a project file held that this Lumora does not read: written back as it was.
    std::vector<std::pair<std::string, std::string>> m_projectOtherKeys;
    // The message of a project opened from the Open chooser, shown in place of the stages'.
    wxString m_projectMessage;
    bool m_projectOpened = false;
    // What the passes' inputs could not read, as the view said when they were last set.
    wxString m_inputNotes;
};
