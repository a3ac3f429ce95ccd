#pragma once
// The main window: the GL view beside the read-only error window that shows the build
// messages the shader program posts.

#include <wx/frame.h>

#include "app/WidgetCommon_cls.h"
#include "render/MaterialSource.h"

class MainGLCanvas_cls;
class wxSplitterWindow;
class wxTextCtrl;

class FrameMain_cls : public wxFrame, public WidgetCommon_cls {
public:
    explicit FrameMain_cls(const wxString& title);
    ~FrameMain_cls() override;

    // The material colours and parameter texts that every frame reads; the panel's initial
    // values until another source is set. The source must outlive its use by the view.
    const MaterialSource& Materials() const { return *m_materials; }
    void SetMaterialSource(const MaterialSource* source) { m_materials = source ? source : &m_initialMaterials; }

    wxSplitterWindow* lowerSplitter = nullptr;
    MainGLCanvas_cls* glView = nullptr;
    wxTextCtrl* errorWindow = nullptr;
    wxString stageExtensions[3] = {"vert", "geom", "frag"};
    wxString stageFilePaths[3] = {"GL/GouraudBasic.vert", "GL/GouraudBasic.geom", "GL/GouraudBasic.frag"};
    wxString stageSources[3];
    wxString texturePaths[2];

private:
    void OnIdle(wxIdleEvent& event);
    void OnErrorText(wxCommandEvent& event);

    DefaultMaterialSource m_initialMaterials;
    const MaterialSource* m_materials = &m_initialMaterials;

    wxDECLARE_EVENT_TABLE();
};
