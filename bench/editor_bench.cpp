// Editing a long shader whose failed lines are marked, against the same without marks, in the
// vertex editor of Lumora's main window. The text has 5 000 lines; the caret stands at the end
// of line 2 500, shown at the bottom of the editor.
//
//   Keystroke/marked    one character typed (a key event as the toolkit hands it to the
//                       editor) up to the end of the repaint it causes, with the 50 lines
//                       2 451, 2 453, ... 2 549 marked (those in view banded): the first key a
//                       user types after a failed build. The keystroke takes the marks away,
//                       so the bands in view are repainted with the typed line; the control
//                       paints the box around all that, here nearly the whole window. The
//                       marks are put back, and the character taken out, between keystrokes,
//                       outside the timing.
//   Keystroke/unmarked  the same keystroke without marks, the reference.
//   Repaint/marked      a repaint of the whole editor scrolled to the end of the text, with
//                       every other line of the last hundred marked (4 901, 4 903, ... 4 999):
//                       the painter walks all 5 000 lines to reach the window, its longest
//                       walk.
//   Repaint/unmarked    the same repaint without marks, the reference.
//
// Update() paints at once on GTK 3; each figure is checked to include a paint of the editor.

#include <benchmark/benchmark.h>
#include <wx/richtext/richtextctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/ui/FrameMain_cls.h"
#include "bench/BenchWindow.h"
#include "editor/core/EditorText.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 5000;
constexpr int kCaretLine = 2500;

FrameMain_cls* g_frame = nullptr;
int g_paints = 0;

wxString LongShader()
{
    wxString text = "#version 150 compatibility\nuniform float parameter0;\nvoid main()\n{\n";
    for (int line = 5; line < kLines; ++line)
        text << wxString::Format("    float v%d = sin(float(%d) * 0.01) + parameter0;\n", line, line);
    return text << "}";
}

// Odd lines from first on, fifty of them.
std::vector<int> FiftyLinesFrom(int first)
{
    std::vector<int> lines;
    for (int i = 0; i < 50; ++i)
        lines.push_back(first + 2 * i);
    return lines;
}

// Everything laid out and painted, nothing pending. A long text is laid out in full some
// time after a change, from the control's idle handler: that is waited for too.
void Settle(wxRichTextCtrl* text)
{
    PumpUntil([text] { return !text->GetFullLayoutRequired() && !text->GetBuffer().IsDirty(); });
    text->Refresh();
    text->Update();
    PumpUntil([] { return false; }, std::chrono::milliseconds(2));
}

// The editor with the long text, the caret at the end of shownLine and that line in view. The
// editor holds an unsaved edit already, as while a user types: the first edit after loading a
// text relays the editor out to show its unsaved state, a cost of its own.
ShaderTextCtrl_cls* PreparedEditor(int shownLine)
{
    ShaderTextCtrl_cls* editor = g_frame->editorPanel->Editor(0);
    const wxString shader = LongShader();
    if (editor->GetText() != shader)
        editor->SetText(shader);
    editor->SetModified(true);
    wxRichTextCtrl* text = editor->GetTextCtrl();
    text->SetInsertionPoint(StartOfLine(editor->GetText(), shownLine + 1) - 1);
    text->ShowPosition(text->GetInsertionPoint());
    Settle(text);
    return editor;
}

void TypeKey(wxRichTextCtrl* text, wxChar character)
{
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = character;
    key.m_uniChar = character;
    key.SetId(text->GetId());
    key.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(key);
}

void Keystroke(benchmark::State& state, bool marked)
{
    ShaderTextCtrl_cls* editor = PreparedEditor(kCaretLine);
    wxRichTextCtrl* text = editor->GetTextCtrl();
    const long caret = text->GetInsertionPoint();
    const long length = text->GetLastPosition();
    for (auto _ : state) {
        if (marked)
            editor->MarkLines(FiftyLinesFrom(kCaretLine - 49));
        Settle(text);
        const int paints = g_paints;
        const Clock::time_point start = Clock::now();
        TypeKey(text, 'x');
        text->Update();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (text->GetLastPosition() != length + 1 || g_paints == paints)
            return state.SkipWithError("the key was not typed, or nothing was repainted");
        if (!editor->MarkedLines().empty())
            return state.SkipWithError("typing left the marks");
        text->Remove(caret, caret + 1);
        text->SetInsertionPoint(caret);
    }
}

// The first edit after a text is opened or saved: it also turns the editor's unsaved mark on,
// which must not relay out the long text.
void FirstKeystroke(benchmark::State& state, bool)
{
    ShaderTextCtrl_cls* editor = PreparedEditor(kCaretLine);
    wxRichTextCtrl* text = editor->GetTextCtrl();
    const long caret = text->GetInsertionPoint();
    for (auto _ : state) {
        editor->SetModified(false);
        Settle(text);
        const Clock::time_point start = Clock::now();
        TypeKey(text, 'x');
        text->Update();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!editor->IsModified())
            return state.SkipWithError("the key did not mark the editor");
        text->Remove(caret, caret + 1);
        text->SetInsertionPoint(caret);
    }
}

void Repaint(benchmark::State& state, bool marked)
{
    ShaderTextCtrl_cls* editor = PreparedEditor(kLines);
    wxRichTextCtrl* text = editor->GetTextCtrl();
    if (marked)
        editor->MarkLines(FiftyLinesFrom(kLines - 99));
    Settle(text);
    for (auto _ : state) {
        const int paints = g_paints;
        const Clock::time_point start = Clock::now();
        text->Refresh();
        text->Update();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (g_paints == paints)
            return state.SkipWithError("nothing was repainted");
    }
    editor->MarkLines({});
}

}  // namespace

int main(int argc, char** argv)
{
    const auto add = [](const char* name, void (*run)(benchmark::State&, bool), bool marked) {
        benchmark::RegisterBenchmark(name, run, marked)->Unit(benchmark::kMillisecond)->UseManualTime();
    };
    add("Keystroke/unmarked", Keystroke, false);
    add("Keystroke/marked", Keystroke, true);
    add("Keystroke/first-edit", FirstKeystroke, false);
    add("Repaint/unmarked", Repaint, false);
    add("Repaint/marked", Repaint, true);
    benchmark::Initialize(&argc, argv);
    g_frame = StartBenchWindow(argc, argv);
    if (!g_frame) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    g_frame->editorPanel->Editor(0)->GetTextCtrl()->Bind(wxEVT_PAINT, [](wxPaintEvent& event) {
        ++g_paints;
        event.Skip();  // the control paints
    });
    benchmark::RunSpecifiedBenchmarks();
    StopBenchWindow();
    return 0;
}
