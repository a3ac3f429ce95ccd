// Opening and dropping real models and texture images a thousand times in a row must leave
// resident memory where it was after the first few rounds: whatever a round keeps would
// otherwise add up a thousandfold.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "model/core/ModelFile.h"
#include "model/gl/TextureImage.h"
#include "support/BoundedChild.h"
#include "support/SharedModels.h"
#include "support/TempFolder.h"

namespace {

const std::string kModels = LUMORA_MODELS_DIR "/";

// Resident memory of this process, from /proc/self/statm.
size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

TEST(MemoryFlat, AThousandReadsAndClearsKeepResidentMemoryFlat)
{
    SKIP_WITHOUT_SHARED_MODELS();
    wxInitializer toolkit;
    wxInitAllImageHandlers();
    wxLogNull quiet;
    // The mesh2 reader goes by the extension, which the shared example does not have.
    const TempFolder folder("flat");
    const std::string room = folder.Path("room.pov");
    {
        std::ifstream in(kModels + "povray-examples/demo_room.inc", std::ios::binary);
        std::ofstream(room, std::ios::binary) << in.rdbuf();
    }
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const auto readModel = [&](const std::string& path, size_t positions) {
        return [&, path, positions] {
            const ModelReadResult r = ReadModelFile(path, mesh, materials);
            // Checked every round: a round that reads nothing would keep nothing either.
            const bool ok = r.read && mesh.positions.size() == positions && !materials.empty();
            mesh.Clear();
            materials.clear();
            return ok;
        };
    };
    struct Case {
        const char* name;
        std::function<bool()> round;
    };
    const Case cases[] = {
        {"an OBJ", readModel(kModels + "common-3d-test-models/suzanne.obj", 507 * 3)},
        {"an OBJ with its material library", readModel(kModels + "assimp-testmodels/OBJ/cube_usemtl.obj", 8 * 3)},
        {"a mesh2 file, read by worker threads", readModel(room, 24 * 3)},
        {"a texture image",
         [] {
             wxImage image;
             return LoadTextureFile(image, kModels + "assimp-testmodels/OBJ/wal67ar_small.jpg") &&
                    image.GetWidth() == 250;
         }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 50; ++i)  // the allocator's and the toolkit's own caches settle
            ASSERT_TRUE(c.round()) << c.name;
        const size_t before = ResidentBytes();
        int failed = 0;
        for (int i = 0; i < 1000; ++i)
            failed += !c.round();
        const size_t after = ResidentBytes();
        EXPECT_EQ(failed, 0) << c.name;
        std::printf("%s: resident %.1f MiB before, %.1f MiB after 1000 rounds\n", c.name, before / 1048576.0,
                    after / 1048576.0);
        // The quarantine of AddressSanitizer holds freed memory on purpose; its leak check at
        // exit covers that build instead.
        if (!kUnderSanitizer) {
            EXPECT_LT(after, before + (size_t(4) << 20)) << c.name;
        }
    }
}

}  // namespace
