#pragma once
// The shader editor panel: a search row with the parameter fields and the three material
// colour pickers, above the vertex, geometry and fragment editors in two splitters.
// Serves the GL view the colours and parameter texts it reads on every frame.

#include <wx/panel.h>

#include <array>
#include <vector>

#include "app/ui/WidgetCommon_cls.h"
#include "render/core/PassProject.h"
#include "render/images/MaterialSource.h"

class FrameMain_cls;
class ShaderTextCtrl_cls;

// Sent up to the main window when a colour or a parameter changes: the view reads them at
// every frame, and needs a frame drawn.
wxDECLARE_EVENT(EVT_MATERIALS_CHANGED, wxCommandEvent);
class wxColourPickerCtrl;
class wxRichTextCtrl;
class wxSplitterWindow;
class wxTextCtrl;

class LeftPanel_cls : public wxPanel, public WidgetCommon_cls, public MaterialSource {
public:
    LeftPanel_cls(wxWindow* parent, FrameMain_cls* frame);

    // Stage 0, 1, 2; any other index gives an empty text.
    wxString GetShaderText(int stage) const;
    void SetShaderTexts(const wxString& vertex, const wxString& geometry, const wxString& fragment);
    wxColour GetParameterColour(int index) const override;
    wxString GetParameterText(int index) const override;
    // Line of the caret in the focused editor; 0 when no editor has the focus.
    int GetCurrentLine() const;
    // Moves the caret of the focused editor, if any, to line n.
    void GotoLine(int n);
    // The stage a command about "the editor" means: the focused editor's, else the one used
    // last (which Search also uses).
    int TargetStage() const;
    // Puts the caret of the stage's editor at the start of line n, nothing selected, scrolls
    // it into view and gives that editor the focus, so that typing goes in there.
    void ShowLine(int stage, int n);
    // The same in a pass's editor, whose tab is shown first.
    void ShowPassLine(PassKind kind, int n);
    // Finds the search box's text in the editor used last, starting one past the start of
    // the current match (or one past the caret), and selects it and scrolls it into view
    // without taking the focus from where the user searches. Not found, and not yet
    // wrapped: tries once more from the top, where an occurrence at the very start counts.
    bool FindNext(bool wrapped);

    // Widths of the vertex and the geometry editor (the fragment editor takes the rest).
    void SetEditorWidths(int vertexWidth, int geometryWidth);

    ShaderTextCtrl_cls* Editor(int stage) const;

    // The fragment editor's area holds a tab for each pass of the script, with the current
    // pass's four channel buttons beside them; the row shows only while there is more than
    // the Image pass, whose editor is the fragment editor. Editors of passes no longer in
    // kinds go, with their texts; new ones start empty.
    void SetPasses(const std::vector<PassKind>& kinds);
    const std::vector<PassKind>& Passes() const { return m_passes; }
    // The editor of a pass of the script; null for one it does not have.
    ShaderTextCtrl_cls* PassEditor(PassKind kind) const;
    PassKind ShownPass() const { return m_shownPass; }
    void ShowPass(PassKind kind);
    // What the channel buttons say of the shown pass's inputs, in their tooltips.
    void SetChannelTips(const std::array<wxString, kChannelCount>& tips);
    wxRichTextCtrl* CurrentEditor() const { return m_currentEditor; }

    wxTextCtrl* searchBox = nullptr;
    wxTextCtrl* parameterFields[2] = {};
    wxColourPickerCtrl* colourPickers[3] = {};

private:
    void OnSearchButton(wxCommandEvent& event);
    void OnSearchKeyDown(wxKeyEvent& event);
    void OnEditorFocus(wxFocusEvent& event);
    void OnMaterialChanged(wxEvent& event);
    void OnParameterText(wxCommandEvent& event);
    void TellCaretLine(const ShaderTextCtrl_cls* editor) const;
    void ShowLineIn(ShaderTextCtrl_cls* editor, int n);
    wxSizer* BuildTopRow();
    void BuildFragmentArea(wxWindow* parent);
    void OnPassTab(wxCommandEvent& event);
    void OnChannelButton(wxCommandEvent& event);
    // Every editor: the three stages' and the passes' beyond the Image pass.
    std::vector<ShaderTextCtrl_cls*> AllEditors() const;

    FrameMain_cls* m_frame;
    wxRichTextCtrl* m_currentEditor = nullptr;
    wxSplitterWindow* m_outerSplitter = nullptr;
    wxSplitterWindow* m_innerSplitter = nullptr;
    ShaderTextCtrl_cls* m_editors[3] = {};
    wxPanel* m_fragmentArea = nullptr;
    wxSizer* m_passRow = nullptr;
    wxSizer* m_passTabs = nullptr;
    class wxSimplebook* m_passBook = nullptr;
    class wxButton* m_channelButtons[kChannelCount] = {};
    std::vector<PassKind> m_passes = {PassKind::Image};
    PassKind m_shownPass = PassKind::Image;
    // Beyond the Image pass, in the order of m_passes.
    std::vector<std::pair<PassKind, ShaderTextCtrl_cls*>> m_passEditors;

    wxDECLARE_EVENT_TABLE();
};
