/*
 * Matches a linked program's active uniforms against a fixed table of time, date, size and pointer
 * names, then computes each matched value per frame. MatchFrameUniforms runs on the uniform list
 * and yields bindings and warnings. ValueOf reads FrameInputs that callers fill from
 * AnimationClock, PointerState and DateOf. PointerState and AnimationClock carry state across
 * events and frames.
 */
#include "render/core/FrameUniforms.h"

#include <GL/glext.h>

#include <algorithm>
#include <initializer_list>

namespace {

const char* TypeName(GLenum type)
{
    switch (type) {
    case GL_FLOAT: return "float";
    case GL_FLOAT_VEC2: return "vec2";
    case GL_FLOAT_VEC3: return "vec3";
    case GL_FLOAT_VEC4: return "vec4";
    case GL_INT: return "int";
    case GL_INT_VEC2: return "ivec2";
    case GL_INT_VEC3: return "ivec3";
    case GL_INT_VEC4: return "ivec4";
    case GL_UNSIGNED_INT: return "uint";
    case GL_BOOL: return "bool";
    case GL_DOUBLE: return "double";
    default: return "another type";
    }
}

// "a float" / "an int"
std::string WithArticle(const char* name)
{
    // The article depends on the first letter alone, so "int" gets "an" and "float" gets "a".
    const bool vowel = std::string("aeiou").find(name[0]) != std::string::npos;
    return std::string(vowel ? "an " : "a ") + name;
}

}  // namespace

const std::vector<FrameUniformName>& FrameUniformNames()
{
    using Q = FrameQuantity;
    static const std::vector<FrameUniformName> names = {
        {"u_time", GL_FLOAT, Q::Time},
        {"u_delta", GL_FLOAT, Q::Delta},
        {"u_frame", GL_INT, Q::Frame},
        {"u_date", GL_FLOAT_VEC4, Q::Date},
        {"u_resolution", GL_FLOAT_VEC2, Q::Resolution},
        {"u_mouse", GL_FLOAT_VEC2, Q::Mouse},
        {"iTime", GL_FLOAT, Q::Time},
        {"iTimeDelta", GL_FLOAT, Q::Delta},
        {"iFrame", GL_INT, Q::Frame},
        {"iDate", GL_FLOAT_VEC4, Q::Date},
        {"iResolution", GL_FLOAT_VEC3, Q::GalleryResolution},
        {"iMouse", GL_FLOAT_VEC4, Q::GalleryMouse},
        {"time", GL_FLOAT, Q::Time},
        {"resolution", GL_FLOAT_VEC2, Q::Resolution},
        {"mouse", GL_FLOAT_VEC2, Q::UnitMouse},
    };
    return names;
}

bool QuantityMoves(FrameQuantity quantity)
{
    return quantity != FrameQuantity::Resolution && quantity != FrameQuantity::GalleryResolution;
}

FrameUniformMatch MatchFrameUniforms(const std::vector<ActiveUniform>& active)
{
    FrameUniformMatch match;
    const auto& names = FrameUniformNames();
    for (const ActiveUniform& uniform : active) {
        // Names are compared exactly against the first table entry with that name; a negative
        // location is then skipped, having nothing to set.
        const auto known =
            std::find_if(names.begin(), names.end(), [&](const FrameUniformName& n) { return uniform.name == n.name; });
        if (known == names.end() || uniform.location < 0)
            continue;
        // A type mismatch gives a warning instead of a binding, so a value of the wrong size is
        // never set.
        if (uniform.type != known->type) {
            match.warnings.push_back("Warning: uniform " + uniform.name + " is declared as " + TypeName(uniform.type) +
                                     "; Lumora sets it only as " + WithArticle(TypeName(known->type)) + ".");
            continue;
        }
        match.bindings.push_back({known->quantity, known->type, uniform.location});
        match.moves = match.moves || QuantityMoves(known->quantity);
        const FrameQuantity q = known->quantity;
        match.followsPointer = match.followsPointer || q == FrameQuantity::Mouse || q == FrameQuantity::GalleryMouse ||
                               q == FrameQuantity::UnitMouse;
    }
    return match;
}

void PointerState::Move(int windowX, int windowY, int height, bool leftIsDown, bool leftPressed)
{
    // The +0.5 moves the position to the pixel's centre, and height - windowY puts the origin at
    // the bottom left: windowY 0 in a 480-pixel view gives y 479.5.
    x = static_cast<float>(windowX) + 0.5f;
    y = static_cast<float>(height - windowY) - 0.5f;
    leftDown = leftIsDown;
    if (leftPressed) {
        clickX = x;
        clickY = y;
    }
    // The drag point follows only while the button is down or was just pressed, so after a release
    // it holds the last position where the button was down.
    if (leftIsDown || leftPressed) {
        dragX = x;
        dragY = y;
    }
}

FrameUniformValue ValueOf(FrameQuantity quantity, const FrameInputs& in)
{
    FrameUniformValue value;
    // This fills the first values of f and sets count to how many; an int quantity leaves count at
    // 0 and uses i.
    const auto set = [&value](std::initializer_list<float> floats) {
        std::copy(floats.begin(), floats.end(), value.f);
        value.count = static_cast<int>(floats.size());
    };
    const PointerState& p = in.pointer;
    switch (quantity) {
    case FrameQuantity::Time: set({static_cast<float>(in.time)}); break;
    case FrameQuantity::Delta: set({static_cast<float>(in.delta)}); break;
    case FrameQuantity::Frame: value.i = in.frame; break;
    case FrameQuantity::Date: set({in.date[0], in.date[1], in.date[2], in.date[3]}); break;
    case FrameQuantity::Resolution: set({float(in.width), float(in.height)}); break;
    case FrameQuantity::GalleryResolution: set({float(in.width), float(in.height), 1.0f}); break;
    case FrameQuantity::Mouse: set({p.x, p.y}); break;
    case FrameQuantity::GalleryMouse: {
        // z and w turn negative while the button is up: a press at (100.5, 50.5) gives (100.5,
        // 50.5) while held and (-100.5, -50.5) after release.
        const float sign = p.leftDown ? 1.0f : -1.0f;
        set({p.dragX, p.dragY, sign * p.clickX, sign * p.clickY});
        break;
    }
    case FrameQuantity::UnitMouse:
        set({in.width > 0 ? p.x / in.width : 0.0f, in.height > 0 ? p.y / in.height : 0.0f});
        break;
    }
    return value;
}

void DateOf(int year, int monthFromZero, int day, int hour, int minute, double second, float date[4])
{
    date[0] = static_cast<float>(year);
    date[1] = static_cast<float>(monthFromZero);
    date[2] = static_cast<float>(day);
    // 13:05:30.25 gives 13*3600 + 5*60 + 30.25 = 47130.25 seconds.
    date[3] = static_cast<float>(hour * 3600 + minute * 60 + second);
}

void AnimationClock::SetPlaying(bool playing, double now)
{
    if (playing == m_playing)
        return;
    // Resuming starts a new run at now from the current time; pausing only clears the flag, and
    // Tick then holds the time still.
    if (playing) {
        m_runningSince = now;
        m_timeThen = m_time;
    }
    m_playing = playing;
}

void AnimationClock::Restart(double now)
{
    m_time = m_timeThen = m_delta = 0;
    m_runningSince = now;
    m_frame = m_nextFrame = 0;
    m_started = true;
}

void AnimationClock::Tick(double now)
{
    if (!m_started) {  // the first frame ever: time starts here
        m_started = true;
        m_runningSince = now;
    }
    if (!m_playing) {
        m_delta = 0;
        return;
    }
    // The time is the value at resume plus the elapsed time, clamped at 0 so it never rewinds:
    // paused at 3.0, resumed at now 10, a tick at 10.5 gives 3.5.
    const double time = m_timeThen + std::max(0.0, now - m_runningSince);
    // The first frame after a start or restart has delta 0.
    m_delta = m_nextFrame == 0 ? 0 : time - m_time;
    m_time = time;
    // Paused ticks return earlier, so only frames drawn while playing are numbered.
    m_frame = m_nextFrame++;
}
