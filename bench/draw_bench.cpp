// Frame time of a loaded model in the real GL view under Xvfb: the batched draw, the
// per-corner draw, and a bare reference that draws the same triangles from one vertex buffer
// with one glDrawElements call and the same fixed-function state.

#include <GL/gl.h>
#include <GL/glext.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/FrameMain_cls.h"
#include "bench/BenchWindow.h"
#include "model/Material.h"
#include "render/GLEntryPoints.h"
#include "render/MainGLCanvas_cls.h"

namespace {

FrameMain_cls* g_frame = nullptr;

std::string Input(const char* name)
{
    const char* dir = std::getenv("LUMORA_BENCH_INPUTS");
    return std::string(dir ? dir : "bench-inputs") + "/" + name;
}

// The tiled bunny in the view, filling it or, far away, covering a few pixels: with little
// to rasterise, a frame shows what sending the triangles costs.
MainGLCanvas_cls* ViewWithModel(bool far = false)
{
    MainGLCanvas_cls* view = g_frame->glView;
    if (!view->Model().HasModel())
        view->LoadModel(Input("bunny-4x3.obj"));
    const Vec3d target{0.45, 0.1, 0};
    ViewState v;
    v.eye = far ? Vec3d{20.0, 12.0, 60.0} : Vec3d{1.0, 0.6, 3.0};
    v.forward = Normalise(target - v.eye);
    v.side = Normalise(Cross(v.forward, v.up));
    v.target = target;
    view->SetView(v);
    return view;
}

void ModelFrame(benchmark::State& state, bool batched, bool far)
{
    MainGLCanvas_cls* view = ViewWithModel(far);
    if (!view->Model().HasModel())
        return state.SkipWithError("missing input; run scripts/bench");
    view->Model().SetBatchedDraw(batched);
    view->MakeCurrent();
    view->DrawFrame();  // the first frame checks the model and makes its buffers
    glFinish();
    for (auto _ : state) {
        view->DrawFrame();
        glFinish();
    }
    view->Model().SetBatchedDraw(true);
}

// The same triangles as one buffer-object draw, inside the view's own frame set-up.
void BareReference(benchmark::State& state, bool far)
{
    MainGLCanvas_cls* view = ViewWithModel(far);
    const MeshModel& mesh = view->Model().m_mesh;
    if (mesh.positions.empty() || !g_gl.glGenBuffersARB)
        return state.SkipWithError("missing input or buffer objects");
    view->MakeCurrent();
    BareBuffers buffers(mesh);
    // Draw nothing of the model through the view itself: only its frame set-up and clear.
    const wxString file = view->Model().m_fileName;
    for (auto _ : state) {
        view->Model().m_fileName.clear();
        view->SetObjectKind(3);  // draws no built-in object either
        view->DrawFrame();
        // The frame's own camera, light and material, as RenderFrame sets them.
        const ViewState& v = view->Control().m_view;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(ViewRotation(v).data());
        glTranslated(-v.eye.x, -v.eye.y, -v.eye.z);
        static const GLfloat kLight[4] = {2.0f, 1.5f, 1.0f, 0.0f}, kWhite[4] = {1, 1, 1, 1};
        static const GLfloat kAmbient[4] = {0.5f, 0.2f, 0.1f, 1}, kDiffuse[4] = {0.2f, 0.5f, 0.8f, 1};
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glLightfv(GL_LIGHT0, GL_POSITION, kLight);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, kWhite);
        glLightfv(GL_LIGHT0, GL_SPECULAR, kWhite);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
        buffers.Draw();
        glPopAttrib();
        glPopMatrix();
        glFinish();
        view->Model().m_fileName = file;
    }
    buffers.Delete();
}

}  // namespace

BENCHMARK_CAPTURE(BareReference, near, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFrame, batched, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFrame, per_corner, false, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BareReference, far, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFrame, batched_far, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFrame, per_corner_far, false, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    g_frame = StartBenchWindow(argc, argv);
    if (!g_frame) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    StopBenchWindow();
    return 0;
}
