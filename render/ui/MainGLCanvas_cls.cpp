#include "render/ui/MainGLCanvas_cls.h"

#include <cstring>

#include <wx/datetime.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>

#include <malloc.h>

#include <chrono>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "app/ui/PostCommand.h"
#include "render/core/FirstFrameReport.h"
#include "render/core/GLEntryPointTable.h"
#include "render/core/ShaderText.h"
#include "render/gl/BuiltInShapes.h"
#include "render/ui/GLEntryPoints.h"

namespace {

// Seconds of a steady clock: what the animation clock and the frame rate count in.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A frame every refresh of the display the view is on; 60 a second when it does not say.
int FramePeriodMs(const wxWindow* window)
{
    const int display = wxDisplay::GetFromWindow(window);
    const int hertz = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetCurrentMode().refresh;
    return 1000 / (hertz >= 24 && hertz <= 500 ? hertz : 60);
}

void UpdateMouseState(MouseState& mouse, const wxMouseEvent& event)
{
    mouse.shift = event.ShiftDown();
    mouse.control = event.ControlDown();
    mouse.alt = event.AltDown();
    mouse.left = event.LeftIsDown();
    mouse.middle = event.MiddleIsDown();
    mouse.right = event.RightIsDown();
    mouse.x = event.GetX();
    mouse.y = event.GetY();
    mouse.pressed = event.ButtonDown(wxMOUSE_BTN_ANY);
    mouse.released = event.ButtonUp(wxMOUSE_BTN_ANY);
    // Only the vertical wheel dollies; a sideways scroll on a touchpad is not a zoom.
    mouse.wheel = event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL;
    mouse.wheelSteps = 0;
    if (mouse.wheel && event.GetWheelDelta() != 0)
        mouse.wheelSteps = static_cast<int>(static_cast<float>(event.GetWheelRotation()) / event.GetWheelDelta());
    const bool anyButton = mouse.left || mouse.middle || mouse.right || event.Aux1IsDown() || event.Aux2IsDown();
    mouse.dragged =
        event.GetEventType() == wxEVT_MOTION && anyButton && (mouse.x != mouse.prevX || mouse.y != mouse.prevY);
    if (mouse.alt && mouse.left) {  // Alt+Left stands in for the middle button
        mouse.alt = false;
        mouse.left = false;
        mouse.middle = true;
    }
}

}  // namespace

wxBEGIN_EVENT_TABLE(MainGLCanvas_cls, wxGLCanvas)
    EVT_PAINT(MainGLCanvas_cls::OnPaint)
    EVT_MOUSE_EVENTS(MainGLCanvas_cls::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(MainGLCanvas_cls::OnCaptureLost)
    EVT_KEY_DOWN(MainGLCanvas_cls::OnKeyDown)
    EVT_KEY_UP(MainGLCanvas_cls::OnKeyUp)
    EVT_TIMER(ID_ANIMATION_TIMER, MainGLCanvas_cls::OnAnimationTimer)
    EVT_TIMER(ID_RELEASE_TIMER, MainGLCanvas_cls::OnReleaseTimer)
wxEND_EVENT_TABLE()

MainGLCanvas_cls::MainGLCanvas_cls(wxWindow* parent, FrameMain_cls* frame, const int* attributes)
    : wxGLCanvas(parent, wxID_ANY, attributes, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, "GLCanvas"),
      m_frame(frame),
      m_shader([this](const ShaderProgram::Outcome& outcome) { ReportBuild(outcome); }, frame->stageFilePaths[0],
               frame->stageFilePaths[1], frame->stageFilePaths[2]),
      m_animationTimer(this, ID_ANIMATION_TIMER),
      m_releaseTimer(this, ID_RELEASE_TIMER)
{
    m_context = new wxGLContext(this);
}

MainGLCanvas_cls::~MainGLCanvas_cls()
{
    // Texture objects go with the context that made them; delete them while it is current.
    if (m_glReady && MakeCurrent()) {
        m_textures[0].Delete();
        m_textures[1].Delete();
        m_renderer.Release();
        m_passes.Release();
        m_model.Clear();
    }
    delete m_context;
}

bool MainGLCanvas_cls::MakeCurrent()
{
    return IsShownOnScreen() && m_context->SetCurrent(*this);
}

// Sends the whole build to the error window first, so that its text is there by the time the
// link box (whose modal loop handles the queued report) shows.
void MainGLCanvas_cls::ReportBuild(const ShaderProgram::Outcome& outcome)
{
    PostCommand(this, ID_ERROR_TEXT, outcome.text);
    if (outcome.askLinkBox) {
        wxMessageDialog dialog(this, outcome.linkBoxText, "!!", wxOK);
        dialog.ShowModal();
    }
}

void MainGLCanvas_cls::RebuildProgram(ShaderProgram::BuildKind kind)
{
    m_shader.SetSources(m_frame->stageSources[0], m_frame->stageSources[1], m_frame->stageSources[2]);
    m_shader.SetCommon(m_frame->commonSource);
    if (m_glReady && MakeCurrent())
        BuildPasses(kind);
    // A rebuilt pass starts from nothing; with time paused it would show nothing until time
    // plays again, so the next frame steps once whatever the clock says.
    m_steppedFrame = -1;
    UpdateAnimation();
    Refresh();
}

// Every pass's build goes into one report: the error window shows the failing passes in the
// order they draw (each message names its pass), and at most one box asks about a failed
// link, the first pass's, named.
void MainGLCanvas_cls::BuildPasses(ShaderProgram::BuildKind kind)
{
    if (!m_passes.Ready()) {
        m_shader.Build(kind);
        return;
    }
    std::vector<std::pair<PassKind, ShaderProgram::Outcome>> outcomes;
    const ShaderProgram::ReportFunction own = m_shader.m_report;
    PassKind building = PassKind::BufferA;
    const auto collect = [&outcomes, &building](const ShaderProgram::Outcome& outcome) {
        outcomes.emplace_back(building, outcome);
    };
    std::array<wxString, kBufferPassCount> texts;
    for (int b = 0; b < kBufferPassCount; ++b)
        texts[b] = m_passProject.Find(BufferPass(b)) ? m_frame->passSources[b] : wxString();
    // Each buffer's report comes as it is built, in order A to D.
    int next = 0;
    m_passes.Build(texts, m_frame->commonSource, kind, [&](const ShaderProgram::Outcome& outcome) {
        while (next < kBufferPassCount && StageIsAbsent(texts[next]))
            ++next;
        building = BufferPass(next++);
        collect(outcome);
    });
    building = PassKind::Image;
    m_shader.m_report = collect;
    m_shader.Build(kind);
    m_shader.m_report = own;
    if (outcomes.size() == 1) {
        own(outcomes[0].second);
        return;
    }
    ShaderProgram::Outcome whole;
    for (const auto& [pass, outcome] : outcomes) {
        if (!outcome.failed)
            continue;
        whole.failed = true;
        whole.text += (whole.text.empty() ? "" : "\n") + outcome.text;
        if (outcome.askLinkBox && !whole.askLinkBox) {
            whole.askLinkBox = true;
            whole.linkBoxText = wxString(PassName(pass)) + ": " + outcome.linkBoxText;
        }
    }
    if (!whole.failed)
        whole = outcomes.back().second;  // the Image pass's success, with its warnings
    own(whole);
}

std::vector<wxString> MainGLCanvas_cls::SetPasses(const PassProject& project, const wxString& folder)
{
    m_passProject = project;
    m_passFolder = folder;
    std::vector<wxString> notes;
    if (m_passes.Ready() && MakeCurrent())
        notes = m_passes.SetInputs(project, folder);
    Refresh();
    return notes;
}

std::vector<float> MainGLCanvas_cls::ReadBuffer(int index)
{
    if (!m_passes.Ready() || !MakeCurrent())
        return {};
    return m_passes.ReadBuffer(index);
}

void MainGLCanvas_cls::ReloadTextures()
{
    if (m_glReady && MakeCurrent()) {
        m_textures[0].Load(true, m_frame->texturePaths[0]);
        m_textures[1].Load(true, m_frame->texturePaths[1]);
    }
    Refresh();
}

ModelProblem MainGLCanvas_cls::LoadModel(const wxString& path)
{
    // Loading clears the old materials, whose textures need the context; before the first
    // paint there are none yet.
    // The model reads nothing for the path it shows: the picture, camera included, stays.
    if (m_model.HasModel() && path == m_model.m_fileName) {
        Refresh();
        return ModelProblem::None;
    }
    ModelProblem problem = ModelProblem::CannotOpen;
    if (!m_glReady || MakeCurrent()) {
        // Read beside the window, which paints the model it shows until the new one is read.
        const wxStopWatch since;
        problem = m_model.LoadModel(path, [this, &since](uint64_t done, uint64_t whole) {
            const bool goOn = !m_listener.modelReadProgress || m_listener.modelReadProgress(done, whole, since.Time());
            // Taking in the model drops the old one's textures and makes the new one's buffers,
            // in this context.
            if (m_glReady)
                MakeCurrent();
            return goOn;
        });
        if (m_listener.modelReadEnded)
            m_listener.modelReadEnded();
    }
    if (problem == ModelProblem::None) {
        // The camera of the object before says nothing about the size or place of this one.
        m_upAxis = UpAxisOf(m_model.ShownRead().kind);
        m_modelBounds = m_model.HasModel() ? BoundsOf(m_model.m_mesh.positions) : Bounds{};
        ResetView();
    } else {
        Refresh();
    }
    return problem;
}

void MainGLCanvas_cls::SetUseShader(bool on)
{
    m_useShader = on;
    UpdateAnimation();
    Refresh();
}

void MainGLCanvas_cls::SetPlaying(bool playing)
{
    m_clock.SetPlaying(playing, Now());
    UpdateAnimation();
    Refresh();
}

void MainGLCanvas_cls::RestartTime()
{
    m_clock.Restart(Now());
    if (m_passes.Ready() && MakeCurrent())
        m_passes.Clear();
    m_steppedFrame = -1;
    Refresh();
}

bool MainGLCanvas_cls::Animating() const
{
    const bool moves = (m_shader.Linked() && m_shader.FrameUniforms().moves) || m_passes.Moves();
    return m_glReady && m_useShader && moves && m_clock.Playing();
}

void MainGLCanvas_cls::UpdateAnimation()
{
    const bool animate = Animating();
    if (animate == m_animationTimer.IsRunning())
        return;
    if (animate) {
        m_rateFrames = 0;
        m_rateSince = Now();
        m_animationTimer.Start(FramePeriodMs(this));
    } else {
        m_animationTimer.Stop();
        if (m_listener.frameRate)
            m_listener.frameRate(wxEmptyString);
    }
}

void MainGLCanvas_cls::OnAnimationTimer(wxTimerEvent&)
{
    // A hidden view (another page, a minimised window) is not painted; asking would only
    // queue requests.
    if (IsShownOnScreen())
        Refresh(false);
}

// Shown twice a second: the mean time between the frames drawn since, and their rate.
void MainGLCanvas_cls::NoteFrameRate()
{
    ++m_rateFrames;
    const double now = Now(), elapsed = now - m_rateSince;
    if (elapsed < 0.5)
        return;
    if (m_listener.frameRate)
        m_listener.frameRate(
            wxString::Format(_("%.1f ms, %.0f fps"), 1000.0 * elapsed / m_rateFrames, m_rateFrames / elapsed));
    m_rateFrames = 0;
    m_rateSince = now;
}

FrameInputs MainGLCanvas_cls::CurrentFrameInputs() const
{
    FrameInputs in;
    in.time = m_clock.Time();
    in.delta = m_clock.Delta();
    in.frame = m_clock.Frame();
    const wxDateTime now = wxDateTime::UNow();
    DateOf(now.GetYear(), static_cast<int>(now.GetMonth()), now.GetDay(), now.GetHour(), now.GetMinute(),
           now.GetSecond() + now.GetMillisecond() / 1000.0, in.date);
    in.width = m_control.m_width;
    in.height = m_control.m_height;
    in.pointer = m_pointer;
    return in;
}

void MainGLCanvas_cls::SetTextureOn(bool on)
{
    m_textureOn = on;
    Refresh();
}

void MainGLCanvas_cls::SetObjectKind(int kind)
{
    m_objectKind = kind;
    // Between built-in shapes only the picture changes: they share one start, so the camera
    // and a spin carry over. A model's camera (its distance, its far plane) does not suit the
    // shapes: leaving it, or a start framed for a model since dropped, goes back to theirs.
    if (!m_model.HasModel() && m_modelBounds.Empty()) {
        Refresh();
        return;
    }
    if (MakeCurrent())
        m_model.Clear();
    m_modelBounds = Bounds{};
    m_upAxis = UpAxis::Y;
    ResetView();
}

void MainGLCanvas_cls::SetSmoothNormals(bool smooth)
{
    // Before the first paint nothing is uploaded yet: the model is prepared at that paint.
    if (!m_glReady || MakeCurrent())
        m_model.SetSmoothNormals(smooth);
    Refresh();
}

void MainGLCanvas_cls::SetCullMode(int mode)
{
    m_cullMode = mode;
    Refresh();
}

void MainGLCanvas_cls::SetUpAxis(UpAxis up)
{
    if (!m_model.HasModel() || up == m_upAxis)
        return;
    m_upAxis = up;
    ResetView();
}

void MainGLCanvas_cls::ResetView()
{
    const wxSize size = GetClientSize();
    const double aspect = size.y > 0 ? double(size.x) / size.y : 1.0;
    m_start = m_modelBounds.Empty() ? BuiltInStart() : FrameBounds(TurnedBounds(m_modelBounds, m_upAxis), aspect);
    SetView(m_start.view);
}

void MainGLCanvas_cls::SetView(const ViewState& view)
{
    m_control.m_view = view;
    m_control.m_pivot = view.target;
    m_control.m_spinning = false;
    Refresh();
}

// The heaps of the reader's threads, and those the driver frees a dropped model's buffers
// into, keep freed memory for the next allocation: after a model of hundreds of megabytes,
// tens of them would stay with the process. The driver lets go of the buffers only some time
// after the last frame that used them, so the memory is given back a second after a model
// is dropped and its view drawn without it.
void MainGLCanvas_cls::OnReleaseTimer(wxTimerEvent&)
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void MainGLCanvas_cls::OnPaint(wxPaintEvent& event)
{
    if (MakeCurrent()) {
        InitGL();
        DrawFrame();
        SwapBuffers();
        ++m_framesShown;
        NoteFrameShown();
        if (m_model.TakeReleased())
            m_releaseTimer.StartOnce(1000);
        UpdateAnimation();
        if (Animating())
            NoteFrameRate();
    }
    event.Skip();
}

void MainGLCanvas_cls::OnMouse(wxMouseEvent& event)
{
    if (!m_glReady)
        return;  // no frame yet: no size to map the pointer with
    const bool leftDown = event.LeftDown() || (event.LeftIsDown() && !event.LeftUp());
    m_pointer.Move(event.GetX(), event.GetY(), GetClientSize().y, leftDown, event.LeftDown());
    // A moving picture shows the pointer in its next frame; a still one that follows it is
    // drawn again now.
    if (m_useShader && m_shader.FrameUniforms().followsPointer && !Animating())
        Refresh(false);
    MouseState& mouse = m_control.m_mouse;
    UpdateMouseState(mouse, event);
    if (mouse.released && HasCapture())
        ReleaseMouse();

    bool changed = false;
    if (mouse.pressed) {
        SetFocus();
        if (!HasCapture()) {
            CaptureMouse();
            mouse.prevX = mouse.x;
            mouse.prevY = mouse.y;
            changed = true;
        }
    }
    if (mouse.dragged && m_control.DragStep(false))
        changed = true;
    if (mouse.wheel) {
        m_control.WheelStep();
        changed = true;
    }
    if (changed)
        Refresh();
    event.Skip();
}

void MainGLCanvas_cls::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the pointer (a dialog, the window manager); the drag simply ends.
}

void MainGLCanvas_cls::OnKeyUp(wxKeyEvent& event)
{
    m_passes.Keyboard().Release(BrowserKeyCode(event.GetKeyCode()));
    if (m_useShader && !Animating())
        Refresh(false);  // a still picture that reads the keyboard shows the key at once
    event.Skip();
}

void MainGLCanvas_cls::OnKeyDown(wxKeyEvent& event)
{
    // Recorded for the shaders that read the keyboard, the view's own keys too.
    m_passes.Keyboard().Press(BrowserKeyCode(event.GetKeyCode()));
    if (m_useShader && !Animating())
        Refresh(false);
    // Home only here, not as a menu accelerator: in the editors it keeps moving the caret.
    if (event.GetKeyCode() == WXK_HOME && event.GetModifiers() == wxMOD_NONE) {
        ResetView();
    } else if (event.GetKeyCode() == WXK_SPACE && event.GetModifiers() == wxMOD_NONE) {
        // Through the main window, which keeps its menu item and tool in step.
        wxCommandEvent playPause(wxEVT_MENU, ID_MENU_PLAY_PAUSE);
        m_frame->GetEventHandler()->ProcessEvent(playPause);
    } else {
        event.Skip();
    }
}

void MainGLCanvas_cls::SpinStep()
{
    // A replay that turned nothing has ended the spin; repainting the same picture would
    // keep the renderer busy for nothing.
    if (m_control.m_spinning && m_control.DragStep(true))
        Refresh(false);
}

void MainGLCanvas_cls::InitGL()
{
    if (m_glReady)
        return;
    m_glReady = true;
    if (!g_glEntryPointsLoaded) {
        BuildShapeLists();
        LoadGL20EntryPoints();
        LoadExtensionEntryPoints();
        LoadPassEntryPoints();
        g_glEntryPointsLoaded = true;
    }
    m_renderer.Init();
    if (PassRenderer::Supported()) {
        m_passes.Init();
        m_passes.SetInputs(m_passProject, m_passFolder);
    }
    BuildPasses(ShaderProgram::BuildKind::Manual);
    // Texture paths chosen before this first paint had no context to load into.
    m_textures[0].Load(true, m_frame->texturePaths[0]);
    m_textures[1].Load(true, m_frame->texturePaths[1]);
}

wxImage MainGLCanvas_cls::CaptureFrame()
{
    const wxSize size = GetClientSize();
    if (!m_glReady || size.x <= 0 || size.y <= 0 || !MakeCurrent())
        return wxImage();
    DrawFrame();
    glFinish();
    std::vector<unsigned char> rows(size_t(size.x) * size_t(size.y) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    wxImage image(size.x, size.y, false);
    // GL's rows run from the bottom up, an image's from the top down.
    const size_t stride = size_t(size.x) * 3;
    for (int y = 0; y < size.y; ++y)
        std::memcpy(image.GetData() + size_t(y) * stride, rows.data() + size_t(size.y - 1 - y) * stride, stride);
    return image;
}

void MainGLCanvas_cls::DrawFrame()
{
    const wxSize size = GetClientSize();
    m_control.m_width = size.x;
    m_control.m_height = size.y;
    m_clock.Tick(Now());

    const FrameDescription frame = DescribeFrame(size.x, size.y, m_control.m_view, m_start,
                                                 {m_objectKind, m_cullMode, m_useShader, m_textureOn, m_upAxis},
                                                 MaterialOf(m_frame->Materials()), CurrentFrameInputs());
    if (!m_passes.Ready()) {
        m_renderer.Draw(frame, {&m_shader, {&m_textures[0], &m_textures[1]}, &m_model});
        return;
    }
    const TextureImage* slots[2] = {&m_textures[0], &m_textures[1]};
    const bool step = m_clock.Frame() != m_steppedFrame;
    if (step) {
        m_passes.Step(frame.frameInputs, slots);
        m_steppedFrame = m_clock.Frame();
    }
    const ChannelSet channels = m_passes.ImageChannels(slots);
    m_renderer.Draw(frame, {&m_shader, {&m_textures[0], &m_textures[1]}, &m_model, &channels, m_passes.StandIn()});
    if (step)
        m_passes.Keyboard().EndFrame();
}
