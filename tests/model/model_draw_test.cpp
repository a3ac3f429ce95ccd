// Textures and models drawn by the real GL view, read back pixel by pixel.

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <functional>

#include <GL/glu.h>
#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/uiaction.h>

#include <wx/textctrl.h>
#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "model/core/TriangleList.h"
#include "model/gl/PovObjectMesh_cls.h"
#include "render/core/BuildReport.h"
#include "render/core/GLEntryPointTable.h"
#include "render/core/ShaderText.h"
#include "render/gl/BuiltInShapes.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/BoundedChild.h"
#include "support/ForgedImages.h"
#include "support/GltfWriter.h"
#include "support/GuiTestMain.h"
#include "support/PixelFrame.h"
#include "support/SharedModels.h"
#include "support/StartState.h"
#include "support/TempFolder.h"
#include "support/TestPolygons.h"

namespace {

// Shows texture unit 0 as it is sampled: colour, or alpha as grey.
const char* const kTexVertex = "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n";
const char* const kTexFragment =
    "uniform sampler2D textureImage0;\n"
    "uniform float parameter0;\n"
    "void main() {\n"
    "    vec4 t = texture2D(textureImage0, gl_TexCoord[0].st);\n"
    "    gl_FragColor = parameter0 > 0.5 ? vec4(t.aaa, 1.0) : vec4(t.rgb, 1.0);\n"
    "}\n";

class ModelView : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = TestFrame();
        m_view = m_frame->glView;
        ASSERT_TRUE(PumpUntil([this] { return m_view->IsGLReady(); }));
        m_view->SetView(ViewState{});
        m_view->SetObjectKind(2);
        m_view->SetCullMode(0);
    }
    void TearDown() override { RestoreStartState(m_frame); }

    void UseTextureShader()
    {
        m_frame->stageSources[0] = kTexVertex;
        m_frame->stageSources[1] = "";
        m_frame->stageSources[2] = kTexFragment;
        m_view->RebuildProgram();
        PumpPending();
        m_view->SetUseShader(true);
        m_view->SetTextureOn(true);
    }
    // Writes an image whose pixel (x, y) is (30x + 20, 80y + 20, 100), alpha 50y + 30 if asked.
    wxString WriteImage(const wxString& name, int w, int h, bool alpha)
    {
        wxImage image(w, h);
        if (alpha)
            image.InitAlpha();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                image.SetRGB(x, y, 30 * x + 20, 80 * y + 20, 100);
                if (alpha)
                    image.SetAlpha(x, y, 50 * y + 30);
            }
        const wxString path = Path(name);
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
    // The screen pixel at the centre of texel (i, j) of a w x h texture on the plane, with
    // j counted in file rows (row 0 is the file's first).
    Rgb Texel(const PixelFrame& frame, int w, int h, int i, int fileRow) const
    {
        const double s = (i + 0.5) / w, t = 1.0 - (fileRow + 0.5) / h;
        return frame.AtScene(2 * s - 1, 2 * t - 1);
    }
    wxString WriteBytes(const wxString& name, const std::string& bytes)
    {
        const wxString path = Path(name);
        wxFFile(path, "wb").Write(bytes.data(), bytes.size());
        return path;
    }
    void SetSlot0(const wxString& path)
    {
        m_frame->texturePaths[0] = path;
        m_view->ReloadTextures();
    }
    void LookAt(const Vec3d& eye, const Vec3d& target)
    {
        ViewState view;
        view.eye = eye;
        view.forward = Normalise(target - eye);
        view.side = Normalise(Cross(view.forward, view.up));
        view.up = Cross(view.side, view.forward);  // upright, square to the line of sight
        view.target = target;
        m_view->SetView(view);
    }
    // Pixels of a not in the background, and pixels where a and b differ.
    struct FrameDifference {
        int drawn = 0, differing = 0;
    };
    static FrameDifference Compare(const PixelFrame& a, const PixelFrame& b)
    {
        FrameDifference d;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                d.drawn += a.At(x, y) != kBackground;
                d.differing += a.At(x, y) != b.At(x, y);
            }
        return d;
    }

    FrameMain_cls* m_frame = nullptr;
    MainGLCanvas_cls* m_view = nullptr;
    // A file name inside the test's own folder.
    wxString Path(const wxString& name) const { return m_folder.Path(name); }

    TempFolder m_folder{"textures"};
};

TEST_F(ModelView, RgbImagesOfAnyWidthShowUnskewedWithTheFirstRowOnTop)
{
    UseTextureShader();
    for (int w : {5, 4, 7}) {
        SetSlot0(WriteImage(wxString::Format("rgb%d.png", w), w, 3, false));
        const PixelFrame frame(m_view);
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < w; ++i) {
                const Rgb texel = Texel(frame, w, 3, i, row);
                // A skewed upload would be off by whole texels (30 or more) from some row on.
                EXPECT_NEAR(texel.r, 30 * i + 20, 8) << w << " wide, texel " << i << "," << row;
                EXPECT_NEAR(texel.g, 80 * row + 20, 8) << w << " wide, texel " << i << "," << row;
            }
    }
}

TEST_F(ModelView, AlphaIsKept)
{
    UseTextureShader();
    m_frame->editorPanel->parameterFields[0]->SetValue("1");  // show alpha
    SetSlot0(WriteImage("alpha.png", 4, 3, true));
    const PixelFrame frame(m_view);
    m_frame->editorPanel->parameterFields[0]->SetValue("0");
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(Texel(frame, 4, 3, 1, row).r, 50 * row + 30, 2) << "row " << row;
}

TEST_F(ModelView, MissingFileKeepsThePreviousImageAndTheSamePathReadsNothing)
{
    UseTextureShader();
    const wxString path = WriteImage("keep.png", 4, 3, false);
    SetSlot0(path);
    const GLuint name = m_view->Texture(0).Name();
    ASSERT_NE(name, 0u);
    SetSlot0(Path("missing.png"));
    EXPECT_EQ(m_view->Texture(0).FileName(), path);
    EXPECT_NEAR(Texel(PixelFrame(m_view), 4, 3, 2, 0).r, 80, 4);

    // Overwrite the file: loading the same path again must not notice, as it reads nothing.
    wxImage other(4, 3);
    other.SetRGB(wxRect(0, 0, 4, 3), 250, 0, 0);
    other.SaveFile(path, wxBITMAP_TYPE_PNG);
    SetSlot0(path);
    EXPECT_NEAR(Texel(PixelFrame(m_view), 4, 3, 2, 0).r, 80, 4);
    EXPECT_EQ(m_view->Texture(0).Name(), name);

    SetSlot0("");
    EXPECT_EQ(m_view->Texture(0).Name(), 0u) << "an empty path deletes the texture";
}

// Files that claim an image far beyond any texture, or never end, are refused as an unreadable
// file is: quickly, and the texture keeps the image it had.
TEST_F(ModelView, HugeOrEndlessImageFilesKeepThePreviousImage)
{
    UseTextureShader();
    const wxString kept = WriteImage("kept.png", 4, 3, false);
    SetSlot0(kept);
    ASSERT_EQ(m_view->Texture(0).FileName(), kept);
    const wxString pipe = Path("pipe.png");
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    struct Case {
        const char* name;
        wxString path;
    };
    const Case cases[] = {
        {"PNG of 100000 x 100000", WriteBytes("huge.png", forged::Png(100000, 100000))},
        {"BMP of 16000 x 16000 in 118 bytes", WriteBytes("huge.bmp", forged::Bmp(16000, 16000, 24, 64))},
        // Lumora reads no TGA at all; the header check that would refuse this one anyway is
        // tested in image_header_test.
        {"TGA of 65535 x 65535", WriteBytes("huge.tga", forged::Tga(65535, 65535))},
        {"a pipe with no writer", pipe},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        SetSlot0(c.path);
        // A hang (the pipe read to its end) or a decode of the claimed size would run far past
        // this; how fast the refusal is belongs to no test.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0) << c.name;
        EXPECT_EQ(m_view->Texture(0).FileName(), kept) << c.name;
        EXPECT_NEAR(Texel(PixelFrame(m_view), 4, 3, 2, 0).r, 80, 4) << c.name;
    }
}

// A tiny model drawn through the real view: positions on the plane z = 0.
struct TinyModel {
    const char* name;
    std::vector<float> positions, normals, texCoords;
    std::vector<int32_t> positionIndices, commands;
    double probeX, probeY;  // a scene point the model must cover
    bool covers;
};

TEST_F(ModelView, TinyModelsDrawWhatTheirCommandsSay)
{
    const std::vector<float> square = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0, 0, 1.5f, 0};
    const std::vector<float> up = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const TinyModel models[] = {
        {"triangle", square, up, {}, {0, 1, 2}, {3}, 0.5, -0.5, true},
        {"triangle misses the other half", square, up, {}, {0, 1, 2}, {3}, -0.5, 0.5, false},
        {"quad", square, up, {}, {0, 1, 2, 3}, {4}, -0.5, 0.5, true},
        {"pentagon", square, up, {}, {0, 1, 2, 4, 3}, {5}, 0, 1.2, true},
        {"empty polygon then a triangle", square, up, {}, {0, 1, 2}, {0, 3}, 0.5, -0.5, true},
        {"no normals", square, {}, {}, {0, 1, 2, 3}, {4}, 0, 0, true},
        {"normals, texture coordinates without indices",
         square,
         up,
         {0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 1},
         {0, 1, 2, 3},
         {4},
         0,
         0,
         true},
        {"indices out of range are dropped", square, up, {}, {0, 1, 2, 0, 9, -3}, {3, 3}, 0.5, -0.5, true},
        {"positions only, nothing else drawn", square, {}, {}, {}, {}, 0, 0, false},
    };
    PovObjectMesh_cls& model = m_view->Model();
    for (const TinyModel& m : models) {
        model.Clear();
        model.m_mesh.positions = m.positions;
        model.m_mesh.normals = m.normals;
        model.m_mesh.texCoords = m.texCoords;
        model.m_mesh.positionIndices = m.positionIndices;
        model.m_mesh.commands = m.commands;
        model.m_fileName = "tiny.obj";
        model.GeometryChanged();
        const PixelFrame frame(m_view);
        EXPECT_EQ(frame.AtScene(m.probeX, m.probeY) != kBackground, m.covers) << m.name;
        EXPECT_EQ(frame.AtScene(1.5, 0), kBackground) << m.name << ": nothing else is drawn";
    }
    m_view->SetObjectKind(2);  // choosing a built-in object drops the model
    EXPECT_FALSE(model.HasModel());
    EXPECT_NE(PixelFrame(m_view).AtScene(0.9, 0.8), kBackground);
}

// A ring written as one polygon that reaches its hole through a slit: both draws leave the
// hole and the slit empty and fill the ring all round, where a fan of it fills the whole disc.
TEST_F(ModelView, PolygonsThatAreNotConvexDrawOnlyWhatTheyEnclose)
{
    const PlanePolygon ring = NotchedRing(1, 0.5);
    PovObjectMesh_cls& model = m_view->Model();
    for (bool batched : {true, false}) {
        model.Clear();
        for (size_t c = 0; c < ring.size(); ++c) {
            model.m_mesh.positions.insert(model.m_mesh.positions.end(), {float(ring[c][0]), float(ring[c][1]), 0});
            model.m_mesh.positionIndices.push_back(int32_t(c));
        }
        model.m_mesh.commands = {int32_t(ring.size())};
        model.m_fileName = "ring.obj";
        model.GeometryChanged();
        model.SetBatchedDraw(batched);
        const PixelFrame frame(m_view);
        const char* draw = batched ? "batched" : "corner by corner";
        EXPECT_EQ(frame.AtScene(0, 0), kBackground) << draw << ": the hole's centre";
        EXPECT_EQ(frame.AtScene(0.75, 0), kBackground) << draw << ": the slit";
        EXPECT_EQ(frame.AtScene(1.2, 0.3), kBackground) << draw << ": outside";
        for (int i = 0; i < 8; ++i) {
            const double a = M_PI / 8 + M_PI / 4 * i, x = std::cos(a), y = std::sin(a);
            EXPECT_EQ(frame.AtScene(0.3 * x, 0.3 * y), kBackground) << draw << ": the hole, towards " << a;
            EXPECT_NE(frame.AtScene(0.75 * x, 0.75 * y), kBackground) << draw << ": the ring, towards " << a;
        }
    }
    model.SetBatchedDraw(true);
    model.Clear();
}

TEST_F(ModelView, MaterialSwitchBindsTheMaterialsTexture)
{
    wxImage red(2, 2);
    red.SetRGB(wxRect(0, 0, 2, 2), 255, 0, 0);
    const wxString redPath = Path("red.png");
    red.SaveFile(redPath, wxBITMAP_TYPE_PNG);
    UseTextureShader();
    PovObjectMesh_cls& model = m_view->Model();
    model.Clear();
    model.m_materials.resize(2);
    model.m_materials[1].texturePath = redPath;
    model.m_mesh.positions = {-1, -1, 0, 0, -1, 0, 0, 1, 0, 1, -1, 0, 1, 1, 0};
    model.m_mesh.normals = {0, 0, 1};
    model.m_mesh.normalIndices = {0, 0, 0, 0, 0, 0};
    model.m_mesh.texCoords = {0.5f, 0.5f};
    model.m_mesh.texCoordIndices = {0, 0, 0, 0, 0, 0};
    // The left triangle with material 0 (no map: white), the right one with material 1.
    model.m_mesh.positionIndices = {0, 1, 2, 1, 3, 4};
    model.m_mesh.commands = {kMaterialSwitch, 0, 3, kMaterialSwitch, 1, 3};
    model.m_fileName = "materials.obj";
    model.GeometryChanged();
    const PixelFrame frame(m_view);
    EXPECT_EQ(frame.AtScene(-0.7, -0.5), (Rgb{255, 255, 255}));
    EXPECT_EQ(frame.AtScene(0.3, -0.5), (Rgb{255, 0, 0}));
    model.Clear();
}

// Quads bent out of their plane, a pentagon and two triangles in three material runs, with
// a normal per corner that shading shows, all reached through the position index.
void LoadBentQuadModel(PovObjectMesh_cls& model)
{
    model.Clear();
    model.m_materials.resize(2);
    model.m_mesh.positions = {
        -1, -1, 0.3f,  0,    -1,   -0.2f, 0, 0,    0.4f,  -1,    0,    -0.3f, 1,  -1, 0.5f,  // 0 to 4
        1,  0,  -0.4f, 0.8f, 0.8f, 0.2f,  0, 1.2f, -0.5f, -0.7f, 0.6f, 0.3f,  -1, 1,  0.1f,  // 5 to 9
    };
    for (size_t v = 0; v < 10; ++v) {
        const float n[3] = {0.3f * std::sin(float(v)), 0.4f * std::cos(float(v) * 1.7f), 1};
        model.m_mesh.normals.insert(model.m_mesh.normals.end(), n, n + 3);
    }
    model.m_mesh.positionIndices = {0, 1, 2, 3, 1, 4, 5, 2, 2, 5, 6, 7, 8, 3, 2, 8, 3, 8, 9};
    model.m_mesh.commands = {4, kMaterialSwitch, 1, 4, 5, kMaterialSwitch, 0, 3, 3};
    model.m_fileName = "bent.obj";
    model.GeometryChanged();
}

// The batched path must draw exactly what the per-corner path draws.
TEST_F(ModelView, BatchedDrawMatchesThePerCornerDrawPixelForPixel)
{
    SKIP_WITHOUT_SHARED_MODELS();
    struct Case {
        const char* name;
        wxString file;  // a real model, or empty for the hand-built one
        Vec3d eye, target;
    };
    const Case cases[] = {
        {"bunny: triangles, generated normals",
         LUMORA_MODELS_DIR "/common-3d-test-models/stanford-bunny.obj",
         {-0.02, 0.11, 0.45},
         {-0.02, 0.11, 0}},
        {"spider: materials, separate indices",
         LUMORA_MODELS_DIR "/assimp-testmodels/OBJ/spider.obj",
         {0, 0, 140},
         {0, 0, 0}},
        {"hand-built runs", "", {0, 0, 5}, {0, 0, 0}},
        {"quads bent out of their plane", "bent", {0.5, 0.8, 4}, {0, 0, 0}},
    };
    PovObjectMesh_cls& model = m_view->Model();
    for (const Case& c : cases) {
        if (c.file == "bent") {
            LoadBentQuadModel(model);
        } else if (c.file.empty()) {
            // Triangles, quads and a pentagon in runs cut by material switches; texture
            // coordinates reached through the position index.
            model.Clear();
            model.m_materials.resize(2);
            model.m_mesh.positions = {-1, -1, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 1, -1, 0, 1, 0, 0, 0.5f, 1, 0, -1, 1, 0};
            model.m_mesh.normals = std::vector<float>(24, 0.0f);
            for (size_t i = 2; i < 24; i += 3)
                model.m_mesh.normals[i] = 1;
            model.m_mesh.texCoords = {0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 1, 0, 1, 0.5f, 0.75f, 1, 0, 1};
            model.m_mesh.positionIndices = {0, 1, 2, 0, 2, 3, 1, 4, 5, 2, 3, 2, 6, 7, 2, 5, 6, 7, 3};
            model.m_mesh.commands = {3, 3, kMaterialSwitch, 1, 4, 3, 5, kMaterialSwitch, 0};
            model.m_fileName = "runs.obj";
            model.GeometryChanged();
        } else {
            m_view->LoadModel(c.file);
            ASSERT_TRUE(model.HasModel()) << c.name;
        }
        LookAt(c.eye, c.target);
        model.SetBatchedDraw(true);
        const PixelFrame batched(m_view);
        model.SetBatchedDraw(false);
        const PixelFrame perCorner(m_view);
        model.SetBatchedDraw(true);
        const FrameDifference d = Compare(batched, perCorner);
        EXPECT_GT(d.drawn, 1000) << c.name << ": the model is in view";
        EXPECT_EQ(d.differing, 0) << c.name;
        model.Clear();
    }
}

// A unit cube with its corner at (3, 1, -2), scaled: far from the origin and from the
// built-in start whatever the scale.
wxString WriteCube(const wxString& dir, const wxString& name, double scale)
{
    wxString text;
    for (int i = 0; i < 8; ++i)
        text += wxString::Format("v %g %g %g\n", scale * (3 + (i & 1)), scale * (1 + (i >> 1 & 1)),
                                 scale * (-2 + (i >> 2 & 1)));
    text += "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n";
    text += "f 1//1 3//1 4//1 2//1\nf 5//2 6//2 8//2 7//2\nf 1//3 2//3 6//3 5//3\n";
    text += "f 3//4 7//4 8//4 4//4\nf 1//5 5//5 7//5 3//5\nf 2//6 4//6 8//6 6//6\n";
    const wxString path = dir + "/" + name;
    wxFFile(path, "w").Write(text);
    return path;
}

// Drawn pixels of a frame, and whether any of them lies on the border of the view.
struct Coverage {
    int drawn = 0;
    bool onBorder = false;
};
Coverage CoverageOf(const PixelFrame& frame)
{
    Coverage c;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.At(x, y) != kBackground) {
                ++c.drawn;
                c.onBorder |= x == 0 || y == 0 || x == frame.width() - 1 || y == frame.height() - 1;
            }
    return c;
}

// The rows and columns where a frame's drawing covers the background, and the pixel at a
// fraction of their span across and down.
struct DrawnBox {
    explicit DrawnBox(const PixelFrame& drawn) : frame(drawn)
    {
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.At(x, y) != kBackground) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
    }
    Rgb At(double across, double down) const
    {
        return frame.At(left + int(across * (right - left)), top + int(down * (bottom - top)));
    }
    const PixelFrame& frame;
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
};

TEST_F(ModelView, LoadedModelsOfAnySizeAreFramedWhole)
{
    struct Case {
        const char* file;
        double scale;
    };
    // A bunny-sized cube, and one as big as the spider that the old fixed far plane (150)
    // cut away entirely.
    const Case cases[] = {{"tiny.obj", 0.15}, {"huge.obj", 200}, {"unit.obj", 1}};
    for (const Case& c : cases) {
        m_view->SetView(ViewState{});  // the camera of the object before must not matter
        m_view->LoadModel(WriteCube(m_folder.Path(), c.file, c.scale));
        ASSERT_FALSE(m_view->Model().m_mesh.positions.empty()) << c.file;
        const PixelFrame frame(m_view);
        const Coverage coverage = CoverageOf(frame);
        EXPECT_FALSE(coverage.onBorder) << c.file << ": the model is cut by the view's border";
        EXPECT_GT(coverage.drawn, frame.width() * frame.height() / 10) << c.file << ": the model is a speck";
    }
    m_view->SetObjectKind(0);
    EXPECT_EQ(m_view->Control().m_view.eye.z, 5.0) << "a built-in object starts where it always did";
    EXPECT_EQ(m_view->Start().nearPlane, 0.03);
    EXPECT_EQ(m_view->Start().farPlane, 150.0);
}

// A square facing the camera whose base colour image is red in its top half and blue in its
// bottom half: glTF's texture coordinates start at the image's top left, and the image must
// show the right way up wherever the file keeps it.
TEST_F(ModelView, GltfTexturedQuadShowsItsImageTheRightWayUp)
{
    wxImage image(4, 4);
    image.SetRGB(wxRect(0, 0, 4, 2), 255, 0, 0);
    image.SetRGB(wxRect(0, 2, 4, 2), 0, 0, 255);
    wxMemoryOutputStream png;
    ASSERT_TRUE(image.SaveFile(png, wxBITMAP_TYPE_PNG));
    std::vector<unsigned char> pngBytes(png.GetLength());
    png.CopyTo(pngBytes.data(), pngBytes.size());
    ASSERT_TRUE(image.SaveFile(Path("halves.png"), wxBITMAP_TYPE_PNG));

    GltfWriter writer;
    const int positions = writer.Positions({-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0});
    const int texCoords = writer.Floats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2", 2);  // (0, 0): the top left
    writer.Primitive({{"attributes", {{"POSITION", positions}, {"TEXCOORD_0", texCoords}}},
                      {"indices", writer.Indices({0, 1, 2, 0, 2, 3})},
                      {"material", 0}});
    writer.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    writer.doc["textures"] = {{{"source", 0}}};
    const struct {
        const char* name;
        nlohmann::json image;
        bool binary;
    } cases[] = {
        {"quad-view.glb", {{"bufferView", writer.RawView(pngBytes.data(), pngBytes.size())}}, true},
        {"quad-data.gltf", {{"uri", "data:image/png;base64," + GltfWriter::Base64(pngBytes)}}, false},
        {"quad-file.gltf", {{"uri", "halves.png"}}, false},
    };
    UseTextureShader();
    for (const auto& c : cases) {
        writer.doc["images"] = {c.image};
        const std::string bytes = c.binary ? writer.Glb() : writer.Embedded();
        m_view->SetView(ViewState{});
        ASSERT_EQ(m_view->LoadModel(WriteBytes(c.name, bytes)), ModelProblem::None) << c.name;
        const PixelFrame frame(m_view);
        const DrawnBox box(frame);
        ASSERT_GT(box.bottom - box.top, 20) << c.name << ": the square is not drawn";
        EXPECT_EQ(box.At(0.5, 0.25), (Rgb{255, 0, 0})) << c.name << ": the top is red";
        EXPECT_EQ(box.At(0.5, 0.75), (Rgb{0, 0, 255})) << c.name << ": the bottom is blue";
    }
}

// A square whose s runs from 0 to 2 over an image of a red and a blue texel: its right half
// shows the image again where the file says it repeats, the blue edge where it clamps, and
// the image turned round where it mirrors. Nearest filtering shows the red texel whole up to
// its edge, where linear filtering has begun to mix in the blue.
TEST_F(ModelView, ModelImagesRepeatClampOrMirrorAsTheirFilesSay)
{
    wxImage two(2, 1);
    two.SetRGB(0, 0, 255, 0, 0);
    two.SetRGB(1, 0, 0, 0, 255);
    ASSERT_TRUE(two.SaveFile(Path("two.png"), wxBITMAP_TYPE_PNG));
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    const std::string square = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 2 0\nvt 2 1\nvt 0 1\nvn 0 0 1\n";
    GltfWriter writer;
    const int positions = writer.Positions({-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0});
    writer.Primitive(
        {{"attributes", {{"POSITION", positions}, {"TEXCOORD_0", writer.Floats({0, 1, 2, 1, 2, 0, 0, 0}, "VEC2", 2)}}},
         {"indices", writer.Indices({0, 1, 2, 0, 2, 3})},
         {"material", 0}});
    writer.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    writer.doc["images"] = {{{"uri", "two.png"}}};
    const auto gltf = [&](const char* name, nlohmann::json sampler) {
        writer.doc["samplers"] = {sampler};
        writer.doc["textures"] = {{{"source", 0}, {"sampler", 0}}};
        return WriteBytes(name, writer.Embedded());
    };
    const auto obj = [&](const char* name, const char* map) {
        WriteBytes(wxString(name) + ".mtl", std::string("newmtl m\n") + map + "\n");
        return WriteBytes(wxString(name) + ".obj",
                          "mtllib " + std::string(name) + ".mtl\n" + square + "usemtl m\nf 1/1/1 2/2/1 3/3/1 4/4/1\n");
    };
    constexpr int kNearest = 9728, kClamp = 33071, kMirror = 33648;
    const struct {
        wxString path;
        Rgb atOneAndAQuarter, atOneAndThreeQuarters;
        bool nearest;
    } cases[] = {
        {obj("repeat", "map_Kd two.png"), red, blue, false},
        {obj("clamp", "map_Kd -clamp on -s 1 1 1 two.png"), blue, blue, false},
        {gltf("repeat.gltf", nlohmann::json::object()), red, blue, false},
        {gltf("mirror.gltf", {{"wrapS", kMirror}}), blue, red, false},
        {gltf("clamp.gltf", {{"wrapS", kClamp}, {"wrapT", kClamp}}), blue, blue, false},
        {gltf("nearest.gltf", {{"magFilter", kNearest}, {"minFilter", kNearest}}), red, blue, true},
    };
    UseTextureShader();
    for (const auto& c : cases) {
        m_view->SetView(ViewState{});
        ASSERT_EQ(m_view->LoadModel(c.path), ModelProblem::None) << c.path;
        const PixelFrame frame(m_view);
        const DrawnBox box(frame);
        ASSERT_GT(box.right - box.left, 40) << c.path << ": the square is not drawn";
        // Linear filtering mixes in a trace of the neighbour at a pixel's centre.
        const auto near = [](Rgb a, Rgb b) {
            return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
        };
        EXPECT_PRED2(near, box.At(0.125, 0.5), red) << c.path;
        EXPECT_PRED2(near, box.At(0.625, 0.5), c.atOneAndAQuarter) << c.path;
        EXPECT_PRED2(near, box.At(0.875, 0.5), c.atOneAndThreeQuarters) << c.path;
        // s = 0.45, a fifth of a texel before the edge between the two.
        const Rgb nearEdge = box.At(0.225, 0.5);
        if (c.nearest)
            EXPECT_EQ(nearEdge, red) << c.path;
        else
            EXPECT_TRUE(!near(nearEdge, red) && !near(nearEdge, blue))
                << c.path << ": linear filtering mixes, " << nearEdge;
    }
}

// Polygons before any material switch, with texture coordinates, show the white image of a
// material without one, not the black of no texture at all.
TEST_F(ModelView, PolygonsBeforeAnyMaterialShowTheWhiteImage)
{
    const wxString path = WriteBytes("plain.obj",
                                     "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                     "vn 0 0 1\nf 1/1/1 2/2/1 3/3/1 4/4/1\n");
    UseTextureShader();
    for (const bool batched : {true, false}) {
        m_view->Model().SetBatchedDraw(batched);
        m_view->SetView(ViewState{});
        ASSERT_EQ(m_view->LoadModel(path), ModelProblem::None);
        const PixelFrame frame(m_view);
        const DrawnBox box(frame);
        ASSERT_GT(box.right - box.left, 40) << "batched " << batched;
        EXPECT_EQ(box.At(0.5, 0.5), (Rgb{255, 255, 255})) << "batched " << batched;
        m_view->Model().Clear();
    }
    m_view->Model().SetBatchedDraw(true);
}

TEST_F(ModelView, ResetViewAfterADragOrASpinRestoresTheStartView)
{
    m_view->LoadModel(WriteCube(m_folder.Path(), "cube.obj", 200));
    const PixelFrame start(m_view);
    const int cx = start.width() / 2, cy = start.height() / 2;
    const auto drag = [&](bool control) {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_MOTION, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetEventObject(m_view);
            event.m_x = type == wxEVT_LEFT_DOWN ? cx : cx + 30;
            event.m_y = type == wxEVT_LEFT_DOWN ? cy : cy - 20;
            event.m_leftDown = type != wxEVT_LEFT_UP;
            event.SetControlDown(control);
            m_view->GetEventHandler()->ProcessEvent(event);
        }
        if (control)
            m_view->SpinStep();  // released before any idle turn: a flick, now spinning
        EXPECT_GT(Compare(start, PixelFrame(m_view)).differing, 1000) << "the drag turned the model";
    };
    const auto atStart = [&] { return Compare(start, PixelFrame(m_view)).differing == 0; };

    drag(false);
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_RESET_VIEW);
    m_frame->GetEventHandler()->ProcessEvent(menu);
    EXPECT_TRUE(atStart()) << "View > Reset view";

    // Real keys, through the display: Home belongs to whichever window has the focus.
    wxUIActionSimulator keys;
    wxRichTextCtrl* editor = m_frame->editorPanel->Editor(0)->GetTextCtrl();
    drag(false);
    editor->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return editor->HasFocus(); }));
    editor->SetInsertionPoint(5);
    keys.Char(WXK_HOME);
    ASSERT_TRUE(PumpUntil([&] { return editor->GetInsertionPoint() == 0; })) << "Home reaches the editor";
    EXPECT_FALSE(atStart()) << "Home in an editor leaves the view alone";

    drag(true);
    ASSERT_TRUE(m_view->IsSpinning());
    ASSERT_TRUE(PumpUntil([&] { return m_view->HasFocus(); })) << "a press gives the view the focus";
    keys.Char(WXK_END);
    PumpPending();
    EXPECT_TRUE(m_view->IsSpinning()) << "other keys leave the view alone";
    keys.Char(WXK_HOME);
    ASSERT_TRUE(PumpUntil([&] { return !m_view->IsSpinning(); })) << "Home in the view";
    EXPECT_TRUE(atStart()) << "Home in the view";
}

// Asks the driver for far more memory than any machine has, whatever the size given.
PFNGLBUFFERDATAARBPROC g_realBufferData = nullptr;
void APIENTRY BufferDataBeyondMemory(GLenum target, GLsizeiptrARB, const void*, GLenum usage)
{
    g_realBufferData(target, GLsizeiptrARB(1) << 60, nullptr, usage);
}

// A model too big for the driver's memory still draws, from the arrays, what the per-corner
// path draws: buffer objects the driver could not fill are not drawn from.
TEST_F(ModelView, ModelTooBigForTheDriversBuffersStillDraws)
{
    SKIP_WITHOUT_SHARED_MODELS();
    if (kUnderSanitizer)
        GTEST_SKIP() << "the sanitizers stop the process on an allocation this big instead of failing it";
    PovObjectMesh_cls& model = m_view->Model();
    m_view->LoadModel(LUMORA_MODELS_DIR "/common-3d-test-models/stanford-bunny.obj");  // framed by the view
    ASSERT_TRUE(model.HasModel());
    model.SetBatchedDraw(false);
    const PixelFrame perCorner(m_view);

    model.SetBatchedDraw(true);
    model.GeometryChanged();  // the buffers are made again at the next draw
    g_realBufferData = g_gl.glBufferDataARB;
    g_gl.glBufferDataARB = BufferDataBeyondMemory;
    const PixelFrame batched(m_view);
    g_gl.glBufferDataARB = g_realBufferData;
    const FrameDifference d = Compare(perCorner, batched);
    EXPECT_GT(d.drawn, 1000) << "the model is in view";
    EXPECT_EQ(d.differing, 0);
    model.Clear();
}

// Passes every upload to a buffer object on to the driver, counting them.
PFNGLBUFFERDATAARBPROC g_passedBufferData = nullptr;
int g_bufferUploads = 0;
void APIENTRY CountedBufferData(GLenum target, GLsizeiptrARB size, const void* data, GLenum usage)
{
    ++g_bufferUploads;
    g_passedBufferData(target, size, data, usage);
}

// A flat grid of n x n squares, each two triangles, positions only (so its normals are
// generated and every attribute goes through the position index: drawn from buffer objects).
std::string GridObj(int n, double z)
{
    std::string text;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            text += wxString::Format("v %g %g %g\n", 2.0 * x / n - 1, 2.0 * y / n - 1, z).ToStdString();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            text += wxString::Format("f %d %d %d\nf %d %d %d\n", a, b, c, a, c, d).ToStdString();
        }
    return text;
}

// An open makes its model ready to draw (the triangles, the buffer objects) before it
// returns, and tells its wait of that part too, after the read: the status bar's gauge then
// runs to its end before the first frame, which only draws. A cancel while the model is made
// ready leaves the model shown before, as a cancelled read does.
TEST_F(ModelView, AnOpenMakesItsModelReadyBeforeTheFirstFrameAndTellsItsWait)
{
    struct Told {
        uint64_t done, whole;
    };
    PovObjectMesh_cls& model = m_view->Model();
    const std::string texts[2] = {GridObj(60, 0.0), GridObj(40, 0.5)};
    const wxString paths[2] = {m_folder.Path("first.obj"), m_folder.Path("second.obj")};
    for (int i = 0; i < 2; ++i)
        wxFFile(paths[i], "w").Write(texts[i].data(), texts[i].size());
    ASSERT_TRUE(m_view->MakeCurrent());
    g_passedBufferData = g_gl.glBufferDataARB;
    g_gl.glBufferDataARB = CountedBufferData;

    std::vector<Told> told;
    g_bufferUploads = 0;
    const ModelProblem opened = model.LoadModel(paths[0], [&](uint64_t done, uint64_t whole) {
        told.push_back({done, whole});
        return true;
    });
    const int uploadsAtOpen = g_bufferUploads;
    const PixelFrame first(m_view);
    const int uploadsAtFirstFrame = g_bufferUploads - uploadsAtOpen;

    // Cancelled once the file is read, while the model is made ready.
    const ModelProblem cancelled =
        model.LoadModel(paths[1], [&](uint64_t done, uint64_t) { return done <= texts[1].size(); });
    const PixelFrame after(m_view);
    g_gl.glBufferDataARB = g_passedBufferData;

    ASSERT_EQ(opened, ModelProblem::None);
    EXPECT_EQ(uploadsAtOpen, 4) << "positions, normals, texture coordinates, triangles";
    EXPECT_EQ(uploadsAtFirstFrame, 0) << "the first frame only draws";
    EXPECT_GT(CoverageOf(first).drawn, 1000) << "the grid is drawn";
    ASSERT_FALSE(told.empty());
    EXPECT_GT(told.back().whole, texts[0].size()) << "making the model ready is part of the whole";
    EXPECT_EQ(told.back().done, told.back().whole) << "the wait was told of the end";
    size_t preparing = 0;
    for (size_t k = 0; k < told.size(); ++k) {
        if (k > 0) {
            EXPECT_GE(told[k].done, told[k - 1].done) << k;
        }
        preparing += told[k].done > texts[0].size();
    }
    EXPECT_GE(preparing, 2u) << "the wait went on being told after the read";

    EXPECT_EQ(cancelled, ModelProblem::Stopped);
    EXPECT_EQ(model.m_fileName, paths[0]) << "the model shown stays";
    EXPECT_EQ(Compare(first, after).differing, 0);
    model.Clear();
}

// ---- Every polygon as triangles ----

// Polygons of k corners, bent out of their plane, each corner its own colour, scattered over
// the view: cut along another diagonal, or started at another corner, they change pixels.
// Enough of them that the driver takes the corners sent one by one in large draws, as it
// does a real model's; a few quads alone it cut along the other diagonal.
struct ColouredCorner {
    float position[3];
    float colour[3];
};

std::vector<ColouredCorner> BentPolygons(size_t k)
{
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    std::vector<ColouredCorner> corners;
    for (int polygon = 0; polygon < 300; ++polygon) {
        const float x = next() * 3 - 1.5f, y = next() * 2 - 1, r = 0.15f + next() * 0.4f, turn = next() * 6.3f;
        for (size_t i = 0; i < k; ++i) {
            const float a = turn + 6.2831853f * float(i) / float(k), stretch = 0.7f + 0.6f * next();
            const float z = (next() - 0.5f) * r * 1.5f;
            corners.push_back(
                {{x + r * std::cos(a) * stretch, y + r * std::sin(a) * stretch, z}, {next(), next(), next()}});
        }
    }
    return corners;
}

// Draws in the view's context under a plain camera, unlit, and reads the frame back; the
// view's own state is restored afterwards.
std::vector<unsigned char> OwnFrame(MainGLCanvas_cls* view, const std::function<void()>& draw)
{
    view->MakeCurrent();
    const wxSize size = view->GetClientSize();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(35, double(size.x) / size.y, 0.03, 150);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(0, 0, -5);
    glRotated(20, 1, 1, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    std::vector<unsigned char> pixels(size_t(size.x) * size.y * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return pixels;
}

int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int differing = 0;
    for (size_t i = 0; i < a.size(); i += 3)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

void SendCorner(const ColouredCorner& c)
{
    glColor3fv(c.colour);
    glVertex3fv(c.position);
}

// The old drawing, one glBegin per polygon: GL_QUADS for four corners, GL_POLYGON for more.
void PolygonsOneByOne(const std::vector<ColouredCorner>& corners, size_t k)
{
    for (size_t first = 0; first < corners.size(); first += k) {
        glBegin(k == 4 ? GL_QUADS : GL_POLYGON);
        for (size_t c = first; c < first + k; ++c)
            SendCorner(corners[c]);
        glEnd();
    }
}

void TrianglesOneByOne(const std::vector<ColouredCorner>& corners, size_t k)
{
    glBegin(GL_TRIANGLES);
    for (size_t first = 0; first < corners.size(); first += k) {
        for (size_t t = 0; t < PolygonTriangleCount(k); ++t)
            for (uint32_t corner : PolygonTriangle(k, t))
                SendCorner(corners[first + corner]);
    }
    glEnd();
}

void DrawIndexed(const std::vector<ColouredCorner>& corners, GLenum mode, const std::vector<int32_t>& indices)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(ColouredCorner), corners[0].position);
    glColorPointer(3, GL_FLOAT, sizeof(ColouredCorner), corners[0].colour);
    glDrawElements(mode, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

// The polygons as the old batched draw sent them: quads in one glDrawElements, larger
// polygons one by one.
void PolygonsIndexed(const std::vector<ColouredCorner>& corners, size_t k)
{
    if (k != 4)
        return PolygonsOneByOne(corners, k);
    std::vector<int32_t> indices(corners.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = int32_t(i);
    DrawIndexed(corners, GL_QUADS, indices);
}

// The new batched draw: the model's triangle list in one glDrawElements. The mesh has no
// positions, so the list fans every polygon as the driver did, those that are not convex too.
void TriangleListIndexed(const std::vector<ColouredCorner>& corners, size_t k)
{
    MeshModel mesh;
    mesh.commands.assign(corners.size() / k, int32_t(k));
    for (size_t i = 0; i < corners.size(); ++i)
        mesh.positionIndices.push_back(int32_t(i));
    DrawIndexed(corners, GL_TRIANGLES, BuildTriangleList(mesh).indices);
}

void QuadsCutAlong02(const std::vector<ColouredCorner>& quads)
{
    glBegin(GL_TRIANGLES);
    for (size_t first = 0; first < quads.size(); first += 4)
        for (size_t corner : {0, 1, 2, 0, 2, 3})
            SendCorner(quads[first + corner]);
    glEnd();
}

void InList(const std::function<void()>& draw)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
    glCallList(list);
    glDeleteLists(list, 1);
}

// How the driver cut GL_QUADS and GL_POLYGON, which the triangles must repeat to the pixel:
// for each way the corners reached it, the old drawing against the new.
TEST_F(ModelView, TrianglesDrawWhatTheDriverDrewForQuadsAndPolygons)
{
    using Corners = std::vector<ColouredCorner>;
    struct Case {
        const char* name;
        std::function<void(const Corners&, size_t)> old, triangles;
    };
    // Only quads are compiled into a list: the old draw never put a larger polygon in one,
    // and Mesa leaks a little memory for each GL_POLYGON a list holds (the leak check of the
    // sanitizer build reports it).
    const Case cases[] = {
        {"corners one by one", PolygonsOneByOne, TrianglesOneByOne},
        {"index list", PolygonsIndexed, TriangleListIndexed},
        {"display list", [](const Corners& c, size_t k) { InList([&] { PolygonsOneByOne(c, k); }); },
         [](const Corners& c, size_t k) { InList([&] { TrianglesOneByOne(c, k); }); }},
    };
    for (size_t k : {4, 5, 6, 9}) {
        const Corners corners = BentPolygons(k);
        for (const Case& c : cases) {
            if (k > 4 && &c == &cases[2])
                continue;
            const auto old = OwnFrame(m_view, [&] { c.old(corners, k); });
            const auto triangles = OwnFrame(m_view, [&] { c.triangles(corners, k); });
            EXPECT_GT(DifferingPixels(old, OwnFrame(m_view, [] {})), 20000) << c.name << ", " << k << " corners drawn";
            EXPECT_EQ(DifferingPixels(old, triangles), 0) << c.name << ", " << k << " corners";
        }
    }
    // The comparison tells the diagonals apart: the quads cut along 0-2 draw other pixels.
    const Corners quads = BentPolygons(4);
    const auto indexed = OwnFrame(m_view, [&] { PolygonsIndexed(quads, 4); });
    const auto otherCut = OwnFrame(m_view, [&] { QuadsCutAlong02(quads); });
    EXPECT_GT(DifferingPixels(indexed, otherCut), 1000);
}

// The cube's list as it was compiled before: one GL_QUADS.
GLuint CubeOfQuadsList()
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    for (const CubeFace& face : CubeFaces()) {
        glNormal3d(face.normal.x, face.normal.y, face.normal.z);
        for (const Vec3d& c : face.corners) {
            const TexCoord tc = PlanarTexCoord(c);
            glTexCoord2d(tc.s, tc.t);
            glVertex3d(c.x, c.y, c.z);
        }
    }
    glEnd();
    glEndList();
    return list;
}

// A model's polygons as the old draw sent them, one glBegin each (GL_QUADS, GL_POLYGON),
// compiled into a list: a list cuts quads as the old batched glDrawElements did. Normals
// only; no texture coordinates.
GLuint OldModelList(const MeshModel& mesh)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind != CommandKind::Polygon)
            continue;
        const size_t k = entry.corners;
        glBegin(k == 3 ? GL_TRIANGLES : k == 4 ? GL_QUADS : GL_POLYGON);
        for (size_t c = entry.first; c < entry.first + k; ++c) {
            if (!mesh.normals.empty())
                glNormal3fv(&mesh.normals[3 * size_t(mesh.NormalIndex(c))]);
            glVertex3fv(&mesh.positions[3 * size_t(mesh.positionIndices[c])]);
        }
        glEnd();
    }
    glEndList();
    return list;
}

// The cube and models of quads and larger polygons, sent as triangles, draw the picture
// their GL_QUADS and GL_POLYGON drew, pixel for pixel.
TEST_F(ModelView, TrianglesDrawTheCubeAndQuadModelsAsQuadsDid)
{
    SKIP_WITHOUT_SHARED_MODELS();
    m_view->MakeCurrent();
    const GLuint cubeOfQuads = CubeOfQuadsList();
    m_view->SetObjectKind(1);
    SetSlot0(WriteImage("cube.png", 5, 4, false));
    PovObjectMesh_cls& model = m_view->Model();
    struct Case {
        const char* name;
        std::function<void()> load;  // none for the cube
        Vec3d eye, target;
        bool texture;
        bool withoutBufferObjects;
    };
    const wxString suzanne = LUMORA_MODELS_DIR "/common-3d-test-models/suzanne.obj";
    const Case cases[] = {
        {"cube, front", nullptr, {0, 0, 5}, {0, 0, 0}, false, false},
        {"cube, three faces, textured", nullptr, {3, 2.5, 4}, {0, 0, 0}, true, false},
        {"cube, from below behind", nullptr, {-2, -3, -4}, {0, 0, 0}, true, false},
        {"suzanne", [&] { m_view->LoadModel(suzanne); }, {-1.2, 2.2, 8}, {-2.5, 1.25, 4.1}, false, false},
        {"suzanne without buffer objects",
         [&] { m_view->LoadModel(suzanne); },
         {-1.2, 2.2, 8},
         {-2.5, 1.25, 4.1},
         false,
         true},
        {"bent quads and a pentagon", [&] { LoadBentQuadModel(model); }, {0.5, 0.8, 4}, {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        if (c.withoutBufferObjects && kUnderSanitizer)
            continue;  // the sanitizers stop the process on the allocation instead of failing it
        m_view->SetTextureOn(c.texture);
        LookAt(c.eye, c.target);
        GLuint reference = cubeOfQuads;
        if (c.load) {
            c.load();
            ASSERT_TRUE(model.HasModel()) << c.name;
            reference = OldModelList(model.m_mesh);
        }
        if (c.withoutBufferObjects) {
            model.GeometryChanged();
            g_realBufferData = g_gl.glBufferDataARB;
            g_gl.glBufferDataARB = BufferDataBeyondMemory;
        }
        const PixelFrame triangles(m_view);
        if (c.withoutBufferObjects)
            g_gl.glBufferDataARB = g_realBufferData;

        // The reference in the cube's place, drawn by the same frame.
        const wxString file = model.m_fileName;
        model.m_fileName.clear();
        std::swap(g_shapes.cubeList, reference);
        const PixelFrame old(m_view);
        std::swap(g_shapes.cubeList, reference);
        model.m_fileName = file;

        const FrameDifference d = Compare(old, triangles);
        EXPECT_GT(d.drawn, 3000) << c.name << ": the object is in view";
        EXPECT_EQ(d.differing, 0) << c.name;
        if (c.load)
            glDeleteLists(reference, 1);
    }
    model.Clear();
    glDeleteLists(cubeOfQuads, 1);
}

// With the default program, whose geometry stage takes triangles, every shape and model
// draws whole: it covers the pixels it covers without a shader.
TEST_F(ModelView, DefaultProgramDrawsEveryShapeAndModelWhole)
{
    SKIP_WITHOUT_SHARED_MODELS();
    BuildDefaultProgram();
    ASSERT_EQ(m_frame->errorWindow->GetValue(), "Error would be shown here.");
    PovObjectMesh_cls& model = m_view->Model();
    struct Case {
        const char* name;
        int kind;
        wxString file;  // empty for a built-in shape; "bent" for the bent model
        Vec3d eye, target;
    };
    const Case cases[] = {
        {"sphere", 0, "", {0, 0, 5}, {0, 0, 0}},
        {"cube", 1, "", {3, 2.5, 4}, {0, 0, 0}},
        {"plane", 2, "", {0, 0, 5}, {0, 0, 0}},
        {"suzanne", 1, LUMORA_MODELS_DIR "/common-3d-test-models/suzanne.obj", {-1.2, 2.2, 8}, {-2.5, 1.25, 4.1}},
        {"teapot", 1, LUMORA_MODELS_DIR "/rapidobj/teapot/teapot.obj", {25, 20, 40}, {1, 0, 8}},
        {"spider: separate indices", 1, LUMORA_MODELS_DIR "/assimp-testmodels/OBJ/spider.obj", {0, 0, 140}, {0, 0, 0}},
        {"bent quads and a pentagon", 1, "bent", {0.5, 0.8, 4}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        m_view->SetObjectKind(c.kind);
        if (c.file == "bent")
            LoadBentQuadModel(model);
        else if (!c.file.empty())
            m_view->LoadModel(c.file);
        LookAt(c.eye, c.target);
        m_view->SetUseShader(false);
        const PixelFrame fixed(m_view);
        m_view->SetUseShader(true);
        const PixelFrame shaded(m_view);
        int drawn = 0, coveredByOneOnly = 0;
        for (int y = 0; y < fixed.height(); ++y)
            for (int x = 0; x < fixed.width(); ++x) {
                const bool inFixed = fixed.At(x, y) != kBackground, inShaded = shaded.At(x, y) != kBackground;
                drawn += inFixed;
                coveredByOneOnly += inFixed != inShaded;
            }
        // The program's own transform rounds an edge pixel the other way now and then.
        EXPECT_GT(drawn, 3000) << c.name << ": the object is in view";
        EXPECT_LE(coveredByOneOnly, drawn / 1000) << c.name;
    }
    m_view->SetUseShader(false);
    model.Clear();
}

// ---- Points and lines ----

// Files of points and lines, each standing in the default camera's view at the places a probe
// names, in the colour it names: a PLY point cloud (no material: the diffuse colour the
// polygons are lit in), an OBJ of polylines and points in its library's materials, and glTF
// points and a line loop in theirs.
class PointsAndLines : public ModelView {
protected:
    struct Probe {
        double x, y;
        Rgb colour;
    };
    struct Model {
        const char* name;
        wxString path;
        std::vector<Probe> probes;
        int points;
        double lineLength;  // in the scene's units
        // Pixels that may be drawn: four a point, and a pixel a pixel of line length.
        int MostDrawn(const PixelFrame& frame) const
        {
            return 4 * points + int(1.1 * lineLength * frame.SceneScale()) + 8;
        }
    };

    Rgb Diffuse() const
    {
        const wxColour c = m_frame->editorPanel->colourPickers[1]->GetColour();
        return {c.Red(), c.Green(), c.Blue()};
    }
    // Loads the model and looks at it with the default camera, whose pixels PixelFrame knows.
    void Show(const wxString& path)
    {
        ASSERT_EQ(m_view->LoadModel(path), ModelProblem::None) << path;
        m_view->SetView(ViewState{});
    }
    std::vector<Model> Models()
    {
        const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0};
        m_folder.Write("lines.mtl", "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\n");
        GltfWriter gltf;
        gltf.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 1, 1}}}}},
                                 {{"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 0, 1}}}}}};
        gltf.Primitive(
            {{"attributes", {{"POSITION", gltf.Positions({-1, -1, 0, 1, 1, 0})}}}, {"mode", 0}, {"material", 0}});
        gltf.Primitive({{"attributes", {{"POSITION", gltf.Positions({-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0, 0.5f, 0})}}},
                        {"mode", 2},
                        {"material", 1}});
        return {
            {"a PLY point cloud",
             WriteBytes("cloud.ply",
                        "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
                        "property float z\nend_header\n-1 -1 0\n1 1 0\n0.5 -0.5 0\n-0.5 0.6 0\n"),
             {{-1, -1, Diffuse()}, {1, 1, Diffuse()}, {0.5, -0.5, Diffuse()}, {-0.5, 0.6, Diffuse()}},
             4,
             0},
            {"OBJ polylines and points in their materials",
             WriteBytes("lines.obj",
                        "mtllib lines.mtl\nv -1 -0.5 0\nv 1 -0.5 0\nv 1 0.5 0\nv -1 0.5 0\nv 0 1 0\n"
                        "usemtl red\nl 1 2\nusemtl green\nl 3 4 5\np 5\nusemtl red\np 1 2\n"),
             {{-0.5, -0.5, red}, {0.5, -0.5, red}, {0, 0.5, green}, {-0.5, 0.75, green}, {0, 1, green}, {1, -0.5, red}},
             3,
             2 + 2 + 1.118},
            {"glTF points and a line loop",
             WriteBytes("points.glb", gltf.Glb()),
             {{-1, -1, blue}, {1, 1, blue}, {0, -0.5, yellow}, {0.25, 0, yellow}, {-0.25, 0, yellow}},
             2,
             1 + 2 * 1.118},
        };
    }
};

TEST_F(PointsAndLines, ShowInTheirColoursWhereTheyStandAndNothingElse)
{
    m_view->SetUseShader(false);
    for (const Model& m : Models()) {
        Show(m.path);
        const PixelFrame frame(m_view);
        for (const Probe& probe : m.probes)
            EXPECT_TRUE(frame.ShowsNear(probe.x, probe.y, probe.colour))
                << m.name << ": " << probe.colour << " at " << probe.x << ", " << probe.y;
        EXPECT_GT(frame.Drawn(), 0) << m.name;
        EXPECT_LE(frame.Drawn(), m.MostDrawn(frame)) << m.name << ": nothing else is drawn";
        EXPECT_EQ(frame.AtScene(0.2, 0.25), kBackground) << m.name;
    }
}

// The default program's geometry stage takes triangles: points and lines go through the fixed
// pipeline beside it, without an error, and the build report says so once.
TEST_F(PointsAndLines, AGeometryStageLeavesThemToTheFixedPipelineAndTheReportSaysSoOnce)
{
    BuildDefaultProgram();
    ASSERT_TRUE(m_view->Shader().HasGeometryStage());
    m_view->SetUseShader(true);
    const auto count = [this] {
        PumpPending();
        const wxString text = m_frame->errorWindow->GetValue();
        int found = 0;
        for (const wxString& line : wxSplit(text, '\n'))
            found += line == kPointsAndLinesWithoutProgram;
        return found;
    };
    for (const Model& m : Models()) {
        Show(m.path);
        while (glGetError() != GL_NO_ERROR) {
        }
        const PixelFrame frame(m_view);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << m.name << ": no point or line reached the geometry stage";
        for (const Probe& probe : m.probes)
            EXPECT_TRUE(frame.ShowsNear(probe.x, probe.y, probe.colour))
                << m.name << ": " << probe.colour << " at " << probe.x << ", " << probe.y;
        EXPECT_EQ(count(), 1) << m.name;
        EXPECT_TRUE(m_frame->errorWindow->GetValue().StartsWith(kBuildSucceeded)) << m.name;
    }
    PixelFrame again(m_view);
    EXPECT_EQ(count(), 1) << "once a build, however many frames";
    m_view->RebuildProgram();
    PumpPending();
    PixelFrame afterRebuild(m_view);
    EXPECT_EQ(count(), 1) << "a new build's report says it again, once";

    ASSERT_EQ(m_view->LoadModel(WriteBytes("square.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n")),
              ModelProblem::None);
    m_view->RebuildProgram();
    PumpPending();
    PixelFrame polygons(m_view);
    EXPECT_EQ(count(), 0) << "a model of polygons alone is drawn through the program";
    m_view->SetUseShader(false);
}

// A program of vertex and fragment stages takes points and lines as it takes triangles: what
// its fragment stage writes is what shows, and the material colour reaches it as gl_Color.
TEST_F(PointsAndLines, AProgramWithoutAGeometryStageDrawsThem)
{
    const struct {
        const char* fragment;
        bool materialColour;  // else magenta
    } programs[] = {
        {"void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n", false},
        {"void main() { gl_FragColor = gl_Color; }\n", true},
    };
    const Rgb magenta{255, 0, 255};
    m_view->SetUseShader(true);
    for (const auto& program : programs) {
        m_frame->stageSources[0] = "void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";
        m_frame->stageSources[1] = "";
        m_frame->stageSources[2] = program.fragment;
        m_view->RebuildProgram();
        PumpPending();
        ASSERT_TRUE(m_view->Shader().Linked()) << m_frame->errorWindow->GetValue();
        ASSERT_FALSE(m_view->Shader().HasGeometryStage());
        for (const Model& m : Models()) {
            Show(m.path);
            const PixelFrame frame(m_view);
            for (const Probe& probe : m.probes)
                EXPECT_TRUE(frame.ShowsNear(probe.x, probe.y, program.materialColour ? probe.colour : magenta))
                    << m.name << ", " << program.fragment << ": at " << probe.x << ", " << probe.y;
            EXPECT_LE(frame.Drawn(), m.MostDrawn(frame)) << m.name;
        }
        PumpPending();
        EXPECT_FALSE(m_frame->errorWindow->GetValue().Contains(kPointsAndLinesWithoutProgram));
    }
    m_view->SetUseShader(false);
}

}  // namespace
