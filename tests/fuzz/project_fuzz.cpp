// The project file's reader on any bytes. What it reads names only paths inside the
// project's folder, keeps its passes in the project's order, and is written back to bytes
// that read as the same project and write as the same bytes again; what it refuses leaves
// nothing behind and says why.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "render/core/ProjectFile.h"

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void CheckRead(const ProjectFile& file)
{
    for (const std::string& stage : file.stages)
        Check(stage.empty() || IsSafeRelativePath(stage));
    const std::vector<Pass>& passes = file.project.passes;
    Check(!passes.empty() && passes.size() <= 6 && passes[0].kind == PassKind::Image && passes[0].file.empty());
    for (size_t i = 0; i < passes.size(); ++i) {
        Check(i == 0 || passes[i - 1].kind < passes[i].kind);
        Check(passes[i].code.empty() && (i == 0 || IsSafeRelativePath(passes[i].file)));
        for (const ChannelInput& input : passes[i].channels) {
            Check(passes[i].kind != PassKind::Common || input == ChannelInput{});
            Check(input.buffer >= 0 && input.buffer < kBufferPassCount);
            const bool named = input.source == ChannelSource::ImageFile || input.source == ChannelSource::Unsupported;
            Check(named ? input.imagePath.empty() || IsSafeRelativePath(input.imagePath) : input.imagePath.empty());
            Check(input.source != ChannelSource::ImageFile || !input.imagePath.empty());
            Check((input.source == ChannelSource::Unsupported) == !input.unsupported.empty());
            Check(input.unsupported.size() <= kMaxInputNameBytes);
        }
    }
    const std::string text = WriteProjectFile(file);
    const ProjectReadResult again = ReadProjectFile(text);
    Check(again.ok && again.file == file && WriteProjectFile(again.file) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ProjectReadResult read = ReadProjectFile(bytes);
    if (read.ok) {
        Check(read.error.empty());
        CheckRead(read.file);
    } else {
        static const ProjectFile kNothing;
        Check(!read.error.empty() && read.file == kNothing && read.line >= 0 && read.column >= 0);
        Check((read.line > 0) == (read.error.rfind("line ", 0) == 0));
        // The reader's own mistakes are refusals of this form, kept from ending the program.
        Check(read.error.rfind("the file could not be read", 0) != 0);
    }
    // The bytes as a path: a safe one never climbs out, names a root, a drive or a scheme.
    if (IsSafeRelativePath(bytes)) {
        const std::string path(bytes);
        Check(path.front() != '/' && path.find_first_of(":\\") == std::string::npos);
        Check(path != ".." && path.rfind("../", 0) != 0 && path.find("/../") == std::string::npos &&
              (path.size() < 3 || path.compare(path.size() - 3, 3, "/..") != 0));
    }
    return 0;
}
