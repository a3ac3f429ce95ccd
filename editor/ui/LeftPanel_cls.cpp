#include "editor/ui/LeftPanel_cls.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "app/ui/MyArtProvider.h"
#include "app/ui/PostCommand.h"
#include "editor/core/EditorText.h"
#include "editor/ui/MarkedTextCtrl.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/core/ShaderText.h"
#include "render/images/MaterialSource.h"

namespace {

constexpr int kSashPosition = 640;
constexpr int kFragmentStageEditor = 2;
constexpr int kMinimumPane = 80;

// A splitter paints its sash and nothing else, yet the toolkit has it paint whenever anything
// inside it is repainted, every keystroke in an editor, at the cost of a theme lookup. It paints
// when its sash is part of the repaint.
void PaintSashOnly(wxPaintEvent& event)
{
    auto* splitter = static_cast<wxSplitterWindow*>(event.GetEventObject());
    const wxSize client = splitter->GetClientSize();
    const int at = splitter->GetSashPosition();
    const wxRect sash = splitter->GetSplitMode() == wxSPLIT_VERTICAL ? wxRect(at, 0, splitter->GetSashSize(), client.y)
                                                                     : wxRect(0, at, client.x, splitter->GetSashSize());
    if (splitter->GetUpdateRegion().Contains(sash) != wxOutRegion) {
        event.Skip();
        return;
    }
    wxPaintDC dc(splitter);  // a paint handler makes one, even to paint nothing
}

// What each field and swatch is, told in its tooltip: the one label "Parameters" stands for
// both fields, and the swatches have none.
wxString ParameterFieldName(int index)
{
    return index == 0 ? _("Parameter 0, passed to the shader as parameter0")
                      : _("Parameter 1, passed to the shader as parameter1");
}

wxString ColourName(int index)
{
    const wxString names[3] = {_("Ambient colour"), _("Diffuse colour"), _("Specular colour")};
    return names[index];
}

// The toolkit has no call for the title of the colour dialog a swatch opens; GTK's colour
// button, which it uses, takes one as its "title" property ("Pick a Color" unset). GLib is
// loaded with the toolkit, but its headers are not part of the build, so the two calls are
// looked up by name. A button without that property (another toolkit's) keeps its title.
void SetColourDialogTitle(wxColourPickerCtrl* picker, const wxString& title)
{
#ifdef __WXGTK__
    using FindProperty = void* (*)(void* objectClass, const char* name);
    using SetProperties = void (*)(void* object, const char* name, ...);
    static const auto findProperty =
        reinterpret_cast<FindProperty>(dlsym(RTLD_DEFAULT, "g_object_class_find_property"));
    static const auto setProperties = reinterpret_cast<SetProperties>(dlsym(RTLD_DEFAULT, "g_object_set"));
    void* button = picker->GetPickerCtrl() ? picker->GetPickerCtrl()->GetHandle() : nullptr;
    // A GObject instance begins with a pointer to its class.
    if (findProperty && setProperties && button && findProperty(*static_cast<void**>(button), "title"))
        setProperties(button, "title", static_cast<const char*>(title.utf8_str()), nullptr);
#else
    (void)picker;
    (void)title;
#endif
}

wxSplitterWindow* NewSplitter(wxWindow* parent)
{
    auto* splitter = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH, "splitter");
    splitter->Bind(wxEVT_PAINT, PaintSashOnly);
    return splitter;
}

}  // namespace

wxDEFINE_EVENT(EVT_MATERIALS_CHANGED, wxCommandEvent);

wxBEGIN_EVENT_TABLE(LeftPanel_cls, wxPanel)
    EVT_BUTTON(ID_SEARCH_BUTTON, LeftPanel_cls::OnSearchButton)
wxEND_EVENT_TABLE()

LeftPanel_cls::LeftPanel_cls(wxWindow* parent, FrameMain_cls* frame)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_frame(frame)
{
    auto* whole = new wxBoxSizer(wxVERTICAL);
    auto* editorRow = new wxBoxSizer(wxHORIZONTAL);

    m_outerSplitter = NewSplitter(this);
    m_editors[0] = new ShaderTextCtrl_cls(m_outerSplitter, "vert", _("Vertex"));
    m_innerSplitter = NewSplitter(m_outerSplitter);
    m_editors[1] = new ShaderTextCtrl_cls(m_innerSplitter, "geom", _("Geometry"));
    BuildFragmentArea(m_innerSplitter);
    m_outerSplitter->SplitVertically(m_editors[0], m_innerSplitter, kSashPosition);
    m_innerSplitter->SplitVertically(m_editors[1], m_fragmentArea, kSashPosition);
    m_outerSplitter->SetMinimumPaneSize(kMinimumPane);
    m_innerSplitter->SetMinimumPaneSize(kMinimumPane);
    for (int stage : {0, 2, 1})
        m_editors[stage]->GetTextCtrl()->Bind(wxEVT_SET_FOCUS, &LeftPanel_cls::OnEditorFocus, this);

    editorRow->Add(m_outerSplitter, 1, wxEXPAND, 0);
    whole->Add(BuildTopRow(), 0, wxEXPAND, 0);
    whole->Add(editorRow, 1, wxEXPAND, 0);
    SetSizer(whole);
    m_currentEditor = m_editors[0]->GetTextCtrl();
}

// The tab row stays hidden while the script is the Image pass alone: the fragment editor then
// fills the area as it always has.
void LeftPanel_cls::BuildFragmentArea(wxWindow* parent)
{
    m_fragmentArea =
        new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "fragmentArea");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_passRow = new wxBoxSizer(wxHORIZONTAL);
    m_passTabs = new wxBoxSizer(wxHORIZONTAL);
    m_passRow->Add(m_passTabs, 1, wxEXPAND, 0);
    for (int c = 0; c < kChannelCount; ++c) {
        m_channelButtons[c] =
            new wxButton(m_fragmentArea, ID_PASS_CHANNEL0 + c, wxString::Format("%d", c), wxDefaultPosition,
                         wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, wxString::Format("channel%d", c));
        m_channelButtons[c]->Bind(wxEVT_BUTTON, &LeftPanel_cls::OnChannelButton, this);
        m_passRow->Add(m_channelButtons[c], 0, wxEXPAND, 0);
    }
    m_passBook = new wxSimplebook(m_fragmentArea, wxID_ANY);
    m_editors[2] = new ShaderTextCtrl_cls(m_passBook, "frag", _("Fragment"));
    m_passBook->AddPage(m_editors[2], PassName(PassKind::Image));
    sizer->Add(m_passRow, 0, wxEXPAND, 0);
    sizer->Add(m_passBook, 1, wxEXPAND, 0);
    m_fragmentArea->SetSizer(sizer);
    sizer->Show(m_passRow, false);
}

namespace {

// "Buffer A" is "bufferA": the editor's window name, as "frag" is the Image pass's.
wxString PassWindowName(PassKind kind)
{
    wxString name = PassName(kind);
    name.Replace(" ", "");
    name[0] = wxTolower(name[0]);
    return name;
}

wxString PassLabel(PassKind kind)
{
    switch (kind) {
    case PassKind::Image: return _("Image");
    case PassKind::Common: return _("Common");
    default: return wxString::Format(_("Buffer %c"), wxChar('A' + BufferIndex(kind)));
    }
}

}  // namespace

void LeftPanel_cls::SetPasses(const std::vector<PassKind>& kinds)
{
    // Editors of passes that go are dropped; the others keep their texts and marks.
    for (auto it = m_passEditors.begin(); it != m_passEditors.end();) {
        if (std::find(kinds.begin(), kinds.end(), it->first) == kinds.end()) {
            m_passBook->RemovePage(static_cast<size_t>(m_passBook->FindPage(it->second)));
            if (m_currentEditor == it->second->GetTextCtrl())
                m_currentEditor = m_editors[2]->GetTextCtrl();
            it->second->Destroy();
            it = m_passEditors.erase(it);
        } else {
            ++it;
        }
    }
    for (PassKind kind : kinds) {
        if (kind == PassKind::Image || PassEditor(kind))
            continue;
        auto* editor = new ShaderTextCtrl_cls(m_passBook, PassWindowName(kind), PassLabel(kind));
        editor->HideFileTools();
        editor->GetTextCtrl()->Bind(wxEVT_SET_FOCUS, &LeftPanel_cls::OnEditorFocus, this);
        m_passBook->AddPage(editor, PassName(kind));
        m_passEditors.emplace_back(kind, editor);
    }
    m_passes = {PassKind::Image};
    for (PassKind kind : {PassKind::Common, PassKind::BufferA, PassKind::BufferB, PassKind::BufferC, PassKind::BufferD})
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            m_passes.push_back(kind);

    m_passTabs->Clear(true);
    for (PassKind kind : m_passes.size() > 1 ? m_passes : std::vector<PassKind>{}) {
        auto* tab = new wxToggleButton(m_fragmentArea, wxID_ANY, PassLabel(kind), wxDefaultPosition, wxDefaultSize,
                                       wxBU_EXACTFIT, wxDefaultValidator, "tab" + PassWindowName(kind));
        tab->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(kind)));
        tab->Bind(wxEVT_TOGGLEBUTTON, &LeftPanel_cls::OnPassTab, this);
        m_passTabs->Add(tab, 0, wxEXPAND, 0);
    }
    m_fragmentArea->GetSizer()->Show(m_passRow, m_passes.size() > 1);
    ShowPass(PassEditor(m_shownPass) ? m_shownPass : PassKind::Image);
}

ShaderTextCtrl_cls* LeftPanel_cls::PassEditor(PassKind kind) const
{
    if (kind == PassKind::Image)
        return m_editors[2];
    for (const auto& [passKind, editor] : m_passEditors)
        if (passKind == kind)
            return editor;
    return nullptr;
}

void LeftPanel_cls::ShowPass(PassKind kind)
{
    ShaderTextCtrl_cls* editor = PassEditor(kind);
    if (!editor)
        return;
    m_shownPass = kind;
    m_passBook->ChangeSelection(static_cast<size_t>(m_passBook->FindPage(editor)));
    for (wxSizerItem* item : m_passTabs->GetChildren()) {
        auto* tab = static_cast<wxToggleButton*>(item->GetWindow());
        tab->SetValue(static_cast<PassKind>(reinterpret_cast<intptr_t>(tab->GetClientData())) == kind);
    }
    // Common is put in front of the passes and reads nothing of its own.
    for (wxButton* button : m_channelButtons)
        button->Enable(kind != PassKind::Common);
    m_fragmentArea->Layout();
}

void LeftPanel_cls::SetChannelTips(const std::array<wxString, kChannelCount>& tips)
{
    for (int c = 0; c < kChannelCount; ++c)
        m_channelButtons[c]->SetToolTip(tips[c]);
}

void LeftPanel_cls::OnPassTab(wxCommandEvent& event)
{
    auto* tab = static_cast<wxToggleButton*>(event.GetEventObject());
    ShowPass(static_cast<PassKind>(reinterpret_cast<intptr_t>(tab->GetClientData())));
    if (ShaderTextCtrl_cls* editor = PassEditor(m_shownPass))
        editor->GetTextCtrl()->SetFocus();
    PostCommand(this, ID_PASS_SHOWN, wxEmptyString);
}

void LeftPanel_cls::OnChannelButton(wxCommandEvent& event)
{
    PostCommand(this, event.GetId(), wxEmptyString);
}

std::vector<ShaderTextCtrl_cls*> LeftPanel_cls::AllEditors() const
{
    std::vector<ShaderTextCtrl_cls*> editors(std::begin(m_editors), std::end(m_editors));
    for (const auto& [kind, editor] : m_passEditors)
        editors.push_back(editor);
    return editors;
}

wxSizer* LeftPanel_cls::BuildTopRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* searchButton =
        new wxBitmapButton(this, ID_SEARCH_BUTTON, ToolIcon("wxART_SEARCH", wxSize(24, 24)), wxDefaultPosition,
                           wxSize(36, -1), wxBU_AUTODRAW, wxDefaultValidator, "button");
    searchBox =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "text");
    searchBox->SetWindowStyleFlag(searchBox->GetWindowStyleFlag() | wxWANTS_CHARS);
    searchBox->Bind(wxEVT_KEY_DOWN, &LeftPanel_cls::OnSearchKeyDown, this);
    auto* label = new wxStaticText(this, wxID_ANY, _("Parameters"), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    for (auto*& field : parameterFields)
        field = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxSize(64, -1), 0, wxDefaultValidator, "text");
    for (int i = 0; i < 3; ++i)
        colourPickers[i] = new wxColourPickerCtrl(this, wxID_ANY, kStartMaterialColours[i], wxDefaultPosition,
                                                  wxDefaultSize, 0, wxDefaultValidator, "colourpicker");
    for (int i = 0; i < 2; ++i)
        parameterFields[i]->SetToolTip(ParameterFieldName(i));
    for (int i = 0; i < 3; ++i) {
        colourPickers[i]->SetToolTip(ColourName(i));
        SetColourDialogTitle(colourPickers[i], ColourName(i));
    }
    // The view reads these on every frame; a change shows at once, not at the next click.
    for (auto* field : parameterFields) {
        field->Bind(wxEVT_TEXT, &LeftPanel_cls::OnMaterialChanged, this);
        field->Bind(wxEVT_TEXT, &LeftPanel_cls::OnParameterText, this);
    }
    for (auto* picker : colourPickers)
        picker->Bind(wxEVT_COLOURPICKER_CHANGED, &LeftPanel_cls::OnMaterialChanged, this);

    row->Add(searchButton, 0, wxEXPAND, 0);
    row->Add(searchBox, 1, wxEXPAND, 0);
    row->Add(label, 0, wxEXPAND, 0);
    for (auto* field : parameterFields)
        row->Add(field, 0, wxEXPAND, 0);
    for (auto* picker : colourPickers)
        row->Add(picker, 0, wxEXPAND, 0);
    return row;
}

void LeftPanel_cls::SetEditorWidths(int vertexWidth, int geometryWidth)
{
    m_outerSplitter->SetSashPosition(vertexWidth);
    m_innerSplitter->SetSashPosition(geometryWidth);
}

ShaderTextCtrl_cls* LeftPanel_cls::Editor(int stage) const
{
    return stage >= 0 && stage < 3 ? m_editors[stage] : nullptr;
}

wxString LeftPanel_cls::GetShaderText(int stage) const
{
    const ShaderTextCtrl_cls* editor = Editor(stage);
    return editor ? editor->GetText() : wxString();
}

void LeftPanel_cls::SetShaderTexts(const wxString& vertex, const wxString& geometry, const wxString& fragment)
{
    m_editors[0]->SetText(vertex);
    m_editors[1]->SetText(geometry);
    m_editors[2]->SetText(fragment);
}

wxColour LeftPanel_cls::GetParameterColour(int index) const
{
    return index >= 0 && index < 3 ? colourPickers[index]->GetColour() : *wxBLACK;
}

wxString LeftPanel_cls::GetParameterText(int index) const
{
    return index == 0 || index == 1 ? parameterFields[index]->GetValue() : wxString();
}

int LeftPanel_cls::GetCurrentLine() const
{
    for (const ShaderTextCtrl_cls* editor : AllEditors()) {
        if (editor->GetTextCtrl()->HasFocus())
            return editor->GetCurrentLine();
    }
    return 0;
}

void LeftPanel_cls::GotoLine(int n)
{
    for (ShaderTextCtrl_cls* editor : AllEditors()) {
        if (editor->GetTextCtrl()->HasFocus())
            editor->GotoLine(n);
    }
}

int LeftPanel_cls::TargetStage() const
{
    for (int stage = 0; stage < 3; ++stage) {
        if (m_editors[stage]->GetTextCtrl()->HasFocus())
            return stage;
    }
    for (int stage = 0; stage < 3; ++stage) {
        if (m_editors[stage]->GetTextCtrl() == m_currentEditor)
            return stage;
    }
    return 0;
}

void LeftPanel_cls::ShowLine(int stage, int n)
{
    if (stage == kFragmentStageEditor)
        ShowPass(PassKind::Image);
    ShowLineIn(Editor(stage), n);
}

void LeftPanel_cls::ShowPassLine(PassKind kind, int n)
{
    ShowPass(kind);
    ShowLineIn(PassEditor(kind), n);
}

void LeftPanel_cls::ShowLineIn(ShaderTextCtrl_cls* editor, int n)
{
    if (!editor)
        return;
    wxRichTextCtrl* text = editor->GetTextCtrl();
    text->SelectNone();
    editor->GotoLine(n);
    text->ShowPosition(text->GetInsertionPoint());
    text->SetFocus();
    TellCaretLine(editor);
}

// The status bar shows the caret line of the focused editor on idle turns; a command that
// moves a caret says so at once, since a search leaves the focus in the search box, and an
// editor that has the focus already gets no focus event to wake the idle turn up.
void LeftPanel_cls::TellCaretLine(const ShaderTextCtrl_cls* editor) const
{
    if (m_frame)
        m_frame->ShowCaretLine(editor->GetCurrentLine());
}

bool LeftPanel_cls::FindNext(bool wrapped)
{
    const wxString pattern = searchBox->GetValue();
    if (pattern.empty()) {
        searchBox->SetFocus();
        return false;
    }
    wxRichTextCtrl* editor = m_currentEditor;
    // A search starts one past the start of the match shown (or past the caret), so repeating
    // it steps to the next occurrence, overlapping ones included. The wrapped attempt starts
    // at the very top, so a match at position 0 is found too.
    long from = 0, to = 0;
    editor->GetSelection(&from, &to);
    const long anchor = from != to && from >= 0 ? from : editor->GetInsertionPoint();
    const long found = FindFrom(editor->GetValue(), pattern, wrapped ? 0 : anchor + 1);
    if (found != wxNOT_FOUND) {
        editor->SetSelection(found, found + long(pattern.length()));
        editor->ShowPosition(found);
        for (const ShaderTextCtrl_cls* stageEditor : AllEditors()) {
            if (stageEditor->GetTextCtrl() == editor)
                TellCaretLine(stageEditor);
        }
        return true;
    }
    return !wrapped && FindNext(true);
}

void LeftPanel_cls::OnSearchButton(wxCommandEvent&)
{
    PostCommand(this, ID_MENU_SEARCH, wxEmptyString);
}

void LeftPanel_cls::OnSearchKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN) {
        PostCommand(this, ID_MENU_SEARCH, wxEmptyString);
        return;  // consumed: Enter never reaches the box
    }
    event.Skip();
}

void LeftPanel_cls::OnMaterialChanged(wxEvent& event)
{
    wxCommandEvent changed(EVT_MATERIALS_CHANGED, GetId());
    changed.SetEventObject(this);
    ProcessWindowEvent(changed);
    event.Skip();
}

// A text that is no number still means 0, as it always has; the field says so rather than
// leave the user to wonder why the shader does not change.
void LeftPanel_cls::OnParameterText(wxCommandEvent& event)
{
    event.Skip();
    for (int i = 0; i < 2; ++i) {
        wxTextCtrl* field = parameterFields[i];
        if (event.GetEventObject() != field)
            continue;
        const wxString text = field->GetValue();
        const bool noNumber = ParameterIsNoNumber(text);
        field->SetBackgroundColour(noNumber ? MarkedTextCtrl::MarkColour() : wxNullColour);
        field->SetToolTip(noNumber ? wxString::Format(_("\"%s\" is not a number, so the parameter is 0."), text) +
                                         "\n" + ParameterFieldName(i)
                                   : ParameterFieldName(i));
        field->Refresh();
    }
}

void LeftPanel_cls::OnEditorFocus(wxFocusEvent& event)
{
    for (ShaderTextCtrl_cls* editor : AllEditors()) {
        if (event.GetId() == editor->GetTextCtrl()->GetId()) {
            m_currentEditor = editor->GetTextCtrl();
            break;
        }
    }
    event.Skip();
}
