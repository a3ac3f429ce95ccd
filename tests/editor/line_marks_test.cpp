// Failed lines banded in the shader editors, as they show on the screen: painted behind the
// text, never part of the text, its style or its undo history, and gone with the next change.

#include <gtest/gtest.h>
#include <wx/window.h>  // first: wx/caret.h uses wxWindow without including it

#include <wx/caret.h>
#include <wx/cmdproc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/uiaction.h>

#include <utility>
#include <vector>

#include "app/ui/FrameMain_cls.h"
#include "editor/core/EditorText.h"
#include "editor/ui/FontTable.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/MarkedTextCtrl.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/core/ShaderText.h"
#include "support/GuiTestMain.h"
#include "support/StartState.h"

namespace {

// "line 1\nline 2\n..." up to line count.
wxString NumberedLines(int count)
{
    wxString text;
    for (int line = 1; line <= count; ++line)
        text << "line " << line << (line < count ? "\n" : "");
    return text;
}

// Where line n of text ends: its "\n", or the end of the text.
long EndOfLine(const wxString& text, int n)
{
    const size_t end = text.find('\n', static_cast<size_t>(StartOfLine(text, n)));
    return end == wxString::npos ? static_cast<long>(text.length()) : static_cast<long>(end);
}

// The text area's pixels as the screen shows them, once what is pending is painted. (Read
// from the window itself: on GTK 3 a screen DC gives back its first reading every time.)
class WindowPixels {
public:
    explicit WindowPixels(wxWindow* window)
    {
        PumpPending();
        window->Update();
        const wxSize size = window->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxBLACK_BRUSH);  // what a failed reading leaves
            memory.Clear();
            wxClientDC client(window);
            EXPECT_TRUE(memory.Blit(0, 0, size.x, size.y, &client, 0, 0));
        }
        m_image = bitmap.ConvertToImage();
    }
    // "#RRGGBB"
    wxString At(int x, int y) const
    {
        if (!m_image.IsOk() || x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight()) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the window";
            return wxString();
        }
        return wxColour(m_image.GetRed(x, y), m_image.GetGreen(x, y), m_image.GetBlue(x, y))
            .GetAsString(wxC2S_HTML_SYNTAX);
    }
    // Whether some pixel of row y is dark, as the letters of a line are.
    bool HasInk(int y) const
    {
        for (int x = 0; x < m_image.GetWidth(); ++x)
            if (m_image.GetRed(x, y) + m_image.GetGreen(x, y) + m_image.GetBlue(x, y) < 300)
                return true;
        return false;
    }
    // Whether some pixel of column x has the colour "#RRGGBB".
    bool ColumnHas(int x, const wxString& colour) const
    {
        for (int y = 0; y < m_image.GetHeight(); ++y)
            if (At(x, y) == colour)
                return true;
        return false;
    }
    // A column right of short lines, clear of the scroll bar GTK lays over the window's edge.
    int RightOfText() const { return m_image.GetWidth() - 24; }

private:
    wxImage m_image;
};

class LineMarks : public testing::Test {
protected:
    void SetUp() override
    {
        m_panel = TestFrame()->editorPanel;
        m_editor = m_panel->Editor(0);
    }
    void TearDown() override { RestoreStartState(TestFrame()); }

    wxRichTextCtrl* Text() const { return m_editor->GetTextCtrl(); }
    // A pixel row in the middle of the caret when it stands at the given position: the
    // control's own word on where that text is in the window, scrolling included.
    int RowAtPosition(long position) const
    {
        Text()->SetInsertionPoint(position);
        const wxCaret* caret = Text()->GetCaret();
        return caret->GetPosition().y + caret->GetSize().y / 2;
    }
    int RowOfLine(int line) const { return RowAtPosition(StartOfLine(m_editor->GetText(), line)); }

    LeftPanel_cls* m_panel = nullptr;
    ShaderTextCtrl_cls* m_editor = nullptr;
};

const wxString kWhite = "#FFFFFF";
const wxString kMark = MarkedTextCtrl::MarkColour().GetAsString(wxC2S_HTML_SYNTAX);

TEST_F(LineMarks, MarkedLinesAreBandedAcrossTheWidthBehindTheirText)
{
    // Line 3 wraps over several rows of the window: the band covers all of them.
    wxString wrapped;
    for (int word = 0; word < 120; ++word)
        wrapped << "word" << word << ' ';
    m_editor->SetText("void main()\n{\n" + wrapped + "\n}\nint a;\nint b;");
    m_editor->MarkLines({2, 3, 5});
    const int firstRow = RowOfLine(3);
    const int lastRow = RowAtPosition(EndOfLine(m_editor->GetText(), 3));
    ASSERT_GT(lastRow, firstRow) << "line 3 wraps";
    struct Row {
        int y;
        bool marked;
        bool wholeRow;  // false: the row's text reaches the right side, only its margin is looked at
        const char* what;
    };
    const Row rows[] = {
        {RowOfLine(1), false, true, "line 1"},        {RowOfLine(2), true, true, "line 2"},
        {firstRow, true, false, "line 3, first row"}, {(firstRow + lastRow) / 2, true, false, "line 3, a middle row"},
        {lastRow, true, true, "line 3, last row"},    {RowOfLine(4), false, true, "line 4"},
        {RowOfLine(5), true, true, "line 5"},         {RowOfLine(6), false, true, "the last line"},
    };
    const WindowPixels pixels(Text());
    for (const Row& row : rows) {
        const wxString expected = row.marked ? kMark : kWhite;
        EXPECT_EQ(pixels.At(1, row.y), expected) << row.what << ", left margin";
        if (row.wholeRow) {
            EXPECT_EQ(pixels.At(pixels.RightOfText(), row.y), expected) << row.what << ", right of the text";
        }
    }
    for (int line : {2, 3, 5})
        EXPECT_TRUE(pixels.HasInk(RowOfLine(line))) << "the text of line " << line << " shows over its band";
}

TEST_F(LineMarks, BandsFollowTheScrolling)
{
    const int kLines = 300;
    m_editor->SetText(NumberedLines(kLines));
    m_editor->MarkLines({2, 250});
    // Line 255 comes into view at the bottom of the window, 250 a little above it; lines 2
    // and 250 are far apart in the text, so a band drawn at the wrong place lands on an
    // unmarked line.
    Text()->ShowPosition(StartOfLine(m_editor->GetText(), 255));
    ASSERT_GT(RowOfLine(250), Text()->GetClientSize().y / 2) << "line 250 shows in the lower half";
    int firstShown = 1;
    while (RowOfLine(firstShown) <= 0)  // lines out of view keep the caret out of the window
        ++firstShown;
    ASSERT_GT(firstShown, 150) << "the view is scrolled down";

    const WindowPixels pixels(Text());
    const int x = pixels.RightOfText();
    EXPECT_EQ(pixels.At(x, RowOfLine(250)), kMark);
    for (int line = firstShown; line < 250; ++line)
        EXPECT_EQ(pixels.At(x, RowOfLine(line)), kWhite) << "line " << line;
    EXPECT_EQ(pixels.At(x, 1), kWhite) << "the top row shows line " << firstShown;

    // The next build's marks replace these where they show.
    m_editor->MarkLines({248});
    const WindowPixels replaced(Text());
    EXPECT_EQ(replaced.At(x, RowOfLine(250)), kWhite);
    EXPECT_EQ(replaced.At(x, RowOfLine(248)), kMark);

    // A key typed in the scrolled window takes the band away.
    Text()->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Text()->HasFocus(); }));
    const wxString before = m_editor->GetText();
    Text()->SetInsertionPoint(EndOfLine(before, 253));
    wxUIActionSimulator keys;
    keys.Char('z');
    ASSERT_TRUE(PumpUntil([&] { return m_editor->GetText() != before; }));
    ASSERT_GT(RowOfLine(248), 0) << "still in view";
    const WindowPixels typed(Text());
    EXPECT_EQ(typed.At(x, RowOfLine(248)), kWhite);
}

// What the user sees of an editor's text: the text, each character's style, what Undo and
// Redo would do, the unsaved flag.
struct EditorState {
    wxString text;
    std::vector<wxRichTextAttr> styles;
    size_t commands = 0;
    bool canUndo = false, canRedo = false, modified = false;
};

EditorState StateOf(ShaderTextCtrl_cls* editor)
{
    wxRichTextCtrl* text = editor->GetTextCtrl();
    EditorState state{editor->GetText(),
                      {},
                      text->GetCommandProcessor()->GetCommands().GetCount(),
                      text->CanUndo(),
                      text->CanRedo(),
                      editor->IsModified()};
    for (long position = 0; position < text->GetLastPosition(); ++position) {
        wxRichTextAttr attr;
        EXPECT_TRUE(text->GetStyle(position, attr));
        state.styles.push_back(attr);
    }
    return state;
}

TEST_F(LineMarks, MarkingLeavesTheTextItsStyleAndTheUndoHistoryAlone)
{
    const wxString shader = "void main()\n{\n\tgl_Position = ftransform();\n}";
    const wxArrayInt tabs = TabStops(MillimetresPerPixel(), MeasureTextWidth(" "));
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "after typing" : "straight after SetText");
        m_editor->SetText(shader);
        if (typed) {
            Text()->SetInsertionPoint(StartOfLine(shader, 3) + 1);
            Text()->WriteText("x");  // as a key typed by the user: an undoable edit
        }
        const EditorState before = StateOf(m_editor);
        ASSERT_EQ(before.canUndo, typed);

        m_editor->MarkLines({2, 3});
        WindowPixels painted(Text());
        EXPECT_EQ(painted.At(painted.RightOfText(), RowOfLine(3)), kMark);
        EXPECT_EQ(m_editor->MarkedLines(), (std::vector<int>{2, 3}));

        const EditorState after = StateOf(m_editor);
        EXPECT_EQ(after.text, before.text);
        EXPECT_EQ(after.commands, before.commands);
        EXPECT_EQ(after.canUndo, before.canUndo);
        EXPECT_FALSE(after.canRedo);
        EXPECT_EQ(after.modified, before.modified);
        ASSERT_EQ(after.styles.size(), before.styles.size());
        for (size_t position = 0; position < after.styles.size(); ++position) {
            const wxRichTextAttr& style = after.styles[position];
            EXPECT_TRUE(style == before.styles[position]) << "position " << position;
            EXPECT_EQ(style.GetTabs(), tabs) << "position " << position;
            EXPECT_EQ(style.GetFontFaceName(), FontTable[0].GetFaceName()) << "position " << position;
            EXPECT_FALSE(style.HasBackgroundColour()) << "position " << position;
        }
        if (typed) {
            Text()->Undo();
            EXPECT_EQ(m_editor->GetText(), shader) << "Undo takes back the typing, not a mark";
            EXPECT_FALSE(Text()->CanUndo());
        }
    }
}

TEST_F(LineMarks, TypingSetTextAndTheNextBuildReplaceTheMarks)
{
    m_editor->SetText(NumberedLines(6));
    m_editor->MarkLines({2, 4});
    m_editor->MarkLines({3, 0, 7, 3});  // the next build's lines; 0 and 7 are not in the text
    EXPECT_EQ(m_editor->MarkedLines(), (std::vector<int>{3}));
    {
        const WindowPixels pixels(Text());
        const int x = pixels.RightOfText();
        EXPECT_EQ(pixels.At(x, RowOfLine(2)), kWhite) << "the earlier build's marks are gone";
        EXPECT_EQ(pixels.At(x, RowOfLine(3)), kMark);
    }

    // A key the user types takes the marks away at once, wherever it lands: a character
    // on another line, and a new line that moves the marked lines down.
    Text()->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Text()->HasFocus(); }));
    struct Key {
        int line;  // typed at its end
        int code;
        const char* what;
    };
    for (const Key& key : {Key{6, 'z', "a character on line 6"}, Key{1, WXK_RETURN, "a new line after line 1"}}) {
        m_editor->MarkLines({3, 5});
        const wxString before = m_editor->GetText();
        const WindowPixels marked(Text());
        ASSERT_TRUE(marked.ColumnHas(marked.RightOfText(), kMark)) << key.what;
        Text()->SetInsertionPoint(EndOfLine(before, key.line));
        wxUIActionSimulator keys;
        keys.Char(key.code);
        ASSERT_TRUE(PumpUntil([&] { return m_editor->GetText() != before; })) << key.what;
        EXPECT_TRUE(m_editor->MarkedLines().empty()) << key.what;
        const WindowPixels pixels(Text());
        EXPECT_FALSE(pixels.ColumnHas(pixels.RightOfText(), kMark)) << key.what << ": the bands went with the marks";
    }

    m_editor->MarkLines({1});
    m_editor->SetText(NumberedLines(3));
    EXPECT_TRUE(m_editor->MarkedLines().empty()) << "a new text has no failed lines yet";
    const WindowPixels pixels(Text());
    EXPECT_EQ(pixels.At(pixels.RightOfText(), RowOfLine(1)), kWhite);
}

}  // namespace

// The editor lays its text out with the display's resolution asked once per layout, not per
// line: the toolkit's own control, given the same text and style, must put every character at
// the same place, tab stops and wrapped rows included.
TEST_F(LineMarks, TheEditorLaysTextOutWhereTheToolkitsControlDoes)
{
    wxString wrapped;
    for (int word = 0; word < 60; ++word)
        wrapped << "\tword" << word;
    const wxString shader = "void main()\n{\n\tvec4 a;\t\t// two tabs\n" + wrapped + "\n\tx\ty\tz\n}";
    m_editor->SetText(shader);
    wxRichTextAttr style;  // the editor's one style, font and tab stops
    ASSERT_TRUE(Text()->GetStyle(0, style));

    auto* stock = new wxRichTextCtrl(Text()->GetParent(), wxID_ANY, wxEmptyString, Text()->GetPosition(),
                                     Text()->GetSize(), Text()->GetWindowStyle());
    stock->SetFont(Text()->GetFont());
    stock->SetBasicStyle(Text()->GetBasicStyle());
    stock->SetDefaultStyle(style);
    stock->WriteText(shader);
    for (wxRichTextCtrl* control : {Text(), stock}) {
        control->Invalidate();
        control->LayoutContent();
    }
    ASSERT_EQ(stock->GetValue(), shader);
    ASSERT_GT(RowAtPosition(EndOfLine(shader, 4)), RowAtPosition(StartOfLine(shader, 4))) << "line 4 wraps";

    // Each row of each line: the characters it holds and where it stands.
    const auto rows = [](wxRichTextCtrl* control) {
        std::vector<std::pair<wxRichTextRange, wxRect>> found;
        for (auto node = control->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            for (const wxRichTextLine* line : paragraph->GetLines())
                found.emplace_back(line->GetRange(), line->GetRect());
        }
        return found;
    };
    const auto inEditor = rows(Text()), inStock = rows(stock);
    ASSERT_EQ(inEditor.size(), inStock.size());
    for (size_t row = 0; row < inEditor.size(); ++row) {
        EXPECT_EQ(inEditor[row].first, inStock[row].first) << "row " << row;
        EXPECT_EQ(inEditor[row].second, inStock[row].second) << "row " << row;
    }
    // The character after a tab starts where the tab stop says, not where a font's width would.
    wxRect afterTab, afterTwoTabs;
    ASSERT_TRUE(Text()->GetCaretPositionForIndex(StartOfLine(shader, 5) + 1, afterTab));
    ASSERT_TRUE(Text()->GetCaretPositionForIndex(StartOfLine(shader, 5) + 3, afterTwoTabs));
    wxRect inStockAfterTab, inStockAfterTwoTabs;
    ASSERT_TRUE(stock->GetCaretPositionForIndex(StartOfLine(shader, 5) + 1, inStockAfterTab));
    ASSERT_TRUE(stock->GetCaretPositionForIndex(StartOfLine(shader, 5) + 3, inStockAfterTwoTabs));
    EXPECT_EQ(afterTab, inStockAfterTab);
    EXPECT_EQ(afterTwoTabs, inStockAfterTwoTabs);
    stock->Destroy();
}

// The editor keeps the theme's font and colours it is asked for (every DC made on it asks),
// instead of asking the toolkit each time: they must be what the toolkit's own control is given,
// also once a theme change has been announced.
TEST_F(LineMarks, TheEditorTakesTheThemesFontAndColoursAsTheToolkitsControlDoes)
{
    auto* stock = new wxRichTextCtrl(Text()->GetParent(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     Text()->GetWindowStyle());
    for (bool themeChanged : {false, true}) {
        if (themeChanged) {
            wxSysColourChangedEvent changed;
            changed.SetEventObject(Text());
            Text()->GetEventHandler()->ProcessEvent(changed);
        }
        const wxVisualAttributes editor = Text()->GetDefaultAttributes(), toolkit = stock->GetDefaultAttributes();
        EXPECT_EQ(editor.font, toolkit.font) << "theme changed: " << themeChanged;
        EXPECT_EQ(editor.colFg, toolkit.colFg) << "theme changed: " << themeChanged;
        EXPECT_EQ(editor.colBg, toolkit.colBg) << "theme changed: " << themeChanged;
        EXPECT_EQ(Text()->GetFont(), stock->GetFont()) << "theme changed: " << themeChanged;
        EXPECT_EQ(Text()->GetForegroundColour(), stock->GetForegroundColour()) << "theme changed: " << themeChanged;
        EXPECT_TRUE(editor.font.IsOk() && editor.colFg.IsOk() && editor.colBg.IsOk());
    }
    stock->Destroy();
}
