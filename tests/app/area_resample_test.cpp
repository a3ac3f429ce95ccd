#include "app/images/AreaResample.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

namespace {

// A w x h image whose pixel (x, y) has the colour colourAt(x, y).
template <typename F>
wxImage MakeImage(int w, int h, F colourAt)
{
    wxImage image(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const wxColour c = colourAt(x, y);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    return image;
}

TEST(BoxAverage, WholeCellsAverageAndFractionalStartsStepFromTheStart)
{
    const unsigned char plane[] = {0, 200, 100, 40};  // 4 x 1
    struct Case {
        float x0, x1;
        float expected;
    };
    const Case cases[] = {
        {0, 2, 100},            // two whole pixels
        {0, 4, 85},             // all four
        {0.5f, 1.5f, 0},        // steps 0.5 and 1.5: the second step is already at the end
        {0.5f, 2.0f, 100},      // steps 0.5 and 1.5: half a cell of pixel 0, half of pixel 1
        {2 / 3.f, 4 / 3.f, 0},  // steps 2/3 and 5/3: only pixel 0 is visited
        {4 / 3.f, 2.0f, 200},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BoxAverage(plane, 1, 4, 1, c.x0, c.x1, 0, 1), c.expected, 1e-3) << c.x0 << ".." << c.x1;
}

TEST(BoxAverage, RowsOutsideTheImageCountAsZero)
{
    const unsigned char plane[] = {200, 200};  // 1 x 2
    EXPECT_NEAR(BoxAverage(plane, 1, 1, 2, 0, 1, -2, 0), 0, 1e-6);
    EXPECT_NEAR(BoxAverage(plane, 1, 1, 2, 0, 1, 1, 3), 100, 1e-3);  // one row in, one out
}

TEST(AreaResample, ScalesAndLetterboxesAsTheIconsExpect)
{
    struct Case {
        const char* name;
        int w, h;  // source
        int x, y;  // target pixel looked at (48 x 48 target)
        unsigned char r, g, b;
    };
    // Sources: columns 0 and 1 differ (32 x 32); rows banded red/green/blue (64 x 32);
    // a uniform grey (32 x 64).
    const Case cases[] = {
        {"32 -> 48, column 1 takes only source column 0", 32, 32, 1, 5, 0, 0, 0},
        {"32 -> 48, column 2 takes source column 1", 32, 32, 2, 5, 200, 200, 200},
        {"32 -> 48, column 0", 32, 32, 0, 5, 0, 0, 0},
        {"64 x 32, top row is from the middle half", 64, 32, 10, 0, 0, 255, 0},
        {"64 x 32, bottom row is from the middle half", 64, 32, 10, 47, 0, 255, 0},
        {"32 x 64, top band is black", 32, 64, 20, 5, 0, 0, 0},
        {"32 x 64, bottom band is black", 32, 64, 20, 40, 0, 0, 0},
        {"32 x 64, middle keeps the picture", 32, 64, 20, 24, 90, 90, 90},
    };
    for (const Case& c : cases) {
        wxImage source;
        if (c.w == 32 && c.h == 32)
            source = MakeImage(32, 32, [](int x, int) { return x == 0 ? wxColour(0, 0, 0) : wxColour(200, 200, 200); });
        else if (c.w == 64)
            source = MakeImage(64, 32, [](int, int y) {
                return y < 8 ? wxColour(255, 0, 0) : y < 24 ? wxColour(0, 255, 0) : wxColour(0, 0, 255);
            });
        else
            source = MakeImage(32, 64, [](int, int) { return wxColour(90, 90, 90); });
        const wxImage out = AreaResample(source, 48, 48);
        ASSERT_EQ(out.GetWidth(), 48);
        ASSERT_EQ(out.GetHeight(), 48);
        EXPECT_EQ(out.GetRed(c.x, c.y), c.r) << c.name;
        EXPECT_EQ(out.GetGreen(c.x, c.y), c.g) << c.name;
        EXPECT_EQ(out.GetBlue(c.x, c.y), c.b) << c.name;
        EXPECT_FALSE(out.HasAlpha()) << c.name;
    }
}

TEST(AreaResample, LetterboxBandsAreTransparentWhenTheSourceHasAlpha)
{
    wxImage source = MakeImage(32, 64, [](int, int) { return wxColour(90, 90, 90); });
    source.InitAlpha();  // fully opaque
    const wxImage out = AreaResample(source, 48, 48);
    ASSERT_TRUE(out.HasAlpha());
    EXPECT_EQ(out.GetAlpha(20, 0), 0);
    EXPECT_EQ(out.GetAlpha(20, 10), 0);
    EXPECT_GE(out.GetAlpha(20, 24), 254);  // truncation of a float average may lose one
    EXPECT_EQ(out.GetAlpha(20, 47), 0);
}

TEST(AreaResample, MaskBecomesAlpha)
{
    const wxColour kMask(255, 0, 255);
    wxImage source = MakeImage(4, 4, [&](int x, int) { return x < 2 ? kMask : wxColour(10, 20, 30); });
    source.SetMaskColour(kMask.Red(), kMask.Green(), kMask.Blue());
    ASSERT_FALSE(source.HasAlpha());
    const wxImage out = AreaResample(source, 8, 8);
    ASSERT_TRUE(out.HasAlpha());
    EXPECT_EQ(out.GetAlpha(0, 4), 0);    // from the mask colour
    EXPECT_EQ(out.GetAlpha(7, 4), 255);  // from a picture pixel
    EXPECT_EQ(out.GetRed(7, 4), 10);
    EXPECT_FALSE(source.HasMask()) << "the mask was turned into the source's alpha";
    EXPECT_TRUE(source.HasAlpha());
}

}  // namespace
