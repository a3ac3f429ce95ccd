/*
 * Checks SampleThumbnail by giving it a ramp image whose red and green bytes give the source
 * column and row, so each thumbnail pixel shows which source pixel it took. A wide image fills the
 * width with grey bands above and below, a tall image fills the square and loses its top and
 * bottom, and a zero extent gives an empty result.
 */
#include "model/core/Thumbnail.h"

#include <gtest/gtest.h>

namespace {

// An iw x ih image whose pixel (x, y) is (x % 256, y % 256, 7).
std::vector<unsigned char> Ramp(int iw, int ih)
{
    std::vector<unsigned char> rgb(size_t(iw) * ih * 3);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            unsigned char* p = &rgb[(size_t(y) * iw + x) * 3];
            // The blue byte is always 7, so image pixels cannot be mistaken for the grey bands,
            // where blue is 128.
            p[0] = x % 256;
            p[1] = y % 256;
            p[2] = 7;
        }
    return rgb;
}

struct Pixel {
    int r, g, b;
};

Pixel At(const std::vector<unsigned char>& t, int tw, int x, int y)
{
    const unsigned char* p = &t[(size_t(y) * tw + x) * 3];
    return {p[0], p[1], p[2]};
}

TEST(Thumbnail, WideImageIsCentredBetweenGreyBands)
{
    const auto image = Ramp(200, 100);
    const auto thumb = SampleThumbnail(image.data(), 200, 100, 320, 320);
    ASSERT_EQ(thumb.size(), 320u * 320 * 3);
    struct Case {
        int row;
        bool grey;
        int sourceRow;
    };
    // Scaling 200x100 to 320 wide gives 160 rows, centred with 80 grey rows above (0-79) and below
    // (240-319); row 160 is 80 rows into the image, half of 160, so source row 50.
    for (const Case& c : {Case{0, true, 0}, Case{79, true, 0}, Case{80, false, 0}, Case{160, false, 50},
                          Case{239, false, 99}, Case{240, true, 0}, Case{319, true, 0}}) {
        const Pixel left = At(thumb, 320, 0, c.row), right = At(thumb, 320, 319, c.row);
        if (c.grey) {
            EXPECT_EQ(left.r, 128) << "row " << c.row;
            EXPECT_EQ(left.b, 128) << "row " << c.row;
        } else {
            EXPECT_EQ(left.g, c.sourceRow) << "row " << c.row;
            EXPECT_EQ(left.r, 0) << "the image spans the full width";
            EXPECT_EQ(right.r, 199);
            EXPECT_EQ(right.b, 7);
        }
    }
}

TEST(Thumbnail, TallImageShowsItsMiddleHalfWithoutBands)
{
    const auto image = Ramp(100, 200);
    const auto thumb = SampleThumbnail(image.data(), 100, 200, 320, 320);
    // Filling 320 columns from 100 source columns leaves 320 rows for 100 source rows: rows 50 to
    // 149, the middle of 200. Column 160 likewise maps to source column 50.
    EXPECT_EQ(At(thumb, 320, 0, 0).g, 50);
    EXPECT_EQ(At(thumb, 320, 0, 160).g, 100);
    EXPECT_EQ(At(thumb, 320, 0, 319).g, 149);
    EXPECT_EQ(At(thumb, 320, 160, 319).r, 50);
}

TEST(Thumbnail, NoExtentGivesNoThumbnail)
{
    const auto image = Ramp(4, 4);
    // A zero extent for either the thumbnail or the source gives no thumbnail.
    EXPECT_TRUE(SampleThumbnail(image.data(), 4, 4, 0, 320).empty());
    EXPECT_TRUE(SampleThumbnail(image.data(), 4, 4, 320, 0).empty());
    EXPECT_TRUE(SampleThumbnail(image.data(), 0, 4, 320, 320).empty());
}

}  // namespace
