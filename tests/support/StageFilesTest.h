#pragma once
// A test of the main window that works on stage files in a temporary folder of its own, and
// puts the window back to its start state afterwards.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/ribbon/toolbar.h>

#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "support/GuiTestMain.h"
#include "support/StartState.h"
#include "support/TempFolder.h"

// A file's whole bytes, and a file made of bytes.
inline std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
}

class StageFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = TestFrame();
        m_panel = m_frame->editorPanel;
        for (int i = 0; i < 3; ++i)
            m_savedPaths[i] = m_frame->stageFilePaths[i];
    }
    void TearDown() override { RestoreStartState(m_frame); }

    wxString Path(const wxString& name) const { return m_folder.Path(name); }
    // A tool's command, as a click on it sends it; checked is a toggle tool's new state.
    void Ribbon(int id, const wxString& text = wxEmptyString, int checked = 0)
    {
        wxRibbonToolBarEvent event(wxEVT_RIBBONTOOLBAR_CLICKED, id);
        event.SetString(text);
        event.SetInt(checked);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
    void Menu(int id, const wxString& text = wxEmptyString)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetString(text);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    FrameMain_cls* m_frame = nullptr;
    LeftPanel_cls* m_panel = nullptr;
    wxString m_savedPaths[3];  // the stage files at the start
    // Removed after TearDown, once the window no longer shows or watches it.
    TempFolder m_folder{"test"};
};
