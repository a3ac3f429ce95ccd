// The shader editors and their panel in the real main window.

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/toolbar.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <memory>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/core/EditorText.h"
#include "editor/ui/FontTable.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/core/ShaderText.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/AnswerFileDialog.h"
#include "support/GuiTestMain.h"
#include "support/StartState.h"

namespace {

class EditorPanel : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = TestFrame();
        m_panel = m_frame->editorPanel;
        m_panel->searchBox->SetValue("");
    }
    void TearDown() override { RestoreStartState(m_frame); }

    // Gives an editor the keyboard focus and lets its focus event arrive.
    void Focus(wxWindow* window)
    {
        window->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return window->HasFocus(); }));
    }
    wxRichTextCtrl* Text(int stage) const { return m_panel->Editor(stage)->GetTextCtrl(); }

    FrameMain_cls* m_frame = nullptr;
    LeftPanel_cls* m_panel = nullptr;
};

TEST_F(EditorPanel, StartsWithTheDefaultShadersAndTheInitialValues)
{
    EXPECT_EQ(m_panel->GetShaderText(0) + "\n", ReadShaderFile("GL/GouraudBasic.vert"));
    EXPECT_EQ(m_panel->GetShaderText(1) + "\n", ReadShaderFile("GL/GouraudBasic.geom"));
    EXPECT_TRUE(m_panel->GetShaderText(2).StartsWith("#version 150 compatibility"));
    EXPECT_EQ(m_panel->GetShaderText(3), "");
    EXPECT_EQ(m_panel->GetShaderText(-1), "");
    EXPECT_EQ(m_panel->GetParameterColour(0), wxColour(127, 51, 25));
    EXPECT_EQ(m_panel->GetParameterColour(1), wxColour(51, 127, 204));
    EXPECT_EQ(m_panel->GetParameterColour(2), wxColour(127, 127, 127));
    EXPECT_EQ(m_panel->GetParameterColour(3), *wxBLACK);
    EXPECT_EQ(m_panel->Editor(0)->GetName(), "vert");
    EXPECT_EQ(m_panel->Editor(1)->GetName(), "geom");
    EXPECT_EQ(m_panel->Editor(2)->GetName(), "frag");
}

TEST_F(EditorPanel, EachEditorNamesItsStageBesideItsTools)
{
    const char* const labels[3] = {"Vertex", "Geometry", "Fragment"};
    for (int stage = 0; stage < 3; ++stage) {
        ShaderTextCtrl_cls* editor = m_panel->Editor(stage);
        auto* label = wxDynamicCast(editor->FindWindow("stageLabel"), wxStaticText);
        ASSERT_NE(label, nullptr) << stage;
        EXPECT_EQ(label->GetLabel(), labels[stage]);
        EXPECT_TRUE(label->IsShownOnScreen());
        // In the tool row, not a row of its own: the text starts right below the tools.
        // (tool bar, ribbon panel, ribbon page, and the strip itself)
        const wxWindow* strip = editor->FindWindow(ID_TOOLBAR_HOME)->GetGrandParent()->GetParent();
        ASSERT_NE(wxDynamicCast(strip, wxRibbonBar), nullptr);
        const wxRect row = strip->GetRect();
        EXPECT_GE(label->GetRect().GetTop(), row.GetTop()) << stage;
        EXPECT_LE(label->GetRect().GetBottom(), row.GetBottom()) << stage;
        EXPECT_LE(label->GetRect().GetRight(), row.GetLeft()) << "before the tools";
        EXPECT_EQ(editor->GetTextCtrl()->GetRect().GetTop(), row.GetBottom() + 1) << stage;
    }
}

TEST_F(EditorPanel, SetTextAppliesTheEditorFontAndTabStops)
{
    ShaderTextCtrl_cls* editor = m_panel->Editor(1);
    editor->SetText("a\tb\n\tc\n");
    const wxArrayInt expected = TabStops(MillimetresPerPixel(), MeasureTextWidth(" "));
    ASSERT_EQ(expected.size(), 10u);
    EXPECT_GT(expected[1], 0);
    wxRichTextAttr attr;
    ASSERT_TRUE(editor->GetTextCtrl()->GetStyle(2, attr));
    EXPECT_EQ(attr.GetTabs(), expected);
    EXPECT_EQ(attr.GetFontFaceName(), FontTable[0].GetFaceName());
    EXPECT_EQ(attr.GetFontSize(), FontTable[0].GetPointSize());

    // An emptied editor keeps the style for what is typed next, after SetText and New alike.
    for (bool newTool : {false, true}) {
        if (newTool) {
            // What was typed after SetText is an unsaved edit: New asks before clearing it.
            wxRibbonToolBarEvent event(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_NEW_SCRIPT);
            wxTEST_DIALOG(editor->GetEventHandler()->ProcessEvent(event), wxExpectModal<wxMessageDialog>(wxID_NO));
        } else {
            editor->SetText("");
        }
        ASSERT_EQ(editor->GetText(), "");
        editor->GetTextCtrl()->WriteText("x\ty");
        wxRichTextAttr typed;
        ASSERT_TRUE(editor->GetTextCtrl()->GetStyle(1, typed));
        EXPECT_EQ(typed.GetTabs(), expected) << (newTool ? "after New" : "after SetText");
        EXPECT_EQ(typed.GetFontFaceName(), FontTable[0].GetFaceName());
    }
}

TEST_F(EditorPanel, CaretLinesAndGotoLine)
{
    ShaderTextCtrl_cls* editor = m_panel->Editor(0);
    editor->SetText("a\nbb\n\nccc");  // lines start at 0, 2, 5, 6
    struct Case {
        long caret;
        int line;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 2}, Case{5, 3}, Case{6, 4}, Case{9, 4}}) {
        editor->GetTextCtrl()->SetInsertionPoint(c.caret);
        EXPECT_EQ(editor->GetCurrentLine(), c.line) << "caret " << c.caret;
    }
    struct Goto {
        int line;
        long caret;
    };
    for (const Goto& g : {Goto{1, 0}, Goto{0, 0}, Goto{-7, 0}, Goto{2, 2}, Goto{3, 5}, Goto{4, 6}, Goto{99, 6}}) {
        editor->GetTextCtrl()->SetInsertionPoint(3);
        editor->GotoLine(g.line);
        EXPECT_EQ(editor->GetTextCtrl()->GetInsertionPoint(), g.caret) << "line " << g.line;
    }
    editor->SetText("");
    EXPECT_EQ(editor->GetCurrentLine(), 1);
}

TEST_F(EditorPanel, CurrentLineAndGotoFollowTheFocusedEditor)
{
    m_panel->Editor(2)->SetText("one\ntwo\nthree\n");
    Focus(Text(2));
    m_panel->GotoLine(3);
    EXPECT_EQ(Text(2)->GetInsertionPoint(), 8);
    EXPECT_EQ(m_panel->GetCurrentLine(), 3);

    Focus(m_panel->searchBox);
    EXPECT_EQ(m_panel->GetCurrentLine(), 0);
    m_panel->GotoLine(1);
    EXPECT_EQ(Text(2)->GetInsertionPoint(), 8) << "no editor has the focus: nothing moves";
}

// The match is selected: where it starts and ends.
std::pair<long, long> Selection(wxRichTextCtrl* text)
{
    long from = -1, to = -1;
    text->GetSelection(&from, &to);
    return {from, to};
}

TEST_F(EditorPanel, FindNextSelectsEachOccurrenceInTurnAndWrapsOnce)
{
    m_panel->Editor(1)->SetText("foo bar foo baz foo");
    Focus(Text(1));
    Focus(m_panel->searchBox);  // searching from the search row uses the editor focused last
    ASSERT_EQ(m_panel->CurrentEditor(), Text(1));
    m_panel->searchBox->SetValue("foo");
    Text(1)->SetInsertionPoint(0);

    for (long expected : {8L, 16L, 0L, 8L}) {  // the caret's own occurrence is skipped; the wrap finds position 0
        EXPECT_TRUE(m_panel->FindNext(false));
        EXPECT_EQ(Selection(Text(1)), std::pair(expected, expected + 3));
    }
    PumpPending();
    EXPECT_TRUE(m_panel->searchBox->HasFocus()) << "the focus stays where the user searches";

    // Overlapping occurrences are each found: the next search starts one past the match's start.
    m_panel->Editor(1)->SetText("aaaa");
    m_panel->searchBox->SetValue("aa");
    for (long expected : {1L, 2L, 0L, 1L}) {
        EXPECT_TRUE(m_panel->FindNext(false));
        EXPECT_EQ(Selection(Text(1)), std::pair(expected, expected + 2));
    }

    m_panel->searchBox->SetValue("qux");
    EXPECT_FALSE(m_panel->FindNext(false));
    EXPECT_EQ(Selection(Text(1)), std::pair(1L, 3L)) << "a failed search leaves the match shown";

    m_panel->searchBox->SetValue("");
    EXPECT_FALSE(m_panel->FindNext(false));
    EXPECT_TRUE(PumpUntil([&] { return m_panel->searchBox->HasFocus(); }));
}

// Typed as a user would: every Enter finds the next match, none reaches the shader.
TEST_F(EditorPanel, EnterInTheSearchBoxStepsThroughMatchesAndSaysWhenThereIsNone)
{
    const wxString shader = "uniform float parameter0;\nuniform float parameter1;\n";
    m_panel->Editor(2)->SetText(shader);
    const wxString asShown = m_panel->GetShaderText(2);
    Focus(Text(2));
    Text(2)->SetInsertionPoint(0);
    Focus(m_panel->searchBox);
    wxUIActionSimulator keys;
    keys.Text("uniform");
    ASSERT_TRUE(PumpUntil([&] { return m_panel->searchBox->GetValue() == "uniform"; }));
    for (long expected : {26L, 0L, 26L}) {
        keys.Char(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return Selection(Text(2)).first == expected; })) << Selection(Text(2)).first;
        EXPECT_TRUE(m_panel->searchBox->HasFocus());
    }
    EXPECT_EQ(m_panel->GetShaderText(2), asShown) << "no Enter reached the editor";

    keys.Char(WXK_BACK);  // "uniforn" is in no shader
    keys.Char('n');
    ASSERT_TRUE(PumpUntil([&] { return m_panel->searchBox->GetValue() == "uniforn"; }));
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->GetStatusBar()->GetStatusText(0).Contains("uniforn"); }))
        << m_frame->GetStatusBar()->GetStatusText(0);
    keys.Char(WXK_BACK);
    keys.Char('m');
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->GetStatusBar()->GetStatusText(0).empty(); }))
        << "a search that finds its text clears the message";
}

// A changed parameter or colour shows at once: the view repaints without a click in it.
TEST_F(EditorPanel, ParametersAndColoursRepaintTheView)
{
    MainGLCanvas_cls* view = m_frame->glView;
    ASSERT_TRUE(PumpUntil([&] { return view->IsGLReady(); }));
    const auto framesAfterQuiet = [&] {
        PumpUntil([] { return false; }, std::chrono::milliseconds(200));  // let earlier repaints land
        return view->FramesShown();
    };
    unsigned long before = framesAfterQuiet();
    EXPECT_EQ(framesAfterQuiet(), before) << "nothing repaints by itself";

    Focus(m_panel->parameterFields[1]);
    wxUIActionSimulator keys;
    keys.Char(WXK_END);
    keys.Char('5');
    EXPECT_TRUE(PumpUntil([&] { return view->FramesShown() > before; })) << "typing a parameter repaints";
    EXPECT_EQ(m_panel->GetParameterText(1), "05");

    before = framesAfterQuiet();
    wxColourPickerCtrl* picker = m_panel->colourPickers[1];
    const wxColour original = picker->GetColour();
    picker->SetColour(wxColour(200, 10, 10));
    wxColourPickerEvent changed(picker, picker->GetId(), picker->GetColour());
    picker->GetEventHandler()->ProcessEvent(changed);  // what the picker sends when the user chooses
    EXPECT_TRUE(PumpUntil([&] { return view->FramesShown() > before; })) << "choosing a colour repaints";

    picker->SetColour(original);
    m_panel->parameterFields[1]->ChangeValue("0");
}

// The title GTK's colour button gives the dialog it opens; empty where it cannot be read.
wxString ColourDialogTitle(wxColourPickerCtrl* picker)
{
    using GetProperties = void (*)(void* object, const char* name, ...);
    using Free = void (*)(void* memory);
    const auto getProperties = reinterpret_cast<GetProperties>(dlsym(RTLD_DEFAULT, "g_object_get"));
    const auto free = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    char* title = nullptr;
    if (getProperties && free)
        getProperties(picker->GetPickerCtrl()->GetHandle(), "title", &title, nullptr);
    const wxString text = title ? wxString::FromUTF8(title) : wxString();
    if (title)
        free(title);
    return text;
}

// The one "Parameters" label stands for two fields, and the swatches have none: each field
// and swatch names itself in a tooltip, and a swatch's colour dialog says which colour it
// sets. A field whose text is no number means 0, as before, and is marked and says so.
TEST_F(EditorPanel, ParameterFieldsAndSwatchesSayWhatTheyAre)
{
    auto* label = wxDynamicCast(m_panel->FindWindow("staticText"), wxStaticText);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "Parameters");
    const struct {
        wxWindow* window;
        const char* named;
    } named[] = {
        {m_panel->parameterFields[0], "parameter0"},
        {m_panel->parameterFields[1], "parameter1"},
        // The swatch the pointer rests on, in its picker.
        {m_panel->colourPickers[0]->GetPickerCtrl(), "Ambient"},
        {m_panel->colourPickers[1]->GetPickerCtrl(), "Diffuse"},
        {m_panel->colourPickers[2]->GetPickerCtrl(), "Specular"},
    };
    for (const auto& n : named)
        EXPECT_TRUE(n.window->GetToolTipText().Contains(n.named)) << n.named << ": " << n.window->GetToolTipText();
    for (int i = 0; i < 3; ++i) {
        const wxString title = ColourDialogTitle(m_panel->colourPickers[i]);
        EXPECT_TRUE(title.Contains(named[2 + i].named)) << title;
    }

    wxTextCtrl* field = m_panel->parameterFields[1];
    const wxColour usual = field->GetBackgroundColour();
    struct Case {
        const char* text;
        bool marked;
        float value;
    };
    for (const Case& c :
         {Case{"abc", true, 0.0f}, Case{"2.5", false, 2.5f}, Case{"x", true, 0.0f}, Case{"", false, 0.0f}}) {
        field->SetValue(c.text);  // as typing does, with the field's text event
        EXPECT_FLOAT_EQ(ParameterValue(m_panel->GetParameterText(1)), c.value) << c.text;
        EXPECT_EQ(field->GetBackgroundColour() != usual, c.marked) << c.text;
        EXPECT_EQ(field->GetToolTipText().Contains("not a number"), c.marked) << field->GetToolTipText();
        EXPECT_TRUE(field->GetToolTipText().Contains("parameter1")) << field->GetToolTipText();
    }
    field->SetValue("0");
}

// Counts the search commands that reach the main window.
class SearchCounter {
public:
    explicit SearchCounter(FrameMain_cls* frame) : m_frame(frame)
    {
        m_frame->Bind(wxEVT_MENU, &SearchCounter::OnSearch, this, ID_MENU_SEARCH);
    }
    ~SearchCounter() { m_frame->Unbind(wxEVT_MENU, &SearchCounter::OnSearch, this, ID_MENU_SEARCH); }
    int count = 0;

private:
    void OnSearch(wxCommandEvent& event)
    {
        ++count;
        event.Skip();
    }
    FrameMain_cls* m_frame;
};

TEST_F(EditorPanel, EnterAndTheButtonEachQueueOneSearch)
{
    m_panel->Editor(0)->SetText("alpha beta alpha");
    Focus(Text(0));
    Text(0)->SetInsertionPoint(0);
    Focus(m_panel->searchBox);
    SearchCounter counter(m_frame);
    wxUIActionSimulator sim;

    sim.Text("alpha");
    ASSERT_TRUE(PumpUntil([&] { return m_panel->searchBox->GetValue() == "alpha"; })) << "other keys reach the box";
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return counter.count == 1; }));
    EXPECT_EQ(m_panel->searchBox->GetValue(), "alpha") << "Enter does not reach the box";
    EXPECT_EQ(Selection(Text(0)), std::pair(11L, 16L)) << "the queued search ran in the main window";

    wxCommandEvent click(wxEVT_BUTTON, ID_SEARCH_BUTTON);
    click.SetEventObject(m_panel);
    m_panel->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(counter.count, 1) << "queued, not run inside the click";
    PumpPending();
    EXPECT_EQ(counter.count, 2);
}

TEST_F(EditorPanel, FileToolsCarryTheStageToTheMainWindow)
{
    wxString received;
    auto grab = [&](wxRibbonToolBarEvent& event) { received = event.GetString(); };
    m_frame->Bind(wxEVT_RIBBONTOOLBAR_CLICKED, grab, ID_TOOL_SAVE_SCRIPT);
    m_panel->Editor(2)->SetText("kept");
    wxRibbonToolBarEvent save(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_SAVE_SCRIPT);
    m_panel->Editor(2)->GetEventHandler()->ProcessEvent(save);
    m_frame->Unbind(wxEVT_RIBBONTOOLBAR_CLICKED, grab, ID_TOOL_SAVE_SCRIPT);
    EXPECT_EQ(received, "frag");
    EXPECT_EQ(m_panel->GetShaderText(2), "kept");

    wxRibbonToolBarEvent newTool(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_NEW_SCRIPT);
    m_panel->Editor(2)->GetEventHandler()->ProcessEvent(newTool);
    EXPECT_EQ(m_panel->GetShaderText(2), "");
    EXPECT_EQ(m_panel->GetShaderText(1) + "\n", ReadShaderFile("GL/GouraudBasic.geom")) << "only its own editor";
}

// "(modified)" coming beside a stage's name moves none of that editor's tools: a click aimed
// at Open does not land on Save As. The whole label still shows.
TEST_F(EditorPanel, TheModifiedMarkMovesNoTool)
{
    for (int stage = 0; stage < 3; ++stage) {
        ShaderTextCtrl_cls* editor = m_panel->Editor(stage);
        auto* tools = wxDynamicCast(editor->FindWindow(ID_TOOLBAR_HOME), wxRibbonToolBar);
        auto* label = wxDynamicCast(editor->FindWindow("stageLabel"), wxStaticText);
        ASSERT_NE(tools, nullptr);
        ASSERT_NE(label, nullptr);
        const auto openOnScreen = [&] {
            const wxRect open = tools->GetToolRect(ID_TOOL_OPEN_SCRIPT);
            return wxRect(tools->ClientToScreen(open.GetPosition()), open.GetSize());
        };
        const wxRect before = openOnScreen();
        ASSERT_FALSE(before.IsEmpty());
        for (bool modified : {true, false}) {
            editor->SetModified(modified);
            PumpPending();
            EXPECT_EQ(label->GetLabel().Contains("(modified)"), modified);
            EXPECT_EQ(openOnScreen(), before) << "stage " << stage << (modified ? ", modified" : ", saved");
            EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << "the label is not cut";
        }
    }
}

// The menu commands that reach the main window, in order. They are held there, not run, so
// that Quit does not end the test and no dialog opens.
class HeldMenuCommands {
public:
    explicit HeldMenuCommands(FrameMain_cls* frame) : m_frame(frame)
    {
        m_frame->Bind(wxEVT_MENU, &HeldMenuCommands::OnMenu, this);
    }
    ~HeldMenuCommands() { m_frame->Unbind(wxEVT_MENU, &HeldMenuCommands::OnMenu, this); }
    std::vector<int> ids;

private:
    void OnMenu(wxCommandEvent& event)
    {
        if (m_frame->GetMenuBar()->FindItem(event.GetId()))
            ids.push_back(event.GetId());
        else
            event.Skip();  // posted commands (build reports) go on as usual
    }
    FrameMain_cls* m_frame;
};

// Every menu item's accelerator, as (Ctrl, Alt and Shift, key code) and the item's id.
std::map<std::pair<int, int>, int> MenuAccelerators(wxMenuBar* bar)
{
    std::map<std::pair<int, int>, int> accelerators;
    std::function<void(wxMenu*)> walk = [&](wxMenu* menu) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSubMenu()) {
                walk(item->GetSubMenu());
                continue;
            }
            const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            if (accel)
                accelerators[{accel->GetFlags() & (wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT), accel->GetKeyCode()}] =
                    item->GetId();
        }
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        walk(bar->GetMenu(i));
    return accelerators;
}

// Typed with real keys into an editor: each menu accelerator reaches its command (Ctrl+Alt+S
// once typed U+0013 instead), and no combination of Ctrl, or Ctrl and Alt, with a letter puts a
// control character other than tab and line ends into the text.
TEST_F(EditorPanel, MenuAcceleratorsWorkInAnEditorAndNoKeyTypesAControlCharacter)
{
    const auto accelerators = MenuAccelerators(m_frame->GetMenuBar());
    ASSERT_EQ(accelerators.count({wxACCEL_CTRL | wxACCEL_ALT, 'S'}), 1u);
    EXPECT_EQ(accelerators.at({wxACCEL_CTRL | wxACCEL_ALT, 'S'}), ID_MENU_SAVE_SCRIPT_AS);
    EXPECT_EQ(accelerators.at({wxACCEL_CTRL, 'S'}), ID_MENU_SAVE_SCRIPT);

    struct Keys {
        int flags;  // wxACCEL_CTRL, wxACCEL_ALT, wxACCEL_SHIFT
        int key;    // as the accelerator names it: an upper-case letter
    };
    std::vector<Keys> table;
    for (const auto& [keys, id] : accelerators)
        table.push_back({keys.first, keys.second});
    for (int letter = 'A'; letter <= 'Z'; ++letter) {
        table.push_back({wxACCEL_CTRL, letter});
        table.push_back({wxACCEL_CTRL | wxACCEL_ALT, letter});
    }

    m_panel->Editor(2)->SetText("void main()\n{\n}\n");
    wxRichTextCtrl* text = Text(2);
    Focus(text);
    text->SetInsertionPointEnd();
    std::vector<int> keysUp;
    const auto countUp = [&](wxKeyEvent& event) {
        keysUp.push_back(event.GetKeyCode());
        event.Skip();
    };
    text->Bind(wxEVT_KEY_UP, countUp);
    HeldMenuCommands held(m_frame);
    wxUIActionSimulator sim;
    for (const Keys& keys : table) {
        const wxString name = wxAcceleratorEntry(keys.flags, keys.key).ToRawString();
        const wxString before = text->GetValue();
        held.ids.clear();
        keysUp.clear();
        int modifiers = wxMOD_NONE;
        if (keys.flags & wxACCEL_CTRL)
            modifiers |= wxMOD_CONTROL;
        if (keys.flags & wxACCEL_ALT)
            modifiers |= wxMOD_ALT;
        if (keys.flags & wxACCEL_SHIFT)
            modifiers |= wxMOD_SHIFT;
        sim.Char(wxTolower(keys.key), modifiers);
        // The letter comes up after it has done its work.
        ASSERT_TRUE(PumpUntil([&] { return std::count(keysUp.begin(), keysUp.end(), keys.key) > 0; })) << name;
        PumpPending();
        ASSERT_TRUE(text->HasFocus()) << name;
        EXPECT_EQ(FirstStrayControlLine(text->GetValue()), 0) << name << " typed a control character";
        const auto accelerator = accelerators.find({keys.flags, keys.key});
        if (accelerator != accelerators.end()) {
            EXPECT_EQ(held.ids, std::vector<int>{accelerator->second}) << name << " ran its command once";
            EXPECT_EQ(text->GetValue(), before) << name << " typed nothing";
        } else {
            EXPECT_TRUE(held.ids.empty()) << name;
        }
    }
    text->Unbind(wxEVT_KEY_UP, countUp);
}

// The key of the report, run for real: Save Script As asks where to save, and the text stays.
TEST_F(EditorPanel, CtrlAltSInAnEditorAsksWhereToSaveTheScript)
{
    m_panel->Editor(0)->SetText("void main() {}\n");
    const wxString before = m_panel->GetShaderText(0);
    Focus(Text(0));
    wxString message;
    wxUIActionSimulator sim;
    wxTEST_DIALOG(
        {
            sim.Char('s', wxMOD_CONTROL | wxMOD_ALT);
            PumpUntil([&] { return !message.empty(); });
        },
        AnswerFileDialog("", nullptr, nullptr, &message));
    EXPECT_EQ(message, "Save Script File");
    EXPECT_EQ(m_panel->GetShaderText(0), before);
}

}  // namespace
