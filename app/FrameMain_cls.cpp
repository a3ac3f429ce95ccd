/*
 * Builds the main window's layout and routes three events to its children. The outer splitter
 * stacks the editor panel above a lower splitter, which sets the GL canvas beside the error text
 * control, and the sizer lets the outer splitter fill the frame. The constructor ends by copying
 * the canvas's shader texts into the editors, so the canvas must exist before that call. Idle
 * turns drive the canvas spin, and the error-text command replaces the error window's contents
 * with the event's string.
 */
#include "app/FrameMain_cls.h"

#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "app/CommandIds.h"
#include "editor/LeftPanel_cls.h"
#include "render/MainGLCanvas_cls.h"

wxBEGIN_EVENT_TABLE(FrameMain_cls, wxFrame)
    EVT_IDLE(FrameMain_cls::OnIdle)
    EVT_MENU(ID_MENU_SEARCH, FrameMain_cls::OnSearch)
    EVT_MENU(ID_ERROR_TEXT, FrameMain_cls::OnErrorText)
wxEND_EVENT_TABLE()

namespace {

wxSplitterWindow* NewSplitter(wxWindow* parent)
{
    auto* splitter = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH, "splitter");
    splitter->SetSashGravity(0.0);  // a resize changes only the lower or right pane
    splitter->SetMinimumPaneSize(80);
    return splitter;
}

}  // namespace

FrameMain_cls::FrameMain_cls(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(1920, 1030), wxDEFAULT_FRAME_STYLE, "frame")
{
    outerSplitter = NewSplitter(this);
    lowerSplitter = NewSplitter(outerSplitter);
    editorPanel = new LeftPanel_cls(outerSplitter, this);

    // A zero-terminated list of name/value pairs: double buffering, RGBA, a stencil size of 1 and
    // a depth size of 16.
    static const int kAttributes[] = {WX_GL_DOUBLEBUFFER, WX_GL_RGBA, WX_GL_STENCIL_SIZE, 1, WX_GL_DEPTH_SIZE, 16, 0};
    glView = new MainGLCanvas_cls(lowerSplitter, this, kAttributes);
    errorWindow = new wxTextCtrl(lowerSplitter, wxID_ANY, "Error Window", wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    // Sash positions are in pixels from the top and from the left: the editor panel gets 480, the
    // GL view 1300.
    outerSplitter->SplitHorizontally(editorPanel, lowerSplitter, 480);
    lowerSplitter->SplitVertically(glView, errorWindow, 1300);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(outerSplitter, 1, wxEXPAND);
    SetSizer(sizer);
    CopyProgramSourcesToEditors();
}

FrameMain_cls::~FrameMain_cls() = default;

const MaterialSource& FrameMain_cls::Materials() const
{
    return *editorPanel;
}

void FrameMain_cls::CopyProgramSourcesToEditors()
{
    const ShaderProgram& program = glView->Shader();
    editorPanel->SetShaderTexts(program.m_vertexSource, program.m_geometrySource, program.m_fragmentSource);
}

void FrameMain_cls::OnIdle(wxIdleEvent& event)
{
    glView->SpinStep();
    // GTK sends no further idle turn after the repaint on its own; ask for one while the
    // view spins. Redraws take precedence over idle turns, so this paces the spin per frame.
    if (glView->IsSpinning())
        event.RequestMore();
}

void FrameMain_cls::OnSearch(wxCommandEvent&)
{
    editorPanel->FindNext(false);
}

void FrameMain_cls::OnErrorText(wxCommandEvent& event)
{
    errorWindow->SetValue(event.GetString());
}
