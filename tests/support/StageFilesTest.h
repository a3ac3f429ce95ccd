#pragma once
// A test of the main window that works on stage files in a temporary folder of its own, and
// puts the window back to its start-up state afterwards: stage files, encodings, program
// texts, editors (unmodified), title, watched folders and recovery files.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/ribbon/toolbar.h>

#include "app/FileDialogEX.h"
#include "app/FrameMain_cls.h"
#include "editor/LeftPanel_cls.h"
#include "render/MainGLCanvas_cls.h"
#include "render/ShaderText.h"
#include "support/GuiTestMain.h"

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
        m_dir = wxFileName::CreateTempFileName("lumora-test");
        wxRemoveFile(m_dir);
        ASSERT_TRUE(wxFileName::Mkdir(m_dir));
        for (int i = 0; i < 3; ++i)
            m_savedPaths[i] = m_frame->stageFilePaths[i];
    }
    void TearDown() override
    {
        // GTK's chooser watches the folder it last showed and opens an error box of its own
        // when that folder vanishes: move it away before removing the temporary folder.
        m_frame->FileDialog()->SetStartLocation(wxGetCwd(), wxEmptyString);
        PumpPending();
        m_frame->ShowFileMessage(wxEmptyString);
        for (int i = 0; i < 3; ++i) {
            m_frame->stageFilePaths[i] = m_savedPaths[i];
            m_frame->stageEncodings[i].clear();
            m_frame->glView->Shader().SetSource(i, ReadShaderFile(m_savedPaths[i]));
        }
        m_frame->CopyProgramSourcesToEditors();
        m_frame->UpdateTitle();
        m_frame->WatchStageFiles();
        m_frame->WriteRecovery();
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
    }

    wxString Path(const wxString& name) const { return m_dir + "/" + name; }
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
    wxString m_dir;
    wxString m_savedPaths[3];
};
