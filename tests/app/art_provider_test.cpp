/*
 * Tests a custom art provider. Every known id gives a bitmap with alpha, 48 x 48 when no size is
 * asked and exactly the asked size otherwise. Unknown or wrongly cased ids, and a working folder
 * with no icon files, give an invalid bitmap. The provider, pushed at start-up, answers the
 * toolkit's own wxArtProvider::GetBitmap lookup before the toolkit's built-in pictures do.
 */
#include "app/ui/MyArtProvider.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/TempFolder.h"

namespace {

// CreateBitmap is protected in wxArtProvider; the using-declaration makes it public so the tests
// can call the provider directly, without going through the provider stack.
class ArtProviderUnderTest : public MyArtProvider {
public:
    using MyArtProvider::CreateBitmap;
};

TEST(MyArtProvider, ServesEveryIdAtItsOwnSizeOrTheAskedSize)
{
    ArtProviderUnderTest provider;
    const char* const ids[] = {"wxART_NEW",          "wxART_OPEN_FILE", "wxART_REFRESH",    "wxART_SAVE_FILE",
                               "wxART_SAVE_FILE_AS", "wxART_SHADER",    "wxART_TEXTURE",    "wxART_CLEAR",
                               "wxART_SEARCH",       "wxART_SPHERE",    "wxART_PLANE",      "wxART_CULLING",
                               "wxART_CULLING_TEXT", "wxART_CULL_BACK", "wxART_CULL_FRONT", "wxART_LINKED",
                               "wxART_UNLINKED"};
    for (const char* id : ids) {
        // wxDefaultSize asks for no size, so the icon's own size, 48 x 48, is expected.
        const wxBitmap own = provider.CreateBitmap(id, wxART_OTHER, wxDefaultSize);
        ASSERT_TRUE(own.IsOk()) << id;
        EXPECT_EQ(own.GetSize(), wxSize(48, 48)) << id;
        EXPECT_TRUE(own.ConvertToImage().HasAlpha()) << id;
        for (const wxSize size : {wxSize(36, 36), wxSize(24, 24), wxSize(32, 32)})
            EXPECT_EQ(provider.CreateBitmap(id, wxART_OTHER, size).GetSize(), size) << id;
    }
}

TEST(MyArtProvider, UnknownIdsAndMissingFilesGiveNoBitmap)
{
    ArtProviderUnderTest provider;
    EXPECT_FALSE(provider.CreateBitmap("wxART_HELP", wxART_OTHER, wxDefaultSize).IsOk());
    EXPECT_FALSE(provider.CreateBitmap("wxart_new", wxART_OTHER, wxDefaultSize).IsOk()) << "ids are case-sensitive";

    // Run from a folder without icons, as a misplaced installation would.
    const TempFolder empty("no-icons");
    const WorkingFolder inside(empty.Path());
    EXPECT_FALSE(provider.CreateBitmap("wxART_NEW", wxART_OTHER, wxDefaultSize).IsOk());
    // The provider finds no icon files from this working folder, so even a known id at its own
    // size gives an invalid bitmap rather than an empty or blank one.
    EXPECT_FALSE(provider.CreateBitmap("wxART_TEXTURE", wxART_OTHER, wxSize(48, 48)).IsOk());
}

TEST(MyArtProvider, IsAskedBeforeTheToolkitsOwnPictures)
{
    // Start-up pushed the provider: the toolkit's standard id now gets Lumora's picture.
    const wxBitmap bitmap = wxArtProvider::GetBitmap("wxART_NEW", wxART_OTHER, wxSize(48, 48));
    ASSERT_TRUE(bitmap.IsOk());
    ArtProviderUnderTest provider;
    const wxImage expected = provider.CreateBitmap("wxART_NEW", wxART_OTHER, wxDefaultSize).ConvertToImage();
    const wxImage actual = bitmap.ConvertToImage();
    ASSERT_EQ(actual.GetSize(), expected.GetSize());
    // Only the RGB bytes are compared, 48 * 48 pixels of 3 bytes each; GetData holds no alpha, so
    // a difference in transparency alone would pass.
    EXPECT_EQ(memcmp(actual.GetData(), expected.GetData(), 48 * 48 * 3), 0);
}

}  // namespace
