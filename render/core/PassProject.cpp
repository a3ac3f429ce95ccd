/*
 * Names the pass kinds, gives each its file suffix and buffer index, and looks passes up in a
 * project. PassNamed tries each kind against PassName, so a name always maps back to the kind that
 * spells it. BufferIndex and BufferPass are inverses over the four buffers.
 */
#include "render/core/PassProject.h"

#include <algorithm>

const char* PassName(PassKind kind)
{
    switch (kind) {
    case PassKind::Image: return "Image";
    case PassKind::Common: return "Common";
    case PassKind::BufferA: return "Buffer A";
    case PassKind::BufferB: return "Buffer B";
    case PassKind::BufferC: return "Buffer C";
    case PassKind::BufferD: return "Buffer D";
    }
    // Reached only for a value outside the enumerators, such as an integer cast to PassKind.
    return "";
}

std::optional<PassKind> PassNamed(std::string_view name)
{
    // The same six kinds that PassName spells, so every text PassName returns is found.
    for (PassKind kind : {PassKind::Image, PassKind::Common, PassKind::BufferA, PassKind::BufferB, PassKind::BufferC,
                          PassKind::BufferD})
        if (name == PassName(kind))
            return kind;
    return std::nullopt;
}

const char* PassFileSuffix(PassKind kind)
{
    switch (kind) {
    case PassKind::Image: return "";
    case PassKind::Common: return ".common.glsl";
    case PassKind::BufferA: return ".bufferA.glsl";
    case PassKind::BufferB: return ".bufferB.glsl";
    case PassKind::BufferC: return ".bufferC.glsl";
    case PassKind::BufferD: return ".bufferD.glsl";
    }
    return "";
}

int BufferIndex(PassKind kind)
{
    switch (kind) {
    case PassKind::BufferA: return 0;
    case PassKind::BufferB: return 1;
    case PassKind::BufferC: return 2;
    case PassKind::BufferD: return 3;
    default: return -1;
    }
}

PassKind BufferPass(int index)
{
    static constexpr PassKind kBuffers[kBufferPassCount] = {PassKind::BufferA, PassKind::BufferB, PassKind::BufferC,
                                                            PassKind::BufferD};
    // An index out of range is clamped rather than refused: -1 gives Buffer A and 7 gives Buffer
    // D.
    return kBuffers[std::clamp(index, 0, kBufferPassCount - 1)];
}

const Pass* PassProject::Find(PassKind kind) const
{
    const auto found = std::find_if(passes.begin(), passes.end(), [kind](const Pass& p) { return p.kind == kind; });
    return found == passes.end() ? nullptr : &*found;
}

Pass* PassProject::Find(PassKind kind)
{
    // The non-const overload reuses the const search. Casting the constness away is sound here
    // because the object itself is not const.
    return const_cast<Pass*>(static_cast<const PassProject&>(*this).Find(kind));
}

bool PassProject::IsPlainScript() const
{
    // A project that also has a Common or buffer pass has more than one pass, so it is no plain
    // script.
    if (passes.size() != 1 || passes[0].kind != PassKind::Image)
        return false;
    // An input counts as set when any field differs from its default, a changed filter, wrap or
    // flip included.
    return std::all_of(passes[0].channels.begin(), passes[0].channels.end(),
                       [](const ChannelInput& input) { return input == ChannelInput{}; });
}
