#include "editor/ui/ShaderTextCtrl_cls.h"

#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/toolbar.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/ui/CommandIds.h"
#include "app/ui/MyArtProvider.h"
#include "editor/core/EditorText.h"
#include "editor/ui/FontTable.h"
#include "editor/ui/MarkedTextCtrl.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kLabelMargin = 6;
constexpr int kLabelRounding = 3;

wxString ModifiedLabel(const wxString& stageLabel)
{
    return wxString::Format(_("%s (modified)"), stageLabel);
}

// The enabled menu item, anywhere in menu and its submenus, whose accelerator key is pressed.
// Only Ctrl, Alt and Shift count: GTK reports Meta along with Alt where both sit on one key.
wxMenuItem* ItemForKey(wxMenu* menu, const wxKeyEvent& key)
{
    constexpr int kModifiers = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;
    static_assert(int(wxACCEL_ALT) == int(wxMOD_ALT) && int(wxACCEL_CTRL) == int(wxMOD_CONTROL) &&
                  int(wxACCEL_SHIFT) == int(wxMOD_SHIFT));
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            if (wxMenuItem* found = ItemForKey(item->GetSubMenu(), key))
                return found;
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && item->IsEnabled() && accel->GetKeyCode() == key.GetKeyCode() &&
            (accel->GetFlags() & kModifiers) == (key.GetModifiers() & kModifiers))
            return item;
    }
    return nullptr;
}

// Runs the item as choosing it from its menu does: a check item changes its mark first.
void RunMenuItem(wxMenuItem* item)
{
    int checked = -1;
    if (item->IsCheckable()) {
        item->Check(item->GetKind() == wxITEM_RADIO || !item->IsChecked());
        checked = item->IsChecked();
    }
    item->GetMenu()->SendEvent(item->GetId(), checked);
}

}  // namespace

wxDEFINE_EVENT(EVT_STAGE_EDITED, wxCommandEvent);

wxBEGIN_EVENT_TABLE(ShaderTextCtrl_cls, wxPanel)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_NEW_SCRIPT, ShaderTextCtrl_cls::OnFileTool)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_OPEN_SCRIPT, ShaderTextCtrl_cls::OnFileTool)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_SAVE_SCRIPT, ShaderTextCtrl_cls::OnFileTool)
    EVT_RIBBONTOOLBAR_CLICKED(ID_TOOL_SAVE_SCRIPT_AS, ShaderTextCtrl_cls::OnFileTool)
wxEND_EVENT_TABLE()

ShaderTextCtrl_cls::ShaderTextCtrl_cls(wxWindow* parent, const wxString& name, const wxString& stageLabel)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_stageLabel(stageLabel)
{
    SetName(name);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The stage's name stands in the tool row, beside the tools, so it costs no height.
    auto* toolRow = new wxBoxSizer(wxHORIZONTAL);
    m_label = new wxStaticText(this, wxID_ANY, stageLabel, wxDefaultPosition, wxDefaultSize, 0, "stageLabel");
    m_label->SetFont(m_label->GetFont().Bold());
    // As wide as the label ever gets, so that "(modified)" coming and going moves no tool
    // from under the pointer.
    // Measured in the label's own bold font: the size the label asks for before it is shown
    // is still that of the theme's plain one. The label itself rounds its width up to whole
    // pixels, a measured text may round down: a few pixels spare keep the text whole.
    const int widest =
        std::max(m_label->GetTextExtent(stageLabel).x, m_label->GetTextExtent(ModifiedLabel(stageLabel)).x);
    m_label->SetMinSize(wxSize(widest + kLabelRounding, -1));
    BuildToolStrip();
    toolRow->Add(m_label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kLabelMargin);
    toolRow->Add(m_toolStrip, 1, wxEXPAND, 0);
    m_textCtrl = new MarkedTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxRE_MULTILINE | wxTE_PROCESS_TAB, wxDefaultValidator, "text");
    sizer->Add(toolRow, 0, wxEXPAND, 0);
    sizer->Add(m_textCtrl, 1, wxEXPAND, 0);
    m_editorStyle = BuildEditorStyle();
    m_textCtrl->SetDefaultStyle(m_editorStyle);
    m_textCtrl->Bind(wxEVT_TEXT, &ShaderTextCtrl_cls::OnTextChanged, this);
    m_textCtrl->Bind(wxEVT_KEY_DOWN, &ShaderTextCtrl_cls::OnTextKeyDown, this);
    m_textCtrl->Bind(wxEVT_CHAR, &ShaderTextCtrl_cls::OnTextChar, this);
    SetSizer(sizer);
}

void ShaderTextCtrl_cls::BuildToolStrip()
{
    m_toolStrip = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxRIBBON_BAR_DEFAULT_STYLE);
    auto* page = new wxRibbonPage(m_toolStrip, wxID_ANY, wxEmptyString, wxNullBitmap, 0);
    auto* panel = new wxRibbonPanel(page, wxID_ANY, wxEmptyString, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                    wxRIBBON_PANEL_NO_AUTO_MINIMISE);
    auto* tools = new wxRibbonToolBar(panel, ID_TOOLBAR_HOME, wxDefaultPosition, wxDefaultSize, 0);
    const auto add = [tools](int id, const char* artId, const wxString& help) {
        tools->AddTool(id, ToolIcon(artId, wxSize(36, 36)), wxNullBitmap, help, wxRIBBON_BUTTON_NORMAL, nullptr);
    };
    add(ID_TOOL_NEW_SCRIPT, "wxART_NEW", _("Clear this editor"));
    tools->AddSeparator();
    add(ID_TOOL_OPEN_SCRIPT, "wxART_OPEN_FILE", _("Open a file into this editor"));
    add(ID_TOOL_SAVE_SCRIPT, "wxART_SAVE_FILE", _("Save this editor's file"));
    add(ID_TOOL_SAVE_SCRIPT_AS, "wxART_SAVE_FILE_AS", _("Save this editor as a new file"));
    m_toolStrip->Realize();
}

wxTextAttr ShaderTextCtrl_cls::BuildEditorStyle() const
{
    const wxFont font = FontTable[0];
    wxTextAttr style = m_textCtrl->GetDefaultStyle();
    style.SetTabs(TabStops(MillimetresPerPixel(), MeasureTextWidth(" ")));
    style.SetFont(font, wxTEXT_ATTR_FONT & ~wxTEXT_ATTR_FONT_PIXEL_SIZE);
    return style;
}

void ShaderTextCtrl_cls::HideFileTools()
{
    m_toolStrip->Hide();
    Layout();
}

wxString ShaderTextCtrl_cls::GetText() const
{
    return m_textCtrl->GetValue();
}

void ShaderTextCtrl_cls::SetText(const wxString& text)
{
    m_settingText = true;
    m_textCtrl->ClearMarks();
    // Frozen, the control lays the text out once, on thawing, instead of after each step.
    m_textCtrl->Freeze();
    m_textCtrl->SetValue(wxEmptyString);
    m_textCtrl->SetDefaultStyle(m_editorStyle);
    m_textCtrl->SetValue(text);
    RestoreEditorStyle();
    m_textCtrl->Thaw();
    m_settingText = false;
    SetModified(false);
}

void ShaderTextCtrl_cls::MarkLines(const std::vector<int>& lines)
{
    m_textCtrl->SetMarkedLines(lines);
}

const std::vector<int>& ShaderTextCtrl_cls::MarkedLines() const
{
    return m_textCtrl->MarkedLines();
}

wxRichTextCtrl* ShaderTextCtrl_cls::GetTextCtrl() const
{
    return m_textCtrl;
}

void ShaderTextCtrl_cls::SetModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    m_label->SetLabel(modified ? ModifiedLabel(m_stageLabel) : m_stageLabel);
    m_label->SetToolTip(modified ? _("This editor holds changes that are not saved") : wxString());
    // Only the tool row: laying out the whole panel would resize the text area and have a long
    // text laid out anew, seconds for a few thousand lines.
    m_label->GetContainingSizer()->Layout();
}

void ShaderTextCtrl_cls::OnTextChanged(wxCommandEvent& event)
{
    event.Skip();
    if (m_settingText)
        return;
    // The marked lines were the failed build's; once the text changes they may be other lines.
    m_textCtrl->ClearMarks();
    SetModified(true);
    wxCommandEvent edited(EVT_STAGE_EDITED, GetId());
    edited.SetEventObject(this);
    edited.SetString(GetName());
    ProcessWindowEvent(edited);
}

// GTK hands a key to the focused window before the menus' accelerators, and the text area
// types Ctrl+Alt with a letter (AltGr on some keyboards) as a character: the accelerator
// would never be reached. So the menus see the key first.
void ShaderTextCtrl_cls::OnTextKeyDown(wxKeyEvent& event)
{
    // Typing goes on without a look at the menus: every accelerator they have holds Ctrl or
    // Alt, or is a function key.
    const bool mayBeAccelerator =
        event.ControlDown() || event.AltDown() || (event.GetKeyCode() >= WXK_F1 && event.GetKeyCode() <= WXK_F24);
    const auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
    wxMenuBar* menus = mayBeAccelerator && frame ? frame->GetMenuBar() : nullptr;
    for (size_t i = 0; menus && i < menus->GetMenuCount(); ++i) {
        if (wxMenuItem* item = ItemForKey(menus->GetMenu(i), event)) {
            RunMenuItem(item);
            return;  // consumed: no character follows
        }
    }
    event.Skip();
}

// Whatever other key makes a control character (Ctrl with a letter the text area does not
// act on) types nothing: the character would sit unseen in the text and in the saved file.
void ShaderTextCtrl_cls::OnTextChar(wxKeyEvent& event)
{
    const wxChar code = event.GetUnicodeKey();
    if (code != WXK_NONE && IsStrayTypedCode(code))
        return;
    event.Skip();
}

void ShaderTextCtrl_cls::RestoreEditorStyle()
{
    // Replacing the value resets the control's default style; without this, what the user
    // types next into an emptied editor would lose the editor font and tab stops.
    m_textCtrl->SetDefaultStyle(m_editorStyle);
}

int ShaderTextCtrl_cls::GetCurrentLine() const
{
    // The status bar asks on every idle turn, after every key: the caret's paragraph (each
    // line is one) is found without copying out all the text before the caret.
    long column = 0, paragraph = 0;
    if (m_textCtrl->PositionToXY(m_textCtrl->GetInsertionPoint(), &column, &paragraph))
        return static_cast<int>(paragraph) + 1;
    return LineOfPosition(m_textCtrl->GetRange(0, m_textCtrl->GetInsertionPoint()));
}

void ShaderTextCtrl_cls::GotoLine(int n)
{
    m_textCtrl->SetInsertionPoint(StartOfLine(m_textCtrl->GetRange(0, m_textCtrl->GetLastPosition()), n));
}

void ShaderTextCtrl_cls::OnFileTool(wxRibbonToolBarEvent& event)
{
    // The main window does the file work (and clears the editor, which may need a question
    // first) for the stage this editor is named after.
    event.SetString(GetName());
    event.Skip();
}
