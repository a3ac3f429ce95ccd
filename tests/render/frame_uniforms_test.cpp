// The moving-picture uniforms: which declarations Lumora feeds, the values of each convention,
// and the clock that runs while playing.

#include "render/core/FrameUniforms.h"

#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Q = FrameQuantity;

// Each name is fed with its expected GL type next to an ordinary uniform, parameter0, which must
// never be bound, so exactly one binding means only the convention's name matched; the location
// given, 7, must be carried through to the binding.
TEST(FrameUniforms, EachConventionsNameBindsWithItsOwnTypeOnly)
{
    struct Case {
        const char* name;
        GLenum type;
        Q quantity;
        bool moves;
    };
    const Case cases[] = {
        {"u_time", GL_FLOAT, Q::Time, true},
        {"u_delta", GL_FLOAT, Q::Delta, true},
        {"u_frame", GL_INT, Q::Frame, true},
        {"u_date", GL_FLOAT_VEC4, Q::Date, true},
        {"u_resolution", GL_FLOAT_VEC2, Q::Resolution, false},
        {"u_mouse", GL_FLOAT_VEC2, Q::Mouse, true},
        {"iTime", GL_FLOAT, Q::Time, true},
        {"iTimeDelta", GL_FLOAT, Q::Delta, true},
        {"iFrame", GL_INT, Q::Frame, true},
        {"iDate", GL_FLOAT_VEC4, Q::Date, true},
        {"iResolution", GL_FLOAT_VEC3, Q::GalleryResolution, false},
        {"iMouse", GL_FLOAT_VEC4, Q::GalleryMouse, true},
        {"time", GL_FLOAT, Q::Time, true},
        {"resolution", GL_FLOAT_VEC2, Q::Resolution, false},
        {"mouse", GL_FLOAT_VEC2, Q::UnitMouse, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameUniformMatch match = MatchFrameUniforms({{c.name, c.type, 7}, {"parameter0", GL_FLOAT, 3}});
        ASSERT_EQ(match.bindings.size(), 1u);
        EXPECT_EQ(match.bindings[0].quantity, c.quantity);
        EXPECT_EQ(match.bindings[0].location, 7);
        // Only the resolution quantities are marked as not moving in this table; every other name
        // makes the match ask for frames to keep coming.
        EXPECT_EQ(match.moves, c.moves);
        // The three mouse quantities are the only ones that make the match follow the pointer.
        const bool pointer = c.quantity == Q::Mouse || c.quantity == Q::GalleryMouse || c.quantity == Q::UnitMouse;
        EXPECT_EQ(match.followsPointer, pointer);
        EXPECT_TRUE(match.warnings.empty());

        // The same name with another type is left alone, and said once.
        const GLenum other = c.type == GL_INT ? GL_FLOAT : GL_INT;
        const FrameUniformMatch wrong = MatchFrameUniforms({{c.name, other, 7}});
        EXPECT_TRUE(wrong.bindings.empty());
        EXPECT_FALSE(wrong.moves);
        ASSERT_EQ(wrong.warnings.size(), 1u);
        EXPECT_NE(wrong.warnings[0].find(std::string("uniform ") + c.name + " is declared as"), std::string::npos);
    }
}

TEST(FrameUniforms, AWarningNamesBothTypes)
{
    // One warning for each mismatched name, in the order the uniforms were given, each naming the
    // declared type and the type Lumora sets.
    const FrameUniformMatch match = MatchFrameUniforms({{"iFrame", GL_FLOAT, 0}, {"u_resolution", GL_FLOAT_VEC3, 1}});
    EXPECT_EQ(match.warnings, (std::vector<std::string>{
                                  "Warning: uniform iFrame is declared as float; Lumora sets it only as an int.",
                                  "Warning: uniform u_resolution is declared as vec3; Lumora sets it only as a vec2.",
                              }));
}

TEST(FrameUniforms, OtherNamesArraysAndUnusedUniformsAreNotFrameUniforms)
{
    // None of these is a frame uniform: a sampler, a name whose case differs, an array element, a
    // name with an extra character, and a known name at location -1. So there are no bindings and,
    // since no type is at fault, no warnings.
    const FrameUniformMatch match = MatchFrameUniforms({
        {"iChannel0", GL_SAMPLER_2D, 0},
        {"Time", GL_FLOAT, 1},       // names are case sensitive
        {"u_time[0]", GL_FLOAT, 2},  // how GL names an array
        {"u_time_", GL_FLOAT, 3},
        {"iTime", GL_FLOAT, -1},  // declared but given no location
    });
    EXPECT_TRUE(match.bindings.empty());
    EXPECT_TRUE(match.warnings.empty());
    EXPECT_FALSE(match.moves);
}

TEST(FrameUniforms, PositionsAreTheCentresOfPixelsCountedFromTheBottomLeft)
{
    FrameInputs in;
    in.width = 200;
    in.height = 100;
    // Move takes a pixel counted from the top left plus the window height, and stores the pixel's
    // centre counted from the bottom: x + 0.5 and height - y - 0.5, so (0, 0) gives (0.5, 99.5)
    // and (199, 99) gives (199.5, 0.5).
    in.pointer.Move(0, 0, in.height, false, false);  // the window's top left pixel
    EXPECT_FLOAT_EQ(in.pointer.x, 0.5f);
    EXPECT_FLOAT_EQ(in.pointer.y, 99.5f);
    in.pointer.Move(199, 99, in.height, false, false);  // its bottom right one
    const FrameUniformValue mouse = ValueOf(Q::Mouse, in);
    ASSERT_EQ(mouse.count, 2);
    EXPECT_FLOAT_EQ(mouse.f[0], 199.5f);
    EXPECT_FLOAT_EQ(mouse.f[1], 0.5f);
    const FrameUniformValue unit = ValueOf(Q::UnitMouse, in);
    // UnitMouse divides by the size: 199.5 / 200 = 0.9975 and 0.5 / 100 = 0.005.
    EXPECT_FLOAT_EQ(unit.f[0], 199.5f / 200);
    EXPECT_FLOAT_EQ(unit.f[1], 0.5f / 100);

    const FrameUniformValue resolution = ValueOf(Q::Resolution, in), gallery = ValueOf(Q::GalleryResolution, in);
    EXPECT_EQ(resolution.count, 2);
    EXPECT_EQ(gallery.count, 3);
    // The gallery resolution adds a third component of 1 after width and height.
    EXPECT_EQ((std::vector<float>(gallery.f, gallery.f + 3)), (std::vector<float>{200, 100, 1}));
}

TEST(FrameUniforms, GalleryMouseKeepsTheDragAndTheClickAndSignsTheButton)
{
    FrameInputs in;
    in.width = in.height = 100;
    PointerState& p = in.pointer;
    // Reads iMouse as four floats, checking that it has four components.
    const auto gallery = [&] {
        const FrameUniformValue v = ValueOf(Q::GalleryMouse, in);
        EXPECT_EQ(v.count, 4);
        return std::vector<float>(v.f, v.f + 4);
    };
    EXPECT_EQ(gallery(), (std::vector<float>{0, 0, -0.0f, -0.0f})) << "nothing pressed yet";

    // From the cases below, Move's fourth argument says whether the button is down and the fifth
    // marks the press itself.
    p.Move(10, 89, 100, false, false);  // a move with no button: iMouse stays, u_mouse follows
    EXPECT_EQ(gallery(), (std::vector<float>{0, 0, -0.0f, -0.0f}));
    EXPECT_FLOAT_EQ(ValueOf(Q::Mouse, in).f[0], 10.5f);

    // With a height of 100, pixel (10, 89) gives 10.5 and 100 - 89 - 0.5 = 10.5; the press sets
    // both the position and the click point.
    p.Move(10, 89, 100, true, true);  // press at (10.5, 10.5)
    EXPECT_EQ(gallery(), (std::vector<float>{10.5f, 10.5f, 10.5f, 10.5f}));
    // Dragging with the button down moves xy to 30.5, 100 - 59 - 0.5 = 40.5, and keeps the click
    // point in zw.
    p.Move(30, 59, 100, true, false);  // drag to (30.5, 40.5)
    EXPECT_EQ(gallery(), (std::vector<float>{30.5f, 40.5f, 10.5f, 10.5f}));
    p.Move(30, 59, 100, false, false);  // release
    // Releasing keeps the last position and negates the click point, so its sign tells whether the
    // button is still down.
    EXPECT_EQ(gallery(), (std::vector<float>{30.5f, 40.5f, -10.5f, -10.5f}));
    p.Move(70, 9, 100, false, false);  // a move after the release changes nothing
    EXPECT_EQ(gallery(), (std::vector<float>{30.5f, 40.5f, -10.5f, -10.5f}));
}

TEST(FrameUniforms, DateCountsMonthsFromZeroAndSecondsFromMidnight)
{
    float date[4];
    // The month is passed through as given, and the fourth value is seconds since midnight: 8 *
    // 3600 + 30 * 60 + 15.25 = 30615.25, which a float holds exactly.
    DateOf(2026, 11, 16, 8, 30, 15.25, date);
    EXPECT_EQ((std::vector<float>(date, date + 4)), (std::vector<float>{2026, 11, 16, 8 * 3600 + 30 * 60 + 15.25f}));
}

TEST(AnimationClock, TimeRunsWhilePlayingAndStandsWhilePaused)
{
    // A new clock is already playing.
    AnimationClock clock;
    ASSERT_TRUE(clock.Playing());
    clock.Tick(100.0);  // the first frame starts the time
    EXPECT_DOUBLE_EQ(clock.Time(), 0.0);
    EXPECT_DOUBLE_EQ(clock.Delta(), 0.0);
    EXPECT_EQ(clock.Frame(), 0);

    // Half a second after the first tick, so both the time and the delta are 0.5, and this is
    // frame 1.
    clock.Tick(100.5);
    EXPECT_DOUBLE_EQ(clock.Time(), 0.5);
    EXPECT_DOUBLE_EQ(clock.Delta(), 0.5);
    EXPECT_EQ(clock.Frame(), 1);

    clock.SetPlaying(false, 101.0);
    // A tick while paused leaves the time and frame count where they were and gives a zero delta.
    clock.Tick(103.0);  // a paint while paused, a second and a half later
    EXPECT_DOUBLE_EQ(clock.Time(), 0.5) << "the time stands while paused";
    EXPECT_DOUBLE_EQ(clock.Delta(), 0.0);
    EXPECT_EQ(clock.Frame(), 1);

    clock.SetPlaying(true, 110.0);
    // As expected here, 0.75 is the 0.5 reached at the last playing tick plus the 0.25 since play
    // resumed at 110; neither the half second from that tick to the pause at 101 nor the pause
    // itself is added, and the delta is counted from the resume.
    clock.Tick(110.25);
    EXPECT_DOUBLE_EQ(clock.Time(), 0.75) << "playing again goes on from where it stood";
    EXPECT_DOUBLE_EQ(clock.Delta(), 0.25);
    EXPECT_EQ(clock.Frame(), 2);
}

TEST(AnimationClock, RestartGoesBackToFrameZeroAtTimeZeroPlayingOrNot)
{
    // Run once playing and once paused, to show that Restart keeps whichever playing state it
    // finds.
    for (bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        AnimationClock clock;
        clock.Tick(0.0);
        clock.Tick(5.0);
        clock.SetPlaying(playing, 6.0);
        clock.Restart(20.0);
        EXPECT_DOUBLE_EQ(clock.Time(), 0.0);
        EXPECT_EQ(clock.Frame(), 0);
        clock.Tick(20.0);
        EXPECT_DOUBLE_EQ(clock.Time(), 0.0);
        EXPECT_EQ(clock.Frame(), 0);
        EXPECT_DOUBLE_EQ(clock.Delta(), 0.0);
        // A second after the restart, a playing clock reads time 1 and frame 1, while a paused one
        // stays at 0.
        clock.Tick(21.0);
        EXPECT_DOUBLE_EQ(clock.Time(), playing ? 1.0 : 0.0);
        EXPECT_EQ(clock.Frame(), playing ? 1 : 0);
    }
}

}  // namespace
