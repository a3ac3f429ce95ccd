#pragma once
// The editor of one shader stage: the stage's label and the New, Open, Save and Save As
// tools above a rich-text area in one style (the editor font, tab stops four blanks apart).
// Its window name is the stage's extension ("vert", "geom", "frag"), which tags the file
// tools' commands.

#include <wx/panel.h>
#include <wx/textctrl.h>

class wxRibbonBar;
class wxRibbonToolBarEvent;
class wxRichTextCtrl;

class ShaderTextCtrl_cls : public wxPanel {
public:
    // stageLabel is what the user reads beside the tools ("Vertex", translated).
    ShaderTextCtrl_cls(wxWindow* parent, const wxString& name, const wxString& stageLabel);

    wxString GetText() const;
    // Replaces the text; the new text always carries the editor style.
    void SetText(const wxString& text);
    // 1-based line of the caret.
    int GetCurrentLine() const;
    // Caret to the start of line n: 1 or less is the first line, past the end the last.
    // Neither scrolls nor moves the focus.
    void GotoLine(int n);
    wxRichTextCtrl* GetTextCtrl() const { return m_textCtrl; }

private:
    void OnNewTool(wxRibbonToolBarEvent& event);
    void OnFileTool(wxRibbonToolBarEvent& event);
    void BuildToolStrip();
    void RestoreEditorStyle();
    wxTextAttr BuildEditorStyle() const;

    wxRibbonBar* m_toolStrip = nullptr;
    wxRichTextCtrl* m_textCtrl = nullptr;
    wxTextAttr m_editorStyle;

    wxDECLARE_EVENT_TABLE();
};
