#pragma once
// The uniforms that make a picture move, in the three conventions shaders shared on the web
// are written against, and the clock behind them. No GL calls and no window here: the view
// hands in what the program declares and what the frame knows, and sets what comes out.
//
//   convention     time        delta        frame     date    resolution        mouse
//   u_ names       u_time      u_delta      u_frame   u_date  u_resolution      u_mouse
//                  float       float        int       vec4    vec2              vec2
//   gallery        iTime       iTimeDelta   iFrame    iDate   iResolution       iMouse
//                  float       float        int       vec4    vec3 (w, h, 1)    vec4
//   plain          time                                       resolution        mouse
//                  float                                      vec2              vec2 (0..1)
//
// Times are seconds. A date is (year, month from 0, day of the month, seconds since
// midnight), as both conventions that have one count it. Positions are in the view's pixels
// from its bottom left corner, at the centre of the pixel under the pointer, so they compare
// with gl_FragCoord.xy as they are. iMouse is (x, y) of the pointer while the left button is
// down (where it was last down while it is up) and (x, y) of the last press, z and w negative
// while the button is up. u_mouse and mouse follow the pointer whether a button is down or not.

#include <GL/gl.h>

#include <string>
#include <vector>

enum class FrameQuantity { Time, Delta, Frame, Date, Resolution, GalleryResolution, Mouse, GalleryMouse, UnitMouse };

struct FrameUniformName {
    const char* name;
    GLenum type;  // GL_FLOAT, GL_FLOAT_VEC2, ..., GL_INT, as glGetActiveUniform names types
    FrameQuantity quantity;
};

// Every name above with its type.
const std::vector<FrameUniformName>& FrameUniformNames();

// Whether a program using the quantity must be drawn again while time runs or the pointer
// moves; a resolution changes only with the view's size, which repaints anyway.
bool QuantityMoves(FrameQuantity quantity);

// One uniform as the linked program reports it.
struct ActiveUniform {
    std::string name;
    GLenum type = 0;
    GLint location = -1;
};

struct FrameUniformBinding {
    FrameQuantity quantity;
    GLenum type;
    GLint location;
};

struct FrameUniformMatch {
    std::vector<FrameUniformBinding> bindings;
    // One line for each name declared with another type than its convention's, which is left
    // alone: "Warning: uniform iFrame is declared as float; Lumora sets it only as an int."
    std::vector<std::string> warnings;
    bool moves = false;           // some binding's QuantityMoves
    bool followsPointer = false;  // some binding is a mouse position
};

// The program's frame uniforms. A uniform array or a name outside the table is not one.
FrameUniformMatch MatchFrameUniforms(const std::vector<ActiveUniform>& active);

// Where the pointer is and what the left button did, in the view's pixels from its bottom left.
struct PointerState {
    float x = 0, y = 0;            // the pointer, wherever it last was over the view
    float dragX = 0, dragY = 0;    // the pointer when the left button was last down
    float clickX = 0, clickY = 0;  // the last press of the left button
    bool leftDown = false;

    // A pointer event at window pixel (x, y), counted from the top left as the window system
    // counts, in a view height pixels high.
    void Move(int windowX, int windowY, int height, bool leftIsDown, bool leftPressed);
};

struct FrameInputs {
    double time = 0;
    double delta = 0;
    int frame = 0;
    float date[4] = {0, 0, 0, 0};
    int width = 0, height = 0;
    PointerState pointer;
};

// A uniform's value: the first `count` floats, or the int for an int uniform.
struct FrameUniformValue {
    float f[4] = {0, 0, 0, 0};
    int count = 0;
    int i = 0;
};

FrameUniformValue ValueOf(FrameQuantity quantity, const FrameInputs& inputs);

// (year, month from 0, day, seconds since midnight) of a broken-down local time.
void DateOf(int year, int monthFromZero, int day, int hour, int minute, double second, float date[4]);

// Time runs while playing and stands while paused; frames count the frames drawn while
// playing. A rebuilt program carries on with the same clock. Times passed in are seconds of
// any steady clock.
class AnimationClock {
public:
    bool Playing() const { return m_playing; }
    void SetPlaying(bool playing, double now);
    // Time and frame back to 0, the next frame drawn being frame 0 at time 0 (paused or not).
    void Restart(double now);
    // A frame drawn at now: its time, delta and number.
    void Tick(double now);

    double Time() const { return m_time; }
    double Delta() const { return m_delta; }
    int Frame() const { return m_frame; }

private:
    bool m_playing = true;
    bool m_started = false;     // a frame has been drawn since the clock (re)started
    double m_runningSince = 0;  // now, at the last start, restart or resume
    double m_timeThen = 0;      // the time at m_runningSince
    double m_time = 0;
    double m_delta = 0;
    int m_frame = 0;
    int m_nextFrame = 0;
};
