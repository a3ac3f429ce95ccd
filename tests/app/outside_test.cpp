// Lumora used from outside its window: files named on the command line, the picture saved,
// and saves of stage files that cannot be written.

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "model/gl/PovObjectMesh_cls.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/AnswerFileDialog.h"
#include "support/PixelFrame.h"
#include "support/SharedModels.h"
#include "support/StageFilesTest.h"

namespace {

const wxString kModels = LUMORA_MODELS_DIR "/";
const char* const kVertex = "void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";

using Outside = StageFilesTest;

TEST_F(Outside, FilesFromTheCommandLineOpenByTheirKind)
{
    SKIP_WITHOUT_SHARED_MODELS();
    // One stage named: its script, the three files of its base name (a blank geometry stage
    // is left out of the program), opened and built.
    WriteBytes(Path("wave.vert"), kVertex);
    WriteBytes(Path("wave.geom"), "\n");
    WriteBytes(Path("wave.frag"), kFragment);
    m_frame->OpenFromCommandLine(Path("wave.frag"));
    PumpPending();
    for (int stage = 0; stage < 3; ++stage)
        EXPECT_EQ(m_frame->stageFilePaths[stage], Path(wxString("wave.") + m_frame->stageExtensions[stage]));
    EXPECT_TRUE(m_frame->GetTitle().Contains("wave.frag")) << m_frame->GetTitle();
    EXPECT_TRUE(m_panel->GetShaderText(2).Contains("vec4(1.0, 0.0, 0.0, 1.0)"));
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("Error would be shown here."))
        << m_frame->errorWindow->GetValue();

    WriteBytes(Path("square.obj"), "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    m_frame->OpenFromCommandLine(Path("square.obj"));
    EXPECT_EQ(m_frame->glView->Model().m_fileName, Path("square.obj"));
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("Model read: 4 vertices, 1 polygon"))
        << m_frame->errorWindow->GetValue();

    const wxString spot = kModels + "common-3d-test-models/spot/spot_texture.png";
    m_frame->OpenFromCommandLine(spot);
    EXPECT_EQ(m_frame->texturePaths[0], spot);

    WriteBytes(Path("notes.txt"), "not a model\n");
    m_frame->OpenFromCommandLine(Path("notes.txt"));
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains(Path("notes.txt") + " was not opened"))
        << m_frame->errorWindow->GetValue();
    m_frame->OpenFromCommandLine(Path("missing.obj"));
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("it cannot be opened")) << m_frame->errorWindow->GetValue();
    EXPECT_EQ(m_frame->glView->Model().m_fileName, Path("square.obj")) << "a file that fails leaves the model";
}

// Several files on the command line: what each open says stays, in the order given.
TEST_F(Outside, EveryCommandLineFilesMessageIsKept)
{
    WriteBytes(Path("notes.txt"), "not a model\n");
    WriteBytes(Path("square.obj"), "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    m_frame->OpenFromCommandLine({Path("notes.txt"), Path("missing.obj"), Path("square.obj"), Path("gone.png")});
    const wxString said = m_frame->errorWindow->GetValue();
    const wxString expected[] = {Path("notes.txt") + " was not opened", "missing.obj was not opened",
                                 "Model read: 4 vertices, 1 polygon\n", "gone.png was not opened"};
    size_t from = 0;
    for (const wxString& text : expected) {
        const size_t at = said.find(text, from);
        ASSERT_NE(at, wxString::npos) << "\"" << text << "\" after " << from << " in:\n" << said;
        from = at + text.size();
    }
}

// The view's frame as the file holds it, at the view's size: PNG exactly, JPEG near it; a name
// without either extension is saved as PNG with ".png" added.
TEST_F(Outside, SaveImageWritesTheViewsFrame)
{
    const PixelFrame shown(m_frame->glView);
    const struct {
        const char* chosen;
        const char* written;
        int tolerance;
    } cases[] = {{"shot.png", "shot.png", 0}, {"shot.jpg", "shot.jpg", 12}, {"shot", "shot.png", 0}};
    for (const auto& c : cases) {
        long style = 0;
        wxString wildcard;
        wxTEST_DIALOG(Menu(ID_MENU_SAVE_IMAGE), AnswerFileDialog(Path(c.chosen), &wildcard, &style));
        EXPECT_TRUE((style & wxFD_SAVE) && (style & wxFD_OVERWRITE_PROMPT)) << c.chosen;
        EXPECT_TRUE(wildcard.Contains("*.png") && wildcard.Contains("*.jpg")) << wildcard;
        wxImage image;
        ASSERT_TRUE(wxFileExists(Path(c.written)) && image.LoadFile(Path(c.written))) << c.written;
        ASSERT_EQ(image.GetWidth(), shown.width()) << c.written;
        ASSERT_EQ(image.GetHeight(), shown.height()) << c.written;
        for (const auto& [x, y] : {std::pair{shown.width() / 2, shown.height() / 2}, std::pair{5, 5},
                                   std::pair{shown.width() / 3, shown.height() * 2 / 3}}) {
            const Rgb expected = shown.At(x, y);
            const Rgb saved{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
            EXPECT_NEAR(saved.r, expected.r, c.tolerance) << c.written << " at " << x << ", " << y;
            EXPECT_NEAR(saved.g, expected.g, c.tolerance) << c.written << " at " << x << ", " << y;
            EXPECT_NEAR(saved.b, expected.b, c.tolerance) << c.written << " at " << x << ", " << y;
        }
    }
    EXPECT_NE(shown.Centre(), kBackground) << "the sphere is in the picture";
}

// A stage whose file cannot be written, as an installed default shader, is saved through the
// chooser instead of failing; it starts in the documents folder with the file's name.
TEST_F(Outside, AStageThatCannotBeWrittenIsSavedAs)
{
    // A read-only kernel setting's folder refuses even the superuser.
    m_frame->stageFilePaths[2] = "/proc/sys/kernel/lumora.frag";
    std::pair<wxString, wxString> start;
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT, "frag");
                  PumpPending(), AnswerFileDialog(Path("mine.frag"), nullptr, nullptr, nullptr, &start));
    PumpPending();
    EXPECT_EQ(start.first, wxStandardPaths::Get().GetDocumentsDir());
    EXPECT_EQ(start.second, "lumora.frag");
    EXPECT_EQ(m_frame->stageFilePaths[2], Path("mine.frag"));
    const std::string saved = ReadBytes(Path("mine.frag"));
    EXPECT_EQ(saved.rfind("#version 150 compatibility", 0), 0u) << saved;
    EXPECT_NE(saved.find("fragColour = result;"), std::string::npos) << saved;
    EXPECT_FALSE(m_frame->errorWindow->GetValue().Contains("could not be saved")) << m_frame->errorWindow->GetValue();
}

}  // namespace
