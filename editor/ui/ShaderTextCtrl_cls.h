#pragma once
// The editor of one shader stage: the stage's label and the New, Open, Save and Save As
// tools above a rich-text area in one style (the editor font, tab stops four blanks apart).
// Its window name is the stage's extension ("vert", "geom", "frag"), which tags the file
// tools' commands. It knows whether it holds edits that are not saved yet, and bands the lines
// the last build failed on until its text changes.
//
// Keys: the main window's menu accelerators come before the text area, which would otherwise
// take some of them (Ctrl+Alt with a letter) as characters; and no key puts a control
// character other than tab and the line ends into the text.

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <vector>

class wxRibbonBar;
class wxStaticText;
class wxRibbonToolBarEvent;
class wxRichTextCtrl;
class MarkedTextCtrl;

// Sent up to the main window after every change of an editor's text the user made (typing,
// pasting, undoing; not SetText). Its string is the editor's name.
wxDECLARE_EVENT(EVT_STAGE_EDITED, wxCommandEvent);

class ShaderTextCtrl_cls : public wxPanel {
public:
    // stageLabel is what the user reads beside the tools ("Vertex", translated).
    ShaderTextCtrl_cls(wxWindow* parent, const wxString& name, const wxString& stageLabel);

    wxString GetText() const;
    // Replaces the text and clears the modified flag; the new text always carries the
    // editor style.
    void SetText(const wxString& text);
    // Set by the user's edits, cleared by SetText; the stage label shows it.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);
    // The stage's name as the user reads it ("Vertex", translated).
    const wxString& StageLabel() const { return m_stageLabel; }
    // 1-based line of the caret.
    int GetCurrentLine() const;
    // Caret to the start of line n: 1 or less is the first line, past the end the last.
    // Neither scrolls nor moves the focus.
    void GotoLine(int n);
    // Bands these 1-based lines in light red, instead of those banded so far; lines outside
    // the text are dropped. The bands leave the text, its style and the undo history alone,
    // and go with the next change of the text (the user's edits and SetText alike).
    void MarkLines(const std::vector<int>& lines);
    // Ascending, each once.
    const std::vector<int>& MarkedLines() const;
    wxRichTextCtrl* GetTextCtrl() const;
    // A pass's editor: its text is saved with the script, not as a file of its own.
    void HideFileTools();

private:
    void OnFileTool(wxRibbonToolBarEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnTextKeyDown(wxKeyEvent& event);
    void OnTextChar(wxKeyEvent& event);
    void BuildToolStrip();
    void RestoreEditorStyle();
    wxTextAttr BuildEditorStyle() const;

    wxRibbonBar* m_toolStrip = nullptr;
    MarkedTextCtrl* m_textCtrl = nullptr;
    wxTextAttr m_editorStyle;
    wxStaticText* m_label = nullptr;
    wxString m_stageLabel;
    bool m_modified = false;
    bool m_settingText = false;

    wxDECLARE_EVENT_TABLE();
};
