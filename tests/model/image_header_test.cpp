// Image headers read without decoding, and texture files refused by them before a decoder
// allocates for a size that a file merely claims.

#include "model/core/ImageHeader.h"
#include "model/gl/TextureImage.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "support/BoundedChild.h"
#include "support/ForgedImages.h"
#include "support/SharedModels.h"
#include "support/TempFolder.h"

namespace {

const std::string kModels = LUMORA_MODELS_DIR "/";

class ImageFiles : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_toolkit = new wxInitializer;
        // Every decoder the toolkit has, not only the program's four: a huge claim must be
        // refused by the header check, which also reads GIF and TGA, and not merely for want
        // of a decoder.
        wxInitAllImageHandlers();
    }
    static void TearDownTestSuite()
    {
        delete s_toolkit;
        s_toolkit = nullptr;
    }
    std::string Write(const std::string& name, const std::string& bytes) { return m_folder.Write(name, bytes); }

    std::string Fifo(const std::string& name)
    {
        const std::string path = m_folder.Path(name);
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    static wxInitializer* s_toolkit;
    const TempFolder m_folder{"images"};
};
wxInitializer* ImageFiles::s_toolkit = nullptr;

TEST_F(ImageFiles, HeadersGiveTheClaimedSize)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool known;
        uint64_t width, height;
        bool acceptable;
    };
    using namespace forged;
    const Case cases[] = {
        {"PNG", Png(640, 480), true, 640, 480, true},
        {"PNG of 100000 x 100000", Png(100000, 100000), true, 100000, 100000, false},
        {"PNG of 0 x 10", Png(0, 10), true, 0, 10, false},
        {"PNG without IHDR first", Png(4, 4).replace(12, 4, "IDAT"), false, 0, 0, true},
        {"PNG signature only", Png(4, 4).substr(0, 8), false, 0, 0, true},
        {"BMP with all its rows", Bmp(4, 2, 24, 16), true, 4, 2, true},
        {"BMP rows top down", Bmp(3, -2, 32, 24), true, 3, 2, true},
        {"BMP of 100000 x 100000", Bmp(100000, 100000, 24, 64), true, 100000, 100000, false},
        {"BMP of 4000 x 4000 in 118 bytes", Bmp(4000, 4000, 24, 64), true, 4000, 4000, false},
        {"BMP cut inside its last row", Bmp(4, 2, 24, 13), true, 4, 2, true},
        {"BMP cut before its last row", Bmp(4, 2, 24, 12), true, 4, 2, false},
        {"run-length BMP, shorter than its pixels", Bmp(4000, 4000, 8, 64, 1), true, 4000, 4000, true},
        {"OS/2 BMP of 65535 x 65535", Os2Bmp(65535, 65535), true, 65535, 65535, false},
        {"BMP header cut short", Bmp(4, 2, 24, 16).substr(0, 30), false, 0, 0, true},
        {"JPEG", Jpeg(800, 600), true, 800, 600, true},
        {"progressive JPEG of 65000 x 65000", Jpeg(65000, 65000, 0xc2), true, 65000, 65000, false},
        {"JPEG with its scan before any frame header",
         Jpeg(8, 8).substr(0, 20) + std::string("\xff\xda\0\x02\xff\xd9", 6), false, 0, 0, true},
        {"TIFF, little-endian LONG sizes", Tiff(true, 100000, 100000), true, 100000, 100000, false},
        {"TIFF, big-endian SHORT sizes", Tiff(false, 300, 200, true), true, 300, 200, true},
        {"TIFF directory past the end", std::string("II*\0", 4) + Le32(999999), false, 0, 0, true},
        {"GIF of 65535 x 65535", Gif(65535, 65535), true, 65535, 65535, false},
        {"TGA of 65535 x 65535", Tga(65535, 65535), true, 65535, 65535, false},
        {"16384 wide, within the pixel count", Png(16384, 4096), true, 16384, 4096, true},
        {"wider than 16384", Png(16385, 1), true, 16385, 1, false},
        {"8192 x 8192, the most pixels", Png(8192, 8192), true, 8192, 8192, true},
        {"one row more", Png(8192, 8193), true, 8192, 8193, false},
        {"text", "newmtl wood\nmap_Kd wood.png\n", false, 0, 0, true},
        {"empty file", "", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        const ImageHeader header = ReadImageHeader(Write("image", c.bytes));
        EXPECT_TRUE(header.regularFile) << c.name;
        EXPECT_EQ(header.known, c.known) << c.name;
        EXPECT_EQ(header.width, c.width) << c.name;
        EXPECT_EQ(header.height, c.height) << c.name;
        EXPECT_EQ(ImageSizeAcceptable(header), c.acceptable) << c.name;
    }
    // Nothing that is not a regular file is opened: a pipe would block, a device never end.
    const std::string pipe = Fifo("pipe.png");
    for (const std::string& path : {m_folder.Path("missing.png"), m_folder.Path(), pipe, std::string("/dev/zero")}) {
        const ImageHeader header = ReadImageHeader(path);
        EXPECT_FALSE(header.regularFile) << path;
        EXPECT_FALSE(header.known) << path;
        EXPECT_FALSE(ImageSizeAcceptable(header)) << path;
    }
}

// Each file is opened as a texture is, in a child with 2 GiB of address space: an image that
// claims a huge size must be refused (as an unreadable one is) within the hang guard, and a
// real image must still load at its size.
TEST_F(ImageFiles, HugeClaimsAreRefusedBeforeDecoding)
{
    SKIP_WITHOUT_SHARED_MODELS();
    struct Case {
        const char* name;
        std::string path;
        bool loads;
        int width, height;
    };
    using namespace forged;
    const Case cases[] = {
        {"PNG of 100000 x 100000", Write("huge.png", Png(100000, 100000)), false, 0, 0},
        // Decoding this one took 5 s and 740 MB before the header was checked first.
        {"BMP of 16000 x 16000 in 118 bytes", Write("huge.bmp", Bmp(16000, 16000, 24, 64)), false, 0, 0},
        {"BMP of 100000 x 100000", Write("wide.bmp", Bmp(100000, 100000, 24, 64)), false, 0, 0},
        {"JPEG of 65000 x 65000", Write("huge.jpg", Jpeg(65000, 65000)), false, 0, 0},
        {"TIFF of 100000 x 100000", Write("huge.tif", Tiff(true, 100000, 100000)), false, 0, 0},
        {"GIF of 65535 x 65535", Write("huge.gif", Gif(65535, 65535)), false, 0, 0},
        {"TGA of 65535 x 65535", Write("huge.tga", Tga(65535, 65535)), false, 0, 0},
        {"a material library", Write("self.mtl", "newmtl m\nmap_Kd self.mtl\n"), false, 0, 0},
        {"a device that never ends", "/dev/zero", false, 0, 0},
        {"a pipe with no writer", Fifo("pipe.png"), false, 0, 0},
        {"a whole BMP", Write("small.bmp", Bmp(4, 2, 24, 24)), true, 4, 2},
        {"a real PNG", kModels + "common-3d-test-models/spot/spot_texture.png", true, 1024, 1024},
        {"a real JPEG", kModels + "assimp-testmodels/OBJ/wal67ar_small.jpg", true, 250, 250},
    };
    struct Loaded {
        bool loaded;
        int width, height;
    };
    for (const Case& c : cases) {
        const BoundedRun<Loaded> run = RunBounded<Loaded>([&c] {
            wxLogNull quiet;
            wxImage image;
            const bool loaded = LoadTextureFile(image, c.path);
            return Loaded{loaded, loaded ? image.GetWidth() : 0, loaded ? image.GetHeight() : 0};
        });
        ASSERT_TRUE(run.finished) << c.name << ": " << run.failure;
        // A hang only (under the sanitizers the work runs here, without the child's timeout); how
        // fast it reads belongs to no test.
        EXPECT_LT(run.seconds, 30.0) << c.name;
        EXPECT_LT(run.peakBytes, kTwoGiB) << c.name;
        EXPECT_EQ(run.result.loaded, c.loads) << c.name;
        EXPECT_EQ(run.result.width, c.width) << c.name;
        EXPECT_EQ(run.result.height, c.height) << c.name;
    }
}

// An image carried inside a model file (glTF) is decoded from memory under the same limits.
TEST_F(ImageFiles, ImagesInMemoryAreRefusedOrDecodedAsFilesAre)
{
    SKIP_WITHOUT_SHARED_MODELS();
    using namespace forged;
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        int width, height;
    };
    std::string realPng;
    {
        std::ifstream in(kModels + "common-3d-test-models/spot/spot_texture.png", std::ios::binary);
        realPng.assign(std::istreambuf_iterator<char>(in), {});
    }
    const Case cases[] = {
        {"PNG of 100000 x 100000", Png(100000, 100000), false, 0, 0},
        {"BMP of 16000 x 16000 in 118 bytes", Bmp(16000, 16000, 24, 64), false, 0, 0},
        {"JPEG of 65000 x 65000", Jpeg(65000, 65000), false, 0, 0},
        {"no bytes", "", false, 0, 0},
        {"no image", "newmtl m\n", false, 0, 0},
        {"a whole BMP", Bmp(4, 2, 24, 24), true, 4, 2},
        {"a real PNG", realPng, true, 1024, 1024},
    };
    struct Loaded {
        bool loaded;
        int width, height;
    };
    for (const Case& c : cases) {
        const BoundedRun<Loaded> run = RunBounded<Loaded>([&c] {
            wxLogNull quiet;
            wxImage image;
            const bool loaded = LoadTextureBytes(image, std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
            return Loaded{loaded, loaded ? image.GetWidth() : 0, loaded ? image.GetHeight() : 0};
        });
        ASSERT_TRUE(run.finished) << c.name << ": " << run.failure;
        // A hang only (under the sanitizers the work runs here, without the child's timeout); how
        // fast it reads belongs to no test.
        EXPECT_LT(run.seconds, 30.0) << c.name;
        EXPECT_LT(run.peakBytes, 256u << 20) << c.name << ": refused before a decoder allocates for it";
        EXPECT_EQ(run.result.loaded, c.loads) << c.name;
        EXPECT_EQ(run.result.width, c.width) << c.name;
        EXPECT_EQ(run.result.height, c.height) << c.name;
    }
}

}  // namespace
