// Resident memory of a loaded model, in one process per run (scripts/bench-process.py runs
// it and takes medians). Two ways, chosen by the first argument:
//   lumora  the tiled bunny read into the real view's model object through LoadModel (what
//           the open-model command calls) and drawn by the view in one frame
//   bare    the same file read by the same reader into a plain MeshModel, its positions,
//           normals and indices copied into three buffer objects and drawn with one
//           glDrawElements call and the view's camera and light, in the view's context
//           (whose own frame draws only the small built-in sphere)
// Prints one JSON object.
//
// The process's peak is reset just before the load (Linux: "5" to /proc/self/clear_refs), so
// the figures are what loading and drawing add to the window that was already up:
//   load_peak  the highest resident size while the file is read, less the size before
//   peak       the highest resident size over the read and the first frame, less the size
//              before
//   resident   the resident size after that frame, less the size before
//   arrays     the bytes the model's arrays hold: positions, normals, texture coordinates,
//              the three index arrays and the command list
//   cleared    (lumora) the resident size after the model is dropped for the sphere, as the
//              object tool does, a frame is drawn and a second and a half has passed, less
//              the size before the load

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/ui/FrameMain_cls.h"
#include "bench/BenchWindow.h"
#include "model/core/ModelFile.h"
#include "render/core/GLEntryPointTable.h"
#include "render/gl/FrameRenderer.h"
#include "render/ui/MainGLCanvas_cls.h"

namespace {

// A field of /proc/self/status in kB, or -1.
long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

double KilobytesToMegabytes(long kb)
{
    return double(kb) * 1024.0 / 1e6;
}

template <typename T>
double Megabytes(const std::vector<T>& array)
{
    return double(array.size() * sizeof(T)) / 1e6;
}

// One frame of the mesh from three buffer objects, with the camera and light a frame of the
// view sets up, swapped to the screen.
void DrawBare(MainGLCanvas_cls* view, const MeshModel& mesh)
{
    view->MakeCurrent();
    const BareBuffers buffers(mesh);

    const wxSize size = view->GetClientSize();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(35.0, size.y > 0 ? double(size.x) / size.y : 1.0, 0.03, 150.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const ViewState& v = view->Control().m_view;
    glLoadMatrixd(ViewRotation(v).data());
    glTranslated(-v.eye.x, -v.eye.y, -v.eye.z);
    static const GLfloat kLight[4] = {2.0f, 1.5f, 1.0f, 0.0f}, kWhite[4] = {1, 1, 1, 1};
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, kLight);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kWhite);
    buffers.Draw();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    view->SwapBuffers();
    glFinish();
    // The buffers stay, as a loaded model's do, until the figures are taken.
}

}  // namespace

int main(int argc, char** argv)
{
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    const char* dir = std::getenv("LUMORA_BENCH_INPUTS");
    const std::string input = std::string(dir ? dir : "bench-inputs") + "/" + (argc > 2 ? argv[2] : "bunny-4x3.obj");
    FrameMain_cls* frame = StartBenchWindow(argc, argv);
    if (!frame) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    MainGLCanvas_cls* view = frame->glView;
    // Let start-up's own late work (the error window's message, the thumbnails) finish.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    PumpUntil([&] { return std::chrono::steady_clock::now() > settle; });

    if (!ResetPeak()) {
        std::fprintf(stderr, "cannot reset the peak resident size\n");
        return 1;
    }
    const long before = StatusKilobytes("VmRSS");
    MeshModel bareMesh;
    bool drawn = false;
    long loadPeak = 0;
    if (bare) {
        std::vector<MaterialRecord> materials;
        ReadModelFile(input, bareMesh, materials);
        loadPeak = StatusKilobytes("VmHWM");
        if (!bareMesh.positions.empty() && g_gl.glGenBuffersARB) {
            DrawBare(view, bareMesh);
            drawn = true;
        }
    } else {
        const unsigned long frames = view->FramesShown();
        view->LoadModel(input);
        loadPeak = StatusKilobytes("VmHWM");
        drawn = PumpUntil([&] { return view->FramesShown() > frames; });
        view->MakeCurrent();
        glFinish();
    }
    const long peak = StatusKilobytes("VmHWM");
    const long after = StatusKilobytes("VmRSS");

    const MeshModel& mesh = bare ? bareMesh : view->Model().m_mesh;
    const double positions = Megabytes(mesh.positions), normals = Megabytes(mesh.normals),
                 texCoords = Megabytes(mesh.texCoords), positionIndices = Megabytes(mesh.positionIndices),
                 normalIndices = Megabytes(mesh.normalIndices), texCoordIndices = Megabytes(mesh.texCoordIndices),
                 commands = Megabytes(mesh.commands);
    const double arrays =
        positions + normals + texCoords + positionIndices + normalIndices + texCoordIndices + commands;
    const size_t triangles = mesh.positionIndices.size() / 3;
    const bool measured = drawn && !mesh.positions.empty();
    long cleared = after;
    if (!bare) {
        const unsigned long frames = view->FramesShown();
        view->SetObjectKind(kSphereObject);
        PumpUntil([&] { return view->FramesShown() > frames; });
        // The view gives the memory back a second after that frame.
        const auto given = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        PumpUntil([&] { return std::chrono::steady_clock::now() > given; });
        cleared = StatusKilobytes("VmRSS");
    }
    std::printf(
        "{\"way\": \"%s\", \"input\": \"%s\", \"drawn\": %s, \"triangles\": %zu, \"before_mb\": %.2f, "
        "\"load_peak_mb\": %.2f, \"peak_mb\": %.2f, \"resident_mb\": %.2f, \"arrays_mb\": %.2f, "
        "\"positions_mb\": %.2f, \"normals_mb\": %.2f, \"texcoords_mb\": %.2f, \"position_indices_mb\": %.2f, "
        "\"normal_indices_mb\": %.2f, \"texcoord_indices_mb\": %.2f, \"commands_mb\": %.2f, \"cleared_mb\": %.2f}\n",
        bare ? "bare" : "lumora", input.c_str(), drawn ? "true" : "false", triangles, KilobytesToMegabytes(before),
        KilobytesToMegabytes(loadPeak - before), KilobytesToMegabytes(peak - before),
        KilobytesToMegabytes(after - before), arrays, positions, normals, texCoords, positionIndices, normalIndices,
        texCoordIndices, commands, KilobytesToMegabytes(cleared - before));
    std::fflush(stdout);
    StopBenchWindow();  // the view, and with it its model, goes here
    return measured ? 0 : 1;
}
