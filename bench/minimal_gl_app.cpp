// The start-up and idle reference: the least a wxWidgets program does to show a GL frame.
// One frame with one GL canvas about the size of Lumora's view, cleared to Lumora's grey on
// every paint. It reports its first frame through the same hook as Lumora, right after the
// first swap, so a driver times both processes the same way.

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

#include "render/FirstFrameReport.h"

namespace {

class ClearCanvas : public wxGLCanvas {
public:
    ClearCanvas(wxWindow* parent, const int* attributes)
        : wxGLCanvas(parent, wxID_ANY, attributes, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
          m_context(this)
    {
        Bind(wxEVT_PAINT, &ClearCanvas::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent& event)
    {
        if (IsShownOnScreen() && m_context.SetCurrent(*this)) {
            const wxSize size = GetClientSize();
            glViewport(0, 0, size.x, size.y);
            glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SwapBuffers();
            NoteFrameShown();
        }
        event.Skip();
    }

    wxGLContext m_context;
};

class MinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        // The attributes Lumora's view asks for.
        static const int kAttributes[] = {
            WX_GL_DOUBLEBUFFER, WX_GL_RGBA, WX_GL_STENCIL_SIZE, 1, WX_GL_DEPTH_SIZE, 16, 0};
        auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal GL", wxPoint(0, 0), wxDefaultSize);
        new ClearCanvas(frame, kAttributes);
        frame->SetClientSize(640, 400);
        frame->Show(true);
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(MinimalApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
