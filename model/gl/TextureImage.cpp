/*
 * Wraps one GL texture object filled from an image file or from encoded bytes: Load decodes,
 * Upload (re)defines the object, and the wrap and filter modes are sent at each upload, and at
 * once by SetSampling when the object exists. The name is owned by one TextureImage at a time;
 * moves hand it over and leave 0 behind.
 */
#include "model/gl/TextureImage.h"

#include <utility>

#include "model/core/ImagePixels.h"

// m_wrapModeT is declared after m_wrapMode and takes its default from it, so both directions start
// with wrapMode.
TextureImage::TextureImage(GLint wrapMode) : m_wrapMode(wrapMode) {}

TextureImage::~TextureImage()
{
    // The context must be current here; a moved-from instance holds name 0 and deletes nothing.
    Delete();
}

// The name is taken and 0 is left behind, so other's destructor cannot delete the texture now
// owned here.
TextureImage::TextureImage(TextureImage&& other) noexcept
    : m_kind(other.m_kind),
      m_name(std::exchange(other.m_name, 0)),
      m_width(other.m_width),
      m_height(other.m_height),
      m_minFilter(other.m_minFilter),
      m_magFilter(other.m_magFilter),
      m_fileName(std::move(other.m_fileName)),
      m_wrapMode(other.m_wrapMode),
      m_wrapModeT(other.m_wrapModeT)
{
    other.m_fileName.clear();
}

TextureImage& TextureImage::operator=(TextureImage&& other) noexcept
{
    // Without this check, Delete would free the very texture about to be taken from itself.
    if (this != &other) {
        Delete();
        m_kind = other.m_kind;
        m_name = std::exchange(other.m_name, 0);
        m_width = other.m_width;
        m_height = other.m_height;
        m_minFilter = other.m_minFilter;
        m_magFilter = other.m_magFilter;
        m_fileName = std::move(other.m_fileName);
        other.m_fileName.clear();
        m_wrapMode = other.m_wrapMode;
        m_wrapModeT = other.m_wrapModeT;
    }
    return *this;
}

bool TextureImage::Load(bool flip, const wxString& path)
{
    if (path == "NONE" || path == m_fileName)
        return false;
    if (path.empty()) {
        Delete();
        return false;
    }
    wxImage image;
    if (!LoadTextureFile(image, path))
        return false;
    // GL's first row is the bottom one (t = 0); the file's first row belongs at the top.
    Upload(flip ? image.Mirror(false) : image);
    // The name is recorded only after the upload, so a failed read is tried again on the next call
    // with the same path.
    m_fileName = path;
    return true;
}

bool TextureImage::Load(bool flip, const wxString& name, const std::vector<unsigned char>& bytes)
{
    if (name == m_fileName)
        return false;
    wxImage image;
    if (!LoadTextureBytes(image, bytes))
        return false;
    Upload(flip ? image.Mirror(false) : image);
    m_fileName = name;
    return true;
}

void TextureImage::Upload(const wxImage& image)
{
    if (m_name == 0)
        glGenTextures(1, &m_name);
    glBindTexture(GL_TEXTURE_2D, m_name);
    // Sampling parameters belong to the texture object, so they are sent each time it is bound to
    // be defined.
    SendSampling();
    m_width = image.GetWidth();
    m_height = image.GetHeight();

    // Rows are tightly packed (3 or 4 bytes a pixel); say so, whatever the width, and put
    // the caller's unpack state back afterwards.
    GLint alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    // With alignment 1, a 5-pixel RGB row is read as 15 bytes; at the default of 4, GL would
    // expect 16 and skew every row after the first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // wxImage keeps alpha in a plane of its own, so colour and alpha are packed into one RGBA
    // array first.
    if (image.HasAlpha()) {
        const std::vector<unsigned char> rgba = PackRgba(image.GetData(), image.GetAlpha(), m_width, m_height);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, m_width, m_height, 0, GL_RGB, GL_UNSIGNED_BYTE, image.GetData());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {

GLint GLWrap(TextureWrap wrap)
{
    switch (wrap) {
    case TextureWrap::MirroredRepeat: return GL_MIRRORED_REPEAT;
    case TextureWrap::ClampToEdge: return GL_CLAMP_TO_EDGE;
    case TextureWrap::Repeat:
    default: return GL_REPEAT;
    }
}

GLint GLFilter(TextureFilter filter)
{
    return filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

void TextureImage::SetSampling(const TextureSampling& sampling)
{
    m_wrapMode = GLWrap(sampling.wrapS);
    m_wrapModeT = GLWrap(sampling.wrapT);
    m_minFilter = GLFilter(sampling.minFilter);
    m_magFilter = GLFilter(sampling.magFilter);
    // Without an object, the modes are only kept, and the next Upload sends them.
    if (m_name == 0)
        return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, m_name);
    SendSampling();
    // The caller's binding is put back, unlike Upload, which leaves 0 bound.
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

// To the texture bound to GL_TEXTURE_2D.
void TextureImage::SendSampling() const
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_wrapModeT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_minFilter);
}

bool TextureImage::Delete()
{
    if (m_name == 0)
        return false;
    glDeleteTextures(1, &m_name);
    m_name = 0;
    m_fileName.clear();
    return true;
}
