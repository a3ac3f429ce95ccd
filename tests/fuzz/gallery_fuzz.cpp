// The gallery import on any bytes. What it reads keeps its passes in the project's order, each
// with its code and no file, its images as base names that stay in their folder, and its
// buffers among Buffer A to D; saved as a project file beside stage files, it reads back as
// the same project. What it refuses leaves nothing behind and says why.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "render/core/GalleryImport.h"
#include "render/core/ProjectFile.h"

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void CheckInput(const ChannelInput& input)
{
    Check(input.buffer >= 0 && input.buffer < kBufferPassCount);
    if (input.source == ChannelSource::ImageFile)
        Check(IsSafeRelativePath(input.imagePath) && input.imagePath.find('/') == std::string::npos);
    else
        Check(input.imagePath.empty());
    Check((input.source == ChannelSource::Unsupported) == !input.unsupported.empty());
    Check(input.unsupported.size() <= kMaxInputNameBytes);
}

// The import as a project saves it: each pass's text in a file of its own.
void CheckSaved(const PassProject& project)
{
    ProjectFile file;
    file.stages[0] = "s.vert";
    file.stages[1] = "s.geom";
    file.stages[2] = "s.frag";
    file.project = project;
    for (Pass& pass : file.project.passes) {
        pass.code.clear();
        pass.file = pass.kind == PassKind::Image ? "" : std::string("s") + PassFileSuffix(pass.kind);
    }
    // Compared as written: an unsupported input the project file cannot keep by its name (one
    // named "image", say) is written under another, and the same again.
    const std::string text = WriteProjectFile(file);
    const ProjectReadResult read = ReadProjectFile(text);
    Check(read.ok && WriteProjectFile(read.file) == text && read.file.project.passes.size() == project.passes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const GalleryImport read = ImportGalleryShader(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok) {
        static const PassProject kNothing;
        Check(!read.error.empty() && read.project == kNothing && read.notes.empty());
        Check((read.line > 0) == (read.error.rfind("line ", 0) == 0));
        // The reader's own mistakes are refusals of this form, kept from ending the program.
        Check(read.error.rfind("the file could not be read", 0) != 0);
        return 0;
    }
    const std::vector<Pass>& passes = read.project.passes;
    Check(!passes.empty() && passes.size() <= 6 && passes[0].kind == PassKind::Image);
    for (size_t i = 0; i < passes.size(); ++i) {
        Check(i == 0 || passes[i - 1].kind < passes[i].kind);
        Check(passes[i].file.empty() && passes[i].code.size() <= kMaxGalleryCodeBytes);
        for (const ChannelInput& input : passes[i].channels) {
            Check(passes[i].kind != PassKind::Common || input == ChannelInput{});
            CheckInput(input);
        }
    }
    for (const std::string& note : read.notes)
        Check(!note.empty() && note.find_first_of("\r\n") == std::string::npos);
    Check(read.name.size() <= 256 + 3 && read.id.size() <= 256 + 3);
    CheckSaved(read.project);
    return 0;
}
