#include "render/gl/PassRenderer.h"

#include <wx/filename.h>

#include <cassert>

#include "render/core/GLEntryPointTable.h"
#include "render/core/ShaderText.h"

namespace {

// The row of m_samplers for a filter: nearest 0, linear 1, mipmap 2. A value outside the enum
// falls back to the linear row.
int FilterIndex(ChannelFilter filter)
{
    switch (filter) {
    case ChannelFilter::Nearest: return 0;
    case ChannelFilter::Linear: return 1;
    case ChannelFilter::Mipmap: return 2;
    }
    return 1;
}

// The corners of the whole view as generic attribute 0, which the passes' vertex stage reads.
void DrawWholeView()
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(-1, 1);
    glVertex2f(1, 1);
    glEnd();
}

// The index of a pass among the ones that draw: the Image pass 0, the buffers 1 to 4.
int DrawingIndex(PassKind kind)
{
    // Gives the first index of m_images. Example: the Image pass gives 0, and the buffer whose
    // BufferIndex is 2 gives 3.
    return kind == PassKind::Image ? 0 : 1 + BufferIndex(kind);
}

}  // namespace

// Every channel gets a unit whether or not it has a texture: a keyboard input gets unit 6, and any
// other channel c gets unit 2 + c. An absent input reports resolution (0, 0, 0). A present one
// reports (width, height, 1); a 640x360 image gives (640, 360, 1).
ChannelUniforms ChannelSet::Uniforms() const
{
    ChannelUniforms uniforms;
    for (int i = 0; i < kChannelCount; ++i) {
        const Input& input = inputs[i];
        uniforms.units[i] = input.keyboard ? kKeyboardUnit : kFirstChannelUnit + i;
        const bool present = input.texture != 0 || input.keyboard;
        uniforms.resolution[i][0] = present ? static_cast<GLfloat>(input.width) : 0;
        uniforms.resolution[i][1] = present ? static_cast<GLfloat>(input.height) : 0;
        uniforms.resolution[i][2] = present ? 1 : 0;
    }
    return uniforms;
}

void BindChannels(const ChannelSet& channels, GLuint standIn)
{
    for (int i = 0; i < kChannelCount; ++i) {
        const ChannelSet::Input& input = channels.inputs[i];
        g_gl.glActiveTexture(GL_TEXTURE0 + kFirstChannelUnit + i);
        glBindTexture(GL_TEXTURE_2D, input.texture != 0 && !input.keyboard ? input.texture : standIn);
        // Sampler 0 on a keyboard channel leaves that unit to the texture's own parameters.
        if (g_gl.samplers)
            g_gl.glBindSampler(kFirstChannelUnit + i, input.keyboard ? 0 : input.sampler);
    }
    g_gl.glActiveTexture(GL_TEXTURE0 + kKeyboardUnit);
    glBindTexture(GL_TEXTURE_2D, channels.keyboardTexture != 0 ? channels.keyboardTexture : standIn);
    g_gl.glActiveTexture(GL_TEXTURE0);
}

void UnbindChannelSamplers()
{
    if (!g_gl.samplers)
        return;
    // Units 2 through 6 inclusive, which are the four channels and the keyboard: five bindings
    // cleared.
    for (int unit = kFirstChannelUnit; unit <= kKeyboardUnit; ++unit)
        g_gl.glBindSampler(unit, 0);
}

// One buffer pass: its program and a pair of float targets. Each target texture is attached to its
// own framebuffer, so either one can be drawn while the other is read.
struct PassRenderer::Buffer {
    // Starts with a report function that drops outcomes and with empty paths; Build sets the
    // report and the sources before every build.
    ShaderProgram program{[](const ShaderProgram::Outcome&) {}, {}, {}, {}};
    wxString builtText;  // what the program was last built from, Common included
    GLuint textures[2] = {0, 0};
    GLuint framebuffers[2] = {0, 0};
    int read = 0;  // the target holding the latest frame
    // Stays 0 until MakeTargets first runs. ChannelsOf, ReadBuffer, Clear and Build treat width 0
    // as "no targets yet".
    int width = 0, height = 0;
    bool mipmaps = false;  // some pass reads it through a mipmap filter
};

PassRenderer::PassRenderer() = default;

// Its program, targets and framebuffers go with it. Precondition: the context is current.
void PassRenderer::DeleteBuffer(std::unique_ptr<Buffer>& buffer)
{
    if (!buffer)
        return;
    // Framebuffers are generated only together with the textures in MakeTargets, so a zero first
    // name means neither pair exists. glDeleteTextures ignores zero names.
    if (buffer->framebuffers[0])
        g_gl.glDeleteFramebuffers(2, buffer->framebuffers);
    glDeleteTextures(2, buffer->textures);
    if (buffer->program.m_program)
        g_gl.glDeleteProgram(buffer->program.m_program);
    // With the pointer reset, HasBuffers, Moves and Step treat the pass as absent.
    buffer.reset();
}

// Without Release, the GL objects go with the context that made them.
PassRenderer::~PassRenderer() = default;

bool PassRenderer::Supported()
{
    // Framebuffers hold the targets, float targets give RGBA32F storage, samplers give each
    // channel its filter and wrap, and glActiveTexture reaches units 2 to 6.
    return g_gl.framebuffers && g_gl.floatTargets && g_gl.samplers && g_gl.glActiveTexture;
}

void PassRenderer::Init()
{
    if (m_ready)
        return;
    static const GLubyte kTransparentBlack[4] = {0, 0, 0, 0};
    glGenTextures(1, &m_standIn);
    glBindTexture(GL_TEXTURE_2D, m_standIn);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTransparentBlack);

    glGenTextures(1, &m_keyboardTexture);
    glBindTexture(GL_TEXTURE_2D, m_keyboardTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The keyboard texture above has parameters only. Its image comes from UploadKeyboard, which
    // uploads only when the keyboard state reports a change.
    m_keyboard.Reset();
    UploadKeyboard();

    if (g_gl.samplers) {
        static const GLint kMinFilters[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
        // Magnification has no mipmap filter, so the mipmap row magnifies linearly.
        static const GLint kMagFilters[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
        static const GLint kWraps[2] = {GL_CLAMP_TO_EDGE, GL_REPEAT};
        // Six samplers are made in one call and filled row by row as [filter][wrap]. For example,
        // mipmap with repeat is m_samplers[2][1].
        g_gl.glGenSamplers(6, &m_samplers[0][0]);
        for (int f = 0; f < 3; ++f) {
            for (int w = 0; w < 2; ++w) {
                g_gl.glSamplerParameteri(m_samplers[f][w], GL_TEXTURE_MIN_FILTER, kMinFilters[f]);
                g_gl.glSamplerParameteri(m_samplers[f][w], GL_TEXTURE_MAG_FILTER, kMagFilters[f]);
                g_gl.glSamplerParameteri(m_samplers[f][w], GL_TEXTURE_WRAP_S, kWraps[w]);
                g_gl.glSamplerParameteri(m_samplers[f][w], GL_TEXTURE_WRAP_T, kWraps[w]);
            }
        }
    }
    m_ready = true;
}

void PassRenderer::Release()
{
    if (!m_ready)
        return;
    for (auto& buffer : m_buffers) {
        DeleteBuffer(buffer);
    }
    // Every pass's loaded images are deleted as well, so a later SetInputs loads them again.
    for (auto& pass : m_images)
        for (TextureImage& image : pass)
            image.Delete();
    glDeleteTextures(1, &m_standIn);
    glDeleteTextures(1, &m_keyboardTexture);
    // Zeroed so that UploadKeyboard's check and a later Init see no textures.
    m_standIn = m_keyboardTexture = 0;
    if (g_gl.samplers)
        g_gl.glDeleteSamplers(6, &m_samplers[0][0]);
    m_ready = false;
}

std::vector<wxString> PassRenderer::SetInputs(const PassProject& project, const wxString& folder)
{
    // Kept so that ChannelsOf, ImageChannels, Step and NoteMipmapReaders read the new channel
    // settings.
    m_project = project;
    std::vector<wxString> notes;
    for (const Pass& pass : project.passes) {
        // Skipped because only drawing passes have a row in m_images.
        if (pass.kind == PassKind::Common)
            continue;
        for (int c = 0; c < kChannelCount; ++c) {
            const ChannelInput& input = pass.channels[c];
            TextureImage& image = m_images[DrawingIndex(pass.kind)][c];
            // An unsupported input still reaches the next check, which deletes any image the
            // channel held.
            if (input.source == ChannelSource::Unsupported)
                notes.push_back(wxString::Format("%s, iChannel%d: %s input is not supported; it reads nothing.",
                                                 PassName(pass.kind), c, wxString::FromUTF8(input.unsupported)));
            // Any source other than an image file frees the channel's image, so a channel switched
            // to another source keeps no texture.
            if (input.source != ChannelSource::ImageFile) {
                image.Delete();
                continue;
            }
            // Relative to the project's folder; a path chosen in this session may be whole.
            wxFileName file(wxString::FromUTF8(input.imagePath));
            file.MakeAbsolute(folder);
            const wxString path = file.GetFullPath();
            const wxString where = wxString::Format("%s, iChannel%d: ", PassName(pass.kind), c);
            if (!wxFileName::FileExists(path)) {
                image.Delete();
                notes.push_back(where + wxString::Format("the image %s is not there; it reads nothing.", path));
                continue;
            }
            // Reloaded when the flip changed too: the flip is made as the image is uploaded.
            if (image.Name() != 0 && image.FileName() == path)
                image.Delete();
            image.Load(input.flipY, path);
            // A Name of 0 after Load means the file could not be read.
            if (image.Name() == 0)
                notes.push_back(where + wxString::Format("the image %s could not be read; it reads nothing.", path));
            else if (g_gl.glGenerateMipmap) {
                glBindTexture(GL_TEXTURE_2D, image.Name());
                g_gl.glGenerateMipmap(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, 0);
            }
        }
    }
    // The new channel settings may change which buffers are read through a mipmap filter.
    NoteMipmapReaders();
    return notes;
}

// Sets each existing buffer's flag when any pass reads that buffer through a mipmap filter, Image
// included; Step regenerates that buffer's mipmaps after each draw. Buffers not yet made are
// skipped, which is why Build calls this again.
void PassRenderer::NoteMipmapReaders()
{
    for (int b = 0; b < kBufferPassCount; ++b) {
        if (!m_buffers[b])
            continue;
        m_buffers[b]->mipmaps = false;
        for (const Pass& pass : m_project.passes)
            for (const ChannelInput& input : pass.channels)
                m_buffers[b]->mipmaps |=
                    input.source == ChannelSource::Buffer && input.buffer == b && input.filter == ChannelFilter::Mipmap;
    }
}

void PassRenderer::Build(const std::array<wxString, kBufferPassCount>& texts, const wxString& common,
                         ShaderProgram::BuildKind kind, const ShaderProgram::ReportFunction& report)
{
    for (int b = 0; b < kBufferPassCount; ++b) {
        std::unique_ptr<Buffer>& buffer = m_buffers[b];
        // An absent text frees the buffer and its GL objects, so the pass disappears from
        // HasBuffers and Step.
        if (StageIsAbsent(texts[b])) {
            DeleteBuffer(buffer);
            continue;
        }
        if (!buffer)
            buffer = std::make_unique<Buffer>();
        // An empty report function is replaced by one that drops outcomes, because
        // ShaderProgram::Build calls m_report without checking it.
        buffer->program.m_report = report ? report : [](const ShaderProgram::Outcome&) {};
        // Compile messages then name the pass instead of the generic fragment stage.
        buffer->program.SetFragmentName(PassName(BufferPass(b)));
        buffer->program.SetCommon(common);
        // The vertex and geometry texts are empty, so only the fragment text is built. A gallery
        // text gets Lumora's own vertex stage.
        buffer->program.SetSources({}, {}, texts[b]);
        buffer->program.Build(kind);
        // The report function is the caller's for this build only.
        buffer->program.m_report = [](const ShaderProgram::Outcome&) {};
        // A pass drawn by another text starts from nothing, as it would on opening.
        const wxString built = common + '\0' + texts[b];
        // A buffer with width 0 has no targets to clear. MakeTargets clears the targets when it
        // creates them.
        if (built != buffer->builtText && buffer->width > 0)
            ClearTargets(*buffer);
        buffer->builtText = built;
    }
    NoteMipmapReaders();
}

bool PassRenderer::HasBuffers() const
{
    for (const auto& buffer : m_buffers)
        if (buffer)
            return true;
    return false;
}

// A buffer may read its own last frame, or one that does, and so change at every step
// whatever uniforms it reads: the gallery draws its passes frame after frame too.
bool PassRenderer::Moves() const
{
    // Linked is checked because Step skips drawing a buffer whose program did not link.
    for (const auto& buffer : m_buffers)
        if (buffer && buffer->program.Linked())
            return true;
    return false;
}

GLuint PassRenderer::SamplerFor(const ChannelInput& input) const
{
    // Without sampler objects, 0 lets each texture be read with its own parameters.
    return g_gl.samplers ? m_samplers[FilterIndex(input.filter)][input.wrap == ChannelWrap::Repeat ? 1 : 0] : 0;
}

ChannelSet PassRenderer::ChannelsOf(const Pass& pass, const TextureImage* const slots[2]) const
{
    ChannelSet set;
    set.keyboardTexture = m_keyboardTexture;
    for (int c = 0; c < kChannelCount; ++c) {
        const ChannelInput& input = pass.channels[c];
        ChannelSet::Input& out = set.inputs[c];
        out.sampler = SamplerFor(input);
        switch (input.source) {
        case ChannelSource::Slot0:
        case ChannelSource::Slot1: {
            const TextureImage* slot = slots[input.source == ChannelSource::Slot0 ? 0 : 1];
            // An empty slot leaves the channel absent.
            if (slot && slot->Name() != 0) {
                out.texture = slot->Name();
                out.width = slot->Width();
                out.height = slot->Height();
            }
            break;
        }
        case ChannelSource::ImageFile: {
            // This pass's own image for this channel; its Name is 0 if loading failed.
            const TextureImage& image = m_images[DrawingIndex(pass.kind)][c];
            out.texture = image.Name();
            out.width = image.Width();
            out.height = image.Height();
            break;
        }
        case ChannelSource::Buffer: {
            // An index out of range, or a buffer that has no targets yet, reads as absent.
            const Buffer* buffer =
                input.buffer >= 0 && input.buffer < kBufferPassCount ? m_buffers[input.buffer].get() : nullptr;
            if (buffer && buffer->width > 0) {
                // The latest frame. For a buffer drawn earlier in this Step it is this step's
                // frame; for the pass itself or a later one it is the previous step's frame.
                out.texture = buffer->textures[buffer->read];
                out.width = buffer->width;
                out.height = buffer->height;
            }
            break;
        }
        // No texture name is needed here, because BindChannels binds the keyboard texture at its
        // own unit.
        case ChannelSource::Keyboard:
            out.keyboard = true;
            out.width = KeyboardState::kWidth;
            out.height = KeyboardState::kRows;
            break;
        case ChannelSource::None:
        case ChannelSource::Unsupported: break;
        }
    }
    return set;
}

ChannelSet PassRenderer::ImageChannels(const TextureImage* const slots[2]) const
{
    // The project's own Image-pass inputs apply, unless the project is a plain script with no
    // buffers.
    if (!m_project.IsPlainScript() || HasBuffers()) {
        const Pass* image = m_project.Find(PassKind::Image);
        return image ? ChannelsOf(*image, slots) : ChannelSet{};
    }
    // A pasted shader that samples an image reads the ones the user already loaded, as the
    // slots themselves are read: with their own parameters.
    ChannelSet set;
    set.keyboardTexture = m_keyboardTexture;
    for (int s = 0; s < 2; ++s) {
        if (slots[s] && slots[s]->Name() != 0)
            set.inputs[s] = {slots[s]->Name(), 0, slots[s]->Width(), slots[s]->Height(), false};
    }
    return set;
}

void PassRenderer::UploadKeyboard()
{
    // Nothing is uploaded when the state is unchanged, or before Init has made the texture.
    if (!m_keyboard.Changed() || m_keyboardTexture == 0)
        return;
    // Each row is kWidth single bytes and need not be a multiple of 4, so unpack alignment is 1
    // for this upload. The previous alignment is restored afterwards.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, m_keyboardTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, KeyboardState::kWidth, KeyboardState::kRows, 0, GL_RED, GL_UNSIGNED_BYTE,
                 m_keyboard.Texels().data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    m_keyboard.MarkUploaded();
}

// Allocates, or resizes, a buffer's two RGBA32F targets to width x height and attaches each to its
// framebuffer. It then sets read to 0 and clears both targets. Names are generated only on the
// first call; later calls only reallocate storage.
void PassRenderer::MakeTargets(Buffer& buffer, int width, int height)
{
    if (buffer.textures[0] == 0) {
        glGenTextures(2, buffer.textures);
        g_gl.glGenFramebuffers(2, buffer.framebuffers);
    }
    for (int t = 0; t < 2; ++t) {
        glBindTexture(GL_TEXTURE_2D, buffer.textures[t]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A nullptr upload leaves the contents undefined until ClearTargets below.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        g_gl.glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffers[t]);
        g_gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, buffer.textures[t], 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    buffer.width = width;
    buffer.height = height;
    buffer.read = 0;
    ClearTargets(buffer);
}

void PassRenderer::ClearTargets(Buffer& buffer)
{
    GLint framebufferBefore = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);
    // Scissor and colour mask are reset so the clear reaches every texel of all four components.
    // The pop below restores them along with the clear colour.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    for (GLuint framebuffer : buffer.framebuffers) {
        g_gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glPopAttrib();
    g_gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferBefore));
}

void PassRenderer::Clear()
{
    for (auto& buffer : m_buffers)
        if (buffer && buffer->width > 0)
            ClearTargets(*buffer);
    // The keyboard is reset too, as on a fresh start.
    m_keyboard.Reset();
}

void PassRenderer::Step(const FrameInputs& inputs, const TextureImage* const slots[2])
{
    assert(m_ready);
    // Uploaded even when there are no buffers, because the Image pass's channels also read the
    // keyboard texture.
    UploadKeyboard();
    // A zero or negative size draws nothing and leaves the existing targets as they are.
    if (!HasBuffers() || inputs.width <= 0 || inputs.height <= 0)
        return;

    GLint framebufferBefore = 0, programBefore = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);
    glGetIntegerv(GL_CURRENT_PROGRAM, &programBefore);
    // Saves all attribute state, so the depth, blend, cull, scissor, lighting and viewport changes
    // below do not reach the view's own drawing.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);
    glViewport(0, 0, inputs.width, inputs.height);

    for (int b = 0; b < kBufferPassCount; ++b) {
        Buffer* buffer = m_buffers[b].get();
        if (!buffer)
            continue;
        // The gallery's rule: a change of size starts every buffer again from nothing.
        if (buffer->width != inputs.width || buffer->height != inputs.height)
            MakeTargets(*buffer, inputs.width, inputs.height);
        // Targets are made even for an unlinked program, so passes that read this buffer see a
        // cleared buffer rather than an absent one.
        if (!buffer->program.Linked())
            continue;
        const Pass* pass = m_project.Find(BufferPass(b));
        // Looked up by kind at each step. A buffer whose pass is missing from the project draws
        // with every channel absent.
        const ChannelSet channels = pass ? ChannelsOf(*pass, slots) : ChannelSet{};
        // Example: with read 0 the pass draws into target 1 and read becomes 1; the next step
        // draws into target 0.
        const int write = 1 - buffer->read;
        g_gl.glBindFramebuffer(GL_FRAMEBUFFER, buffer->framebuffers[write]);
        g_gl.glUseProgram(buffer->program.m_program);
        // The editor's uniforms are set first, then the frame quantities, then the channel units
        // and sizes. All of them need the program made current just above.
        buffer->program.ApplyUniforms();
        buffer->program.ApplyFrameUniforms(inputs);
        buffer->program.ApplyChannels(channels.Uniforms());
        BindChannels(channels, m_standIn);
        DrawWholeView();
        // Read from now on: a pass drawn after this one sees this step's frame.
        buffer->read = write;
        // Regenerated after each draw so that readers using a mipmap filter see this frame's
        // levels.
        if (buffer->mipmaps && g_gl.glGenerateMipmap) {
            glBindTexture(GL_TEXTURE_2D, buffer->textures[write]);
            g_gl.glGenerateMipmap(GL_TEXTURE_2D);
        }
    }

    // Units 2 to 6 go back to their textures' own parameters before the saved state is restored.
    UnbindChannelSamplers();
    g_gl.glUseProgram(static_cast<GLuint>(programBefore));
    g_gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferBefore));
    glPopAttrib();
}

std::vector<float> PassRenderer::ReadBuffer(int index) const
{
    const Buffer* buffer = index >= 0 && index < kBufferPassCount ? m_buffers[index].get() : nullptr;
    if (!buffer || buffer->width <= 0)
        return {};
    // Four floats per texel; a 4x2 buffer gives 32 floats.
    std::vector<float> texels(size_t(buffer->width) * size_t(buffer->height) * 4);
    GLint framebufferBefore = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);
    // The read target holds the latest frame, and glReadPixels reads from the framebuffer bound
    // here.
    g_gl.glBindFramebuffer(GL_FRAMEBUFFER, buffer->framebuffers[buffer->read]);
    glReadPixels(0, 0, buffer->width, buffer->height, GL_RGBA, GL_FLOAT, texels.data());
    g_gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferBefore));
    return texels;
}
