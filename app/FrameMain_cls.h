#pragma once
// The main window: the shader editor panel above the GL view and the read-only error window
// that shows the build messages the shader program posts.

#include <wx/frame.h>

#include "app/WidgetCommon_cls.h"

class LeftPanel_cls;
class MainGLCanvas_cls;
class MaterialSource;
class wxSplitterWindow;
class wxTextCtrl;

class FrameMain_cls : public wxFrame, public WidgetCommon_cls {
public:
    explicit FrameMain_cls(const wxString& title);
    ~FrameMain_cls() override;

    // The material colours and parameter texts that every frame reads: the editor panel's.
    const MaterialSource& Materials() const;
    // Shows the shader program's three stage texts in the editors.
    void CopyProgramSourcesToEditors();

    wxSplitterWindow* outerSplitter = nullptr;
    wxSplitterWindow* lowerSplitter = nullptr;
    LeftPanel_cls* editorPanel = nullptr;
    MainGLCanvas_cls* glView = nullptr;
    wxTextCtrl* errorWindow = nullptr;
    wxString stageExtensions[3] = {"vert", "geom", "frag"};
    wxString stageFilePaths[3] = {"GL/GouraudBasic.vert", "GL/GouraudBasic.geom", "GL/GouraudBasic.frag"};
    wxString stageSources[3];
    wxString texturePaths[2];

private:
    void OnIdle(wxIdleEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnErrorText(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
