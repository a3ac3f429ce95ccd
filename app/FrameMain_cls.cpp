#include "app/FrameMain_cls.h"

#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "app/CommandIds.h"
#include "render/MainGLCanvas_cls.h"

wxBEGIN_EVENT_TABLE(FrameMain_cls, wxFrame)
    EVT_IDLE(FrameMain_cls::OnIdle)
    EVT_MENU(ID_ERROR_TEXT, FrameMain_cls::OnErrorText)
wxEND_EVENT_TABLE()

FrameMain_cls::FrameMain_cls(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(1920, 1030), wxDEFAULT_FRAME_STYLE, "frame")
{
    lowerSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH, "splitter");
    lowerSplitter->SetSashGravity(0.0);
    lowerSplitter->SetMinimumPaneSize(80);

    static const int kAttributes[] = {WX_GL_DOUBLEBUFFER, WX_GL_RGBA, WX_GL_STENCIL_SIZE, 1, WX_GL_DEPTH_SIZE, 16, 0};
    glView = new MainGLCanvas_cls(lowerSplitter, this, kAttributes);
    errorWindow = new wxTextCtrl(lowerSplitter, wxID_ANY, "Error Window", wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    lowerSplitter->SplitVertically(glView, errorWindow, 1300);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(lowerSplitter, 1, wxEXPAND);
    SetSizer(sizer);
}

FrameMain_cls::~FrameMain_cls() = default;

void FrameMain_cls::OnIdle(wxIdleEvent& event)
{
    glView->SpinStep();
    // GTK sends no further idle turn after the repaint on its own; ask for one while the
    // view spins. Redraws take precedence over idle turns, so this paces the spin per frame.
    if (glView->IsSpinning())
        event.RequestMore();
}

void FrameMain_cls::OnErrorText(wxCommandEvent& event)
{
    errorWindow->SetValue(event.GetString());
}
