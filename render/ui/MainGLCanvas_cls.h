#pragma once
// The OpenGL view: owns the context, the shader program and the camera, and draws one frame
// per paint. Commands change its fields and refresh it; only while the program's picture moves
// (FrameUniforms.h) and time plays does a timer at the display's rate ask for frames.

#include <cstdint>
#include <functional>

#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "app/ui/WidgetCommon_cls.h"
#include "model/gl/PovObjectMesh_cls.h"
#include "model/gl/TextureImage.h"
#include "render/core/FrameUniforms.h"
#include "render/core/Framing.h"
#include "render/core/ViewControl.h"
#include "render/gl/FrameRenderer.h"
#include "render/gl/PassRenderer.h"
#include "render/gl/ShaderProgram.h"

class FrameMain_cls;

// What the view tells the window that shows it, beside reading the main window's texts,
// texture paths, colours and parameters. Each may be left empty.
struct ViewListener {
    // Now and then while a model is read beside the window (done of whole, elapsedMs into the
    // read); false cancels the read.
    std::function<bool(uint64_t done, uint64_t whole, long elapsedMs)> modelReadProgress;
    std::function<void()> modelReadEnded;
    // The animation's frame time and rate, twice a second while it runs; empty once it stops.
    std::function<void(const wxString& text)> frameRate;
};

class MainGLCanvas_cls : public wxGLCanvas, public WidgetCommon_cls {
public:
    MainGLCanvas_cls(wxWindow* parent, FrameMain_cls* frame, const int* attributes);
    ~MainGLCanvas_cls() override;
    void SetListener(ViewListener listener) { m_listener = std::move(listener); }

    // Takes the main window's stageSources as the program's texts and builds them. Before the
    // first paint the build is left to that paint, which has a context to build in.
    void RebuildProgram(ShaderProgram::BuildKind kind = ShaderProgram::BuildKind::Manual);
    // The script's passes and their inputs, image paths relative to folder; the buffers' texts
    // come with the next RebuildProgram, from the main window's passSources. What cannot be
    // read is named in the result, for the error window.
    std::vector<wxString> SetPasses(const PassProject& project, const wxString& folder);
    // Keys pressed and let go while the view has the focus, as the shaders read them.
    KeyboardState& Keyboard() { return m_passes.Keyboard(); }
    // For tests: the latest frame of a buffer pass, RGBA floats from the bottom row.
    std::vector<float> ReadBuffer(int index);

    // Loads both texture slots from the main window's texturePaths. Before the first paint
    // the loading is left to that paint.
    void ReloadTextures();
    // Reads a model file into the model object (with the context current), frames what is now
    // drawn and repaints. A file that gives nothing to draw leaves the model and the camera
    // as they were; the result says why. The model already shown is not read again, and its
    // camera (and a spin) stay.
    ModelProblem LoadModel(const wxString& path);

    void SetUseShader(bool on);
    void SetTextureOn(bool on);
    // Draws the built-in shape of that kind. Coming from a loaded model, the model is dropped
    // and the camera goes back to the shapes' start view and planes, ending a spin; from
    // another shape, the camera and a spin stay.
    void SetObjectKind(int kind);
    void SetCullMode(int mode);
    // Smooth or facet normals for a model whose file gives none for its vertices; repaints.
    void SetSmoothNormals(bool smooth);
    // Which of the model's axes points up; each open sets its format's. Frames the model
    // again, as Reset view does. A built-in object ignores it.
    void SetUpAxis(UpAxis up);
    UpAxis ModelUpAxis() const { return m_upAxis; }

    // One frame of the current state into the back buffer, without swapping; the paint
    // handler and tests that read pixels back use it. Precondition: the context is current
    // and InitGL ran.
    void DrawFrame();
    // The current state drawn once more and read back at the view's size, top row first; an
    // empty image before the first paint or without a context.
    wxImage CaptureFrame();
    // Makes the context current on this canvas; false while the canvas cannot take one.
    bool MakeCurrent();

    // Time plays (the default) or stands; Restart takes it and the frame count back to 0.
    void SetPlaying(bool playing);
    bool Playing() const { return m_clock.Playing(); }
    void RestartTime();
    const AnimationClock& Clock() const { return m_clock; }
    // Drawing frame after frame: time plays and the program in use moves with it.
    bool Animating() const;

    // The main window's idle handler calls this on every idle turn: while spinning, the
    // stored Ctrl+Left move is applied again and the view repaints.
    void SpinStep();
    bool IsSpinning() const { return m_control.m_spinning; }

    bool IsGLReady() const { return m_glReady; }
    // Frames swapped to the screen so far: benchmarks wait on it for the next frame.
    unsigned long FramesShown() const { return m_framesShown; }
    bool UseShader() const { return m_useShader; }
    bool TextureOn() const { return m_textureOn; }
    int ObjectKind() const { return m_objectKind; }
    int CullMode() const { return m_cullMode; }
    ShaderProgram& Shader() { return m_shader; }
    PovObjectMesh_cls& Model() { return m_model; }
    const TextureImage& Texture(int slot) const { return m_textures[slot]; }
    const ViewControl& Control() const { return m_control; }
    // Puts the camera where the current object starts (framed again for the view's present
    // shape) and ends any spin. The Home key calls it while the view has the focus.
    void ResetView();
    // The start of the current object and the depth range every frame uses.
    const StartView& Start() const { return m_start; }
    // Any camera; the depth range stays the current object's.
    void SetView(const ViewState& view);

private:
    void ReportBuild(const ShaderProgram::Outcome& outcome);
    void BuildPasses(ShaderProgram::BuildKind kind);
    void OnReleaseTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void InitGL();
    void OnAnimationTimer(wxTimerEvent& event);
    // Starts or stops the frame timer as Animating() says.
    void UpdateAnimation();
    void NoteFrameRate();
    FrameInputs CurrentFrameInputs() const;

    FrameMain_cls* m_frame;
    ViewListener m_listener;
    wxGLContext* m_context = nullptr;
    bool m_glReady = false;
    unsigned long m_framesShown = 0;
    ViewControl m_control;  // camera, pivot, last frame size, mouse records, spin
    StartView m_start = BuiltInStart();
    // In the file's coordinates, before the up axis turns them; empty while a built-in object
    // (or a model with no positions) shows.
    Bounds m_modelBounds;
    UpAxis m_upAxis = UpAxis::Y;
    ShaderProgram m_shader;
    TextureImage m_textures[2] = {TextureImage(GL_REPEAT), TextureImage(GL_CLAMP_TO_EDGE)};
    PovObjectMesh_cls m_model;
    bool m_textureOn = false;
    bool m_useShader = false;
    int m_objectKind = 0;
    int m_cullMode = 0;
    AnimationClock m_clock;
    PointerState m_pointer;
    wxTimer m_animationTimer;
    wxTimer m_releaseTimer;  // gives a dropped model's memory back to the system
    FrameRenderer m_renderer;
    // The channels' inputs and the keyboard (buffer passes come with projects); runs a step
    // once per frame of the clock, so a repaint while paused draws the Image pass alone.
    PassRenderer m_passes;
    int m_steppedFrame = -1;
    PassProject m_passProject;
    wxString m_passFolder;
    // Frames drawn since the frame rate was last shown, and when that was (seconds).
    int m_rateFrames = 0;
    double m_rateSince = 0;

    wxDECLARE_EVENT_TABLE();
};
