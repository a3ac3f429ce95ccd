// Opening images and models through the main window's commands, end to end.

#include <malloc.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/ribbon/toolbar.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/ui/CommandIds.h"
#include "app/ui/FileDialogEX.h"
#include "app/ui/FrameMain_cls.h"
#include "model/gl/PovObjectMesh_cls.h"
#include "model/ui/BitmapPanel_cls.h"
#include "model/ui/TexturePanel_cls.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/AnswerFileDialog.h"
#include "support/ForgedImages.h"
#include "support/GltfWriter.h"
#include "support/GuiTestMain.h"
#include "support/ModelWriters.h"
#include "support/PixelFrame.h"
#include "support/SharedModels.h"
#include "support/StartState.h"
#include "support/TempFolder.h"

namespace {

const wxString kModels = LUMORA_MODELS_DIR "/";

class ModelCommands : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = TestFrame();
        m_view = m_frame->glView;
    }
    void TearDown() override { RestoreStartState(m_frame); }
    void Ribbon(int id)
    {
        wxRibbonToolBarEvent event(wxEVT_RIBBONTOOLBAR_CLICKED, id);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    FrameMain_cls* m_frame = nullptr;
    MainGLCanvas_cls* m_view = nullptr;
    // A file name inside the test's own folder.
    wxString Path(const wxString& name) const { return m_folder.Path(name); }

    TempFolder m_folder{"open"};
};

TEST_F(ModelCommands, OpenImagesIntoSlotsAndClearThem)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const wxString spot = kModels + "common-3d-test-models/spot/spot_texture.png";
    wxString message, wildcard;
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_TEXTURE1), AnswerFileDialog(spot, &wildcard, nullptr, &message));
    EXPECT_EQ(message, "Open Image File");
    EXPECT_EQ(wildcard, "Image file |*.png; *.jpg");
    EXPECT_EQ(m_frame->texturePaths[1], spot);
    EXPECT_NE(m_view->Texture(1).Name(), 0u);
    EXPECT_TRUE(m_frame->texturePanel->Thumbnail(1)->m_bitmaps[0].IsOk());

    // A file that is no image is refused with a word, and the slot keeps what it showed.
    const wxString bogus = Path("bogus.png");
    wxFFile(bogus, "w").Write("not an image");
    const wxBitmap thumbnail = m_frame->texturePanel->Thumbnail(1)->m_bitmaps[0];
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_TEXTURE1), AnswerFileDialog(bogus));
    EXPECT_EQ(m_frame->texturePaths[1], spot);
    EXPECT_EQ(m_view->Texture(1).FileName(), spot) << "the previous image stays in the texture";
    EXPECT_TRUE(m_frame->texturePanel->Thumbnail(1)->m_bitmaps[0].IsSameAs(thumbnail));
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains(bogus)) << m_frame->errorWindow->GetValue();

    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_TEXTURE0), AnswerFileDialog(""));  // cancelled
    EXPECT_EQ(m_frame->texturePaths[0], "");

    Ribbon(ID_TOOL_CLEAR_TEXTURES);
    EXPECT_EQ(m_frame->texturePaths[1], "");
    EXPECT_EQ(m_view->Texture(1).Name(), 0u);
    EXPECT_FALSE(m_frame->texturePanel->Thumbnail(1)->m_bitmaps[0].IsOk());
}

// Files that claim images far beyond any texture, opened for a slot: refused quickly, the slot
// keeping its path, texture and thumbnail.
TEST_F(ModelCommands, HugeImageClaimsLeaveTextureAndThumbnailAsTheyWere)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const wxString spot = kModels + "common-3d-test-models/spot/spot_texture.png";
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_TEXTURE0), AnswerFileDialog(spot));
    ASSERT_EQ(m_view->Texture(0).FileName(), spot);
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"PNG of 100000 x 100000", "huge.png", forged::Png(100000, 100000)},
        {"BMP of 16000 x 16000 in 118 bytes", "huge.bmp", forged::Bmp(16000, 16000, 24, 64)},
        {"TIFF of 100000 x 100000", "huge.tif", forged::Tiff(true, 100000, 100000)},
    };
    for (const Case& c : cases) {
        const wxString path = Path(c.file);
        wxFFile(path, "wb").Write(c.bytes.data(), c.bytes.size());
        const wxBitmap& thumbnail = m_frame->texturePanel->Thumbnail(0)->m_bitmaps[0];
        const wxBitmap before = thumbnail;
        const auto start = std::chrono::steady_clock::now();
        wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_TEXTURE0), AnswerFileDialog(path));
        // Only a decode of the claimed size would run past this; the speed of the refusal
        // belongs to no test.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0) << c.name;
        EXPECT_EQ(m_frame->texturePaths[0], spot) << c.name;
        EXPECT_EQ(m_view->Texture(0).FileName(), spot) << c.name;
        EXPECT_TRUE(thumbnail.IsSameAs(before)) << c.name << ": the thumbnail was replaced";
    }
}

TEST_F(ModelCommands, ARealTexturedObjShowsItsTextures)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const wxString spider = kModels + "assimp-testmodels/OBJ/spider.obj";
    wxString message;
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(spider, nullptr, nullptr, &message));
    EXPECT_EQ(message, "Open Wavfront .obj File");
    PovObjectMesh_cls& model = m_view->Model();
    ASSERT_TRUE(model.HasModel());
    ASSERT_EQ(model.m_materials.size(), 5u);

    ViewState far;
    far.eye = {0, 0, 140};  // the spider is about 200 units across
    m_view->SetView(far);
    const PixelFrame textured(m_view);
    // Textures load at a material's first use; "Brusttex" is defined but never used.
    for (const Material& material : model.m_materials) {
        const bool used = material.name != "Brusttex";
        EXPECT_EQ(material.texture.Name() != 0, used) << material.name;
        EXPECT_EQ(material.texture.FileName().EndsWith(".jpg"), used) << material.name;
    }
    // The same model with plain white materials looks different wherever a texture showed.
    for (Material& material : model.m_materials)
        material.texturePath.clear();
    const PixelFrame white(m_view);
    int differing = 0;
    for (int y = 0; y < textured.height(); y += 4)
        for (int x = 0; x < textured.width(); x += 4)
            differing += textured.At(x, y) != white.At(x, y);
    EXPECT_GT(differing, 500);

    // The same path again reads nothing: the edited materials stay as they are.
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(spider));
    EXPECT_TRUE(model.m_materials[0].texturePath.empty());
}

// Bytes the process holds from malloc, in every arena and in mapped blocks. Resident pages
// would also count what a loaded machine's allocator keeps for reuse (more arenas when the
// model threads contend), which swings by more than a leak of this size.
size_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Opening a textured model and slot images and dropping them again, many times in a row,
// through the view: GL buffers, material textures and slot textures must all be given back.
TEST_F(ModelCommands, OpeningAndDroppingModelsAndTexturesKeepsMemoryFlat)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const wxString spider = kModels + "assimp-testmodels/OBJ/spider.obj";
    const wxString images[2] = {kModels + "assimp-testmodels/OBJ/wal67ar_small.jpg",
                                kModels + "assimp-testmodels/OBJ/wal69ar_small.jpg"};
    ViewState far;
    far.eye = {0, 0, 140};
    m_view->SetView(far);
    m_view->SetTextureOn(true);
    const auto round = [&](int i) {
        m_view->LoadModel(spider);
        m_frame->texturePaths[0] = images[i % 2];
        m_view->ReloadTextures();
        m_view->MakeCurrent();
        m_view->DrawFrame();  // material textures load at their first draw
        glFinish();
        int textured = 0;
        for (const Material& material : m_view->Model().m_materials)
            textured += material.texture.Name() != 0;
        const bool loaded = textured == 4 && m_view->Texture(0).FileName() == images[i % 2];
        m_view->SetObjectKind(0);
        m_frame->texturePaths[0].clear();
        m_view->ReloadTextures();
        PumpPending();
        return loaded && !m_view->Model().HasModel() && m_view->Texture(0).Name() == 0;
    };
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(round(i));
    const size_t before = AllocatedBytes();
    int failed = 0;
    for (int i = 0; i < 1000; ++i)
        failed += !round(i);
    const size_t after = AllocatedBytes();
    m_view->SetTextureOn(false);
    EXPECT_EQ(failed, 0);
    std::printf("allocated %.1f MiB before, %.1f MiB after 1000 rounds\n", before / 1048576.0, after / 1048576.0);
    // One round holds about 1 MB (the model's arrays and buffers, five textures); the quarantine
    // of AddressSanitizer keeps freed memory on purpose, and its leak check covers that build.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(after, before + (size_t(8) << 20));
#endif
}

TEST_F(ModelCommands, AMesh2ModelOpensFromATypedPovName)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const wxString copy = Path("vase1.pov");
    ASSERT_TRUE(wxCopyFile(kModels + "povray-examples/vase1.inc", copy));
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(copy));
    PovObjectMesh_cls& model = m_view->Model();
    ASSERT_TRUE(model.HasModel());
    EXPECT_EQ(model.m_declaredName, "vase1");
    EXPECT_EQ(model.m_mesh.commands.size(), 3136u);
    const PixelFrame frame(m_view);
    EXPECT_NE(frame.Centre(), kBackground);
    EXPECT_EQ(frame.AtScene(1.8, 0), kBackground) << "the vase, not a built-in object";
}

TEST_F(ModelCommands, AMesh2FileNamedIncOpensAndTheDialogListsEveryModelKind)
{
    SKIP_WITHOUT_SHARED_MODELS();
    wxString wildcard, message;
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL),
                  AnswerFileDialog(kModels + "povray-examples/vase1.inc", &wildcard, nullptr, &message));
    EXPECT_EQ(message, "Open Wavfront .obj File");
    EXPECT_TRUE(wildcard.StartsWith("Wavfront .obj file |*.obj|")) << wildcard;
    EXPECT_TRUE(wildcard.Contains("|*.pov;*.inc|")) << wildcard;
    EXPECT_TRUE(wildcard.Contains("|*.obj;*.pov;*.inc")) << wildcard;
    EXPECT_TRUE(wildcard.Contains("(*.ply)|*.ply;*.PLY|")) << wildcard;
    EXPECT_TRUE(wildcard.Contains("(*.stl)|*.stl;*.STL|")) << wildcard;
    EXPECT_TRUE(wildcard.Contains("(*.gltf;*.glb)|*.gltf;*.glb;*.GLTF;*.GLB|")) << wildcard;
    EXPECT_TRUE(wildcard.Contains("*.PLY;*.stl;*.STL;*.gltf;*.glb;*.GLTF;*.GLB|"))
        << wildcard << ": all supported models";
    PovObjectMesh_cls& model = m_view->Model();
    ASSERT_TRUE(model.HasModel());
    EXPECT_EQ(model.m_declaredName, "vase1");
    EXPECT_NE(PixelFrame(m_view).Centre(), kBackground);
}

// Every refused model is told in the error window and leaves the model that was shown.
TEST_F(ModelCommands, ARefusedModelLeavesTheShownOneAndSaysWhy)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const wxString shown = Path("square.obj");
    wxFFile(shown, "w").Write("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(shown));
    ASSERT_EQ(m_view->Model().m_fileName, shown);
    const size_t corners = m_view->Model().m_mesh.positionIndices.size();
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"notes.obj", "These are my notes, not a model.\n", "no faces"},
        {"points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "no faces"},
        {"cube.txt", "v 0 0 0\nf 1 1 1\n", "none of the model files"},
        {"wave.inc", "mesh2 { vertex_vectors { 1, <0, 0, 0> } face_indices { 1, <0, 0, 0> } }\n",
         "not a model"},  // a mesh2 by its text, but one the reader refuses
    };
    for (const Case& c : cases) {
        const wxString path = Path(c.name);
        wxFFile(path, "w").Write(c.text);
        wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(path));
        EXPECT_EQ(m_view->Model().m_fileName, shown) << c.name;
        EXPECT_EQ(m_view->Model().m_mesh.positionIndices.size(), corners) << c.name;
        const wxString said = m_frame->errorWindow->GetValue();
        EXPECT_TRUE(said.Contains(path) && said.Contains(c.reason)) << c.name << ": " << said;
    }
    EXPECT_NE(PixelFrame(m_view).Centre(), kBackground) << "the square is still drawn";
    // A model that opens clears the message.
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(kModels + "povray-examples/vase1.inc"));
    EXPECT_FALSE(m_frame->errorWindow->GetValue().Contains("not opened"));
}

// A polygon whose positions are valid is drawn even where its texture and normal indices name
// nothing, and the user is told what was mended.
TEST_F(ModelCommands, AMendedPolygonIsDrawnAndTold)
{
    const wxString square = Path("mended.obj");
    wxFFile(square, "w").Write("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvn 0 0 1\nf 1/4/3 2/4/3 3/4/3 4/4/3\n");
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(square));
    ASSERT_EQ(m_view->Model().m_fileName, square);
    EXPECT_NE(PixelFrame(m_view).Centre(), kBackground) << "the square is drawn";
    const wxString said = m_frame->errorWindow->GetValue();
    EXPECT_TRUE(said.Contains("Model read: 4 vertices, 1 polygon")) << said;
    EXPECT_TRUE(said.Contains("Normals generated for 1 polygon")) << said;
    EXPECT_TRUE(said.Contains("1 polygon whose texture indices name no texture coordinates")) << said;
}

// Esc held while a model is read cancels the read and leaves the model that was shown.
TEST_F(ModelCommands, EscCancelsAReadAndLeavesTheShownModel)
{
    const wxString shown = Path("square.obj");
    wxFFile(shown, "w").Write("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    m_frame->OpenModel(shown);
    ASSERT_EQ(m_view->Model().m_fileName, shown);
    // A big grid: tens of megabytes, read in many runs.
    const wxString big = Path("big.obj");
    {
        wxFFile out(big, "w");
        const int size = 700;
        for (int y = 0; y <= size; ++y)
            for (int x = 0; x <= size; ++x)
                out.Write(wxString::Format("v %d.125 %d.125 0\n", x, y));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int a = y * (size + 1) + x + 1;
                out.Write(wxString::Format("f %d %d %d %d\n", a, a + 1, a + size + 2, a + size + 1));
            }
    }
    wxUIActionSimulator keys;
    m_view->SetFocus();
    keys.KeyDown(WXK_ESCAPE);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!wxGetKeyState(WXK_ESCAPE) && std::chrono::steady_clock::now() < until)
        wxYield();
    ASSERT_TRUE(wxGetKeyState(WXK_ESCAPE)) << "the simulated key never reached the server";
    m_frame->OpenModel(big);
    keys.KeyUp(WXK_ESCAPE);
    wxYield();
    EXPECT_EQ(m_view->Model().m_fileName, shown);
    EXPECT_EQ(m_view->Model().m_mesh.positionIndices.size(), 4u);
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("the open was cancelled"))
        << m_frame->errorWindow->GetValue();
    EXPECT_NE(PixelFrame(m_view).Centre(), kBackground) << "the square is still drawn";
    // Without Esc the same file opens.
    m_frame->OpenModel(big);
    EXPECT_EQ(m_view->Model().m_fileName, big);
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("Model read: 491401 vertices, 490000 polygons"))
        << m_frame->errorWindow->GetValue();
}

// A PLY model, little endian as scanners write them, opens through the dialog and draws.
TEST_F(ModelCommands, APlyModelOpensAndDraws)
{
    const wxString square = Path("square.ply");
    {
        wxFFile out(square, "wb");
        out.Write(
            wxString("ply\nformat binary_little_endian 1.0\nelement vertex 4\nproperty float x\n"
                     "property float y\nproperty float z\nelement face 1\n"
                     "property list uchar int vertex_indices\nend_header\n"));
        const float corners[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        const unsigned char count = 4;
        const int32_t indices[] = {0, 1, 2, 3};
        out.Write(corners, sizeof corners);
        out.Write(&count, 1);
        out.Write(indices, sizeof indices);
    }
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(square));
    ASSERT_EQ(m_view->Model().m_fileName, square);
    EXPECT_NE(PixelFrame(m_view).Centre(), kBackground);
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("Model read: 4 vertices, 1 polygon"))
        << m_frame->errorWindow->GetValue();
}

// A roof of two slopes meeting at a ridge, as binary STL with the zero normals many writers
// leave: the left slope's shade across it, at a quarter and three quarters of the way from its
// eave to the ridge along the view's middle row.
std::pair<Rgb, Rgb> LeftSlopeShades(MainGLCanvas_cls* view)
{
    const PixelFrame frame(view);
    const int row = frame.height() / 2, middle = frame.width() / 2;
    int eave = 0;
    while (eave < middle && frame.At(eave, row) == kBackground)
        ++eave;
    EXPECT_LT(eave, middle - 8) << "the roof is not drawn";
    return {frame.At(eave + (middle - eave) / 4, row), frame.At(eave + 3 * (middle - eave) / 4, row)};
}

// The drawn pixels of a frame row by row: how many rows, and how wide each is.
std::vector<int> DrawnWidths(const PixelFrame& frame)
{
    std::vector<int> widths;
    for (int y = 0; y < frame.height(); ++y) {
        int width = 0;
        for (int x = 0; x < frame.width(); ++x)
            width += frame.At(x, y) != kBackground;
        if (width > 0)
            widths.push_back(width);
    }
    return widths;
}

// An STL file is z-up: a tower standing on its broad base in the file opens standing, its
// base at the bottom of the view. Up axis y shows it as the file's coordinates are, seen down
// its length from +z; a flat OBJ lying in the x-z plane is seen from above, not edge-on.
TEST_F(ModelCommands, AnStlOpensZUpAndFlatModelsAreSeenFaceOn)
{
    // A frustum, 2 x 2 at z = 0 up to 0.5 x 0.5 at z = 3.
    const float b = 1, t = 0.25f, h = 3;
    const float corners[8][3] = {{-b, -b, 0}, {b, -b, 0}, {b, b, 0}, {-b, b, 0},
                                 {-t, -t, h}, {t, -t, h}, {t, t, h}, {-t, t, h}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<Facet> facets;
    for (const auto& q : quads)
        for (const auto& tri : {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
            Facet f{};
            for (int i = 0; i < 3; ++i)
                std::copy(corners[tri[i]], corners[tri[i]] + 3, f.corners[i]);
            facets.push_back(f);
        }
    const wxString tower = Path("tower.stl");
    const std::string bytes = BinaryStl(facets);
    wxFFile(tower, "wb").Write(bytes.data(), bytes.size());
    wxMenuBar* menu = m_frame->GetMenuBar();
    EXPECT_FALSE(menu->IsEnabled(ID_MENU_UP_Z)) << "a built-in shape has no up axis to choose";

    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(tower));
    ASSERT_EQ(m_view->Model().m_fileName, tower);
    EXPECT_TRUE(menu->IsEnabled(ID_MENU_UP_Z));
    EXPECT_TRUE(menu->IsChecked(ID_MENU_UP_Z));
    std::vector<int> rows = DrawnWidths(PixelFrame(m_view));
    ASSERT_GT(rows.size(), 40u);
    EXPECT_GT(rows.size(), size_t(rows[rows.size() / 2]) * 3 / 2) << "standing: taller than wide";
    EXPECT_GT(rows[rows.size() * 4 / 5], 2 * rows[rows.size() / 5]) << "the broad base at the bottom";

    menu->Check(ID_MENU_UP_Y, true);
    wxCommandEvent yUp(wxEVT_MENU, ID_MENU_UP_Y);
    m_frame->GetEventHandler()->ProcessEvent(yUp);
    rows = DrawnWidths(PixelFrame(m_view));
    ASSERT_GT(rows.size(), 40u);
    const int middle = rows[rows.size() / 2];
    EXPECT_NEAR(double(rows.size()) / middle, 1.0, 0.1) << "seen down its length: the square base";
    wxCommandEvent reset(wxEVT_MENU, ID_MENU_RESET_VIEW);
    m_frame->GetEventHandler()->ProcessEvent(reset);
    EXPECT_EQ(DrawnWidths(PixelFrame(m_view)).size(), rows.size()) << "Reset view keeps the chosen axis";

    const wxString ground = Path("ground.obj");
    wxFFile(ground, "w").Write("v -4 0 -2\nv 4 0 -2\nv 4 0 2\nv -4 0 2\nf 1 4 3 2\n");
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(ground));
    ASSERT_EQ(m_view->Model().m_fileName, ground);
    EXPECT_TRUE(menu->IsChecked(ID_MENU_UP_Y)) << "an OBJ is y-up";
    rows = DrawnWidths(PixelFrame(m_view));
    ASSERT_GT(rows.size(), 40u) << "seen from above, not edge-on";
    EXPECT_NEAR(double(rows[rows.size() / 2]) / rows.size(), 2.0, 0.3) << "4 wide, 2 deep";

    wxCommandEvent sphere(wxEVT_MENU, ID_OBJECT_SPHERE);
    m_frame->GetEventHandler()->ProcessEvent(sphere);
    EXPECT_FALSE(menu->IsEnabled(ID_MENU_UP_Y));
}

// STL comes with its facets' normals, so each slope is evenly lit; Smooth normals makes the
// light run across a slope, and taking it off gives the file's normals back exactly. The item
// is for models whose files give no vertex normals only.
TEST_F(ModelCommands, SmoothNormalsForModelsWithoutNormalsOfTheirOwn)
{
    const wxString roof = Path("roof.stl");
    {
        std::string bytes(80, ' ');
        const uint32_t count = 4;
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        const float facets[4][9] = {{-1, -1, 0, 0, -1, 0.5f, 0, 1, 0.5f},
                                    {-1, -1, 0, 0, 1, 0.5f, -1, 1, 0},
                                    {0, -1, 0.5f, 1, -1, 0, 1, 1, 0},
                                    {0, -1, 0.5f, 1, 1, 0, 0, 1, 0.5f}};
        for (const auto& corners : facets) {
            bytes.append(12, '\0');  // no normal given
            bytes.append(reinterpret_cast<const char*>(corners), sizeof corners);
            bytes.append(2, '\0');
        }
        wxFFile(roof, "wb").Write(bytes.data(), bytes.size());
    }
    wxMenuBar* menu = m_frame->GetMenuBar();
    const auto choose = [&](bool smooth) {
        menu->Check(ID_MENU_SMOOTH_NORMALS, smooth);
        wxCommandEvent event(wxEVT_MENU, ID_MENU_SMOOTH_NORMALS);
        event.SetInt(smooth);
        m_frame->GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_FALSE(menu->IsEnabled(ID_MENU_SMOOTH_NORMALS)) << "a built-in shape has its own normals";

    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(roof));
    ASSERT_EQ(m_view->Model().m_fileName, roof);
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("Model read: 6 vertices, 4 polygons"))
        << m_frame->errorWindow->GetValue();
    EXPECT_TRUE(menu->IsEnabled(ID_MENU_SMOOTH_NORMALS));
    EXPECT_FALSE(menu->IsChecked(ID_MENU_SMOOTH_NORMALS));
    // Seen from above, down the file's z: an STL opens z-up, which shows the roof's gable.
    wxCommandEvent yUp(wxEVT_MENU, ID_MENU_UP_Y);
    m_frame->GetEventHandler()->ProcessEvent(yUp);
    const std::vector<float> facetNormals = m_view->Model().m_mesh.normals;
    const auto flat = LeftSlopeShades(m_view);
    EXPECT_EQ(flat.first, flat.second) << "a slope drawn with its facet normal is evenly lit";

    choose(true);
    const auto smooth = LeftSlopeShades(m_view);
    EXPECT_NE(smooth.first, smooth.second) << "smooth normals lean towards the ridge";
    EXPECT_EQ(m_view->Model().m_mesh.NormalCount(), m_view->Model().m_mesh.VertexCount());

    choose(false);
    EXPECT_EQ(m_view->Model().m_mesh.normals, facetNormals);
    EXPECT_EQ(LeftSlopeShades(m_view), flat);

    // The same triangles as an OBJ without normals come smooth, as they always have, and can
    // be drawn flat.
    const wxString plain = Path("roof.obj");
    wxFFile(plain, "w")
        .Write(
            "v -1 -1 0\nv 0 -1 0.5\nv 0 1 0.5\nv -1 1 0\nv 1 -1 0\nv 1 1 0\n"
            "f 1 2 3\nf 1 3 4\nf 2 5 6\nf 2 6 3\n");
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(plain));
    ASSERT_EQ(m_view->Model().m_fileName, plain);
    EXPECT_TRUE(menu->IsEnabled(ID_MENU_SMOOTH_NORMALS));
    EXPECT_TRUE(menu->IsChecked(ID_MENU_SMOOTH_NORMALS));
    EXPECT_EQ(LeftSlopeShades(m_view), smooth);
    choose(false);
    EXPECT_EQ(LeftSlopeShades(m_view), flat);

    // A file that gives its normals keeps them: nothing to choose.
    const wxString given = Path("given.obj");
    wxFFile(given, "w").Write("v -1 -1 0\nv 1 -1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n");
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(given));
    ASSERT_EQ(m_view->Model().m_fileName, given);
    EXPECT_FALSE(menu->IsEnabled(ID_MENU_SMOOTH_NORMALS));
}

TEST_F(ModelCommands, AGltfModelOpensAndDraws)
{
    GltfWriter writer;
    writer.Primitive({{"attributes", {{"POSITION", writer.Positions({-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0})}}},
                      {"indices", writer.Indices({0, 1, 2, 0, 2, 3})}});
    const wxString square = Path("square.glb");
    {
        const std::string bytes = writer.Glb();
        wxFFile(square, "wb").Write(bytes.data(), bytes.size());
    }
    wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(square));
    ASSERT_EQ(m_view->Model().m_fileName, square);
    EXPECT_NE(PixelFrame(m_view).Centre(), kBackground);
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("Model read: 4 vertices, 2 polygons"))
        << m_frame->errorWindow->GetValue();
}

// A Ctrl+Left flick through the view's handler, released before any idle turn: the view spins.
void Flick(MainGLCanvas_cls* view)
{
    const wxSize size = view->GetClientSize();
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_MOTION, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(view);
        event.m_x = size.x / 2 + (type == wxEVT_LEFT_DOWN ? 0 : 15);
        event.m_y = size.y / 2;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetControlDown(true);
        view->GetEventHandler()->ProcessEvent(event);
    }
}

bool SameCamera(const ViewState& a, const ViewState& b)
{
    return Length(a.eye - b.eye) == 0.0 && Length(a.forward - b.forward) == 0.0 && Length(a.up - b.up) == 0.0 &&
           Length(a.target - b.target) == 0.0;
}

// What the camera does when the object changes through the commands: opening the model
// already shown and choosing a shape while a shape is shown keep the camera and a spin; from
// a model to a shape the shapes' own start comes back and the spin ends.
TEST_F(ModelCommands, ObjectCommandsKeepTheCameraUnlessTheObjectChangesItsKind)
{
    const wxString square = Path("square.obj");
    wxFFile(square, "w").Write("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    const auto openSquare = [&] { wxTEST_DIALOG(Ribbon(ID_TOOL_OPEN_MODEL), AnswerFileDialog(square)); };
    const auto menu = [&](int id) {
        return [this, id] {
            wxCommandEvent event(wxEVT_MENU, id);
            m_frame->GetEventHandler()->ProcessEvent(event);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> before;  // what is shown when the spin starts
        std::function<void()> command;
        bool keepsCamera;
        int kindAfter;
    };
    const Case cases[] = {
        {"the model shown opened again", openSquare, openSquare, true, 0},
        {"sphere to cube", menu(ID_OBJECT_SPHERE), menu(ID_OBJECT_CUBE), true, 1},
        {"cube to plane", menu(ID_OBJECT_CUBE), menu(ID_OBJECT_PLANE), true, 2},
        {"plane to sphere", menu(ID_OBJECT_PLANE), menu(ID_OBJECT_SPHERE), true, 0},
        {"model to cube", openSquare, menu(ID_OBJECT_CUBE), false, 1},
    };
    for (const Case& c : cases) {
        RestoreStartState(m_frame);
        c.before();
        PumpPending();
        const bool model = m_view->Model().HasModel();
        Flick(m_view);
        m_view->SpinStep();  // one idle turn of the spin
        ASSERT_TRUE(m_view->IsSpinning()) << c.name;
        const ViewState turned = m_view->Control().m_view;
        const StartView start = m_view->Start();
        ASSERT_FALSE(SameCamera(turned, start.view)) << c.name << ": the flick turned the camera";

        c.command();
        EXPECT_EQ(m_view->ObjectKind(), c.kindAfter) << c.name;
        EXPECT_EQ(m_view->Model().HasModel(), model && c.keepsCamera) << c.name;
        EXPECT_EQ(SameCamera(m_view->Control().m_view, turned), c.keepsCamera) << c.name;
        EXPECT_EQ(m_view->IsSpinning(), c.keepsCamera) << c.name;
        EXPECT_EQ(m_view->Start().farPlane, c.keepsCamera ? start.farPlane : BuiltInStart().farPlane) << c.name;
        // Kept, the spin goes on from where the camera was; else the shapes' start stays put.
        m_view->SpinStep();
        if (c.keepsCamera)
            EXPECT_FALSE(SameCamera(m_view->Control().m_view, turned)) << c.name << ": the spin goes on";
        else
            EXPECT_TRUE(SameCamera(m_view->Control().m_view, BuiltInStart().view)) << c.name;
    }
}

}  // namespace
