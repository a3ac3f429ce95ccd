#pragma once
// One image file in one GL texture object, at its natural size (no power-of-two resizing, no
// mipmaps). Owns the object: it is deleted with the TextureImage, so a TextureImage is
// destroyed only while the view's context is current. Movable, not copyable.

#include <vector>

#include <GL/gl.h>

#include <wx/image.h>
#include <wx/string.h>

#include "model/core/TextureSampling.h"
#include "model/images/TextureFile.h"

class TextureImage {
public:
    explicit TextureImage(GLint wrapMode = GL_CLAMP_TO_EDGE);
    explicit TextureImage(const TextureSampling& sampling) : TextureImage(GL_REPEAT) { SetSampling(sampling); }
    ~TextureImage();
    TextureImage(TextureImage&& other) noexcept;
    TextureImage& operator=(TextureImage&& other) noexcept;
    TextureImage(const TextureImage&) = delete;
    TextureImage& operator=(const TextureImage&) = delete;

    // Brings the file at path into the texture. "NONE" changes nothing; the path already held
    // reads nothing; an empty path deletes the texture. A file that cannot be read leaves the
    // previous image in place. With flip the file's first row lands at t = 1. True when a new
    // image was uploaded. Precondition: the view's context is current.
    bool Load(bool flip, const wxString& path);
    // The same for an encoded image in memory, which name stands for: bytes are decoded only
    // when name differs from the one held.
    bool Load(bool flip, const wxString& name, const std::vector<unsigned char>& bytes);
    // (Re)defines the texture object from image, leaving GL's unpack state as it found it.
    void Upload(const wxImage& image);
    // How the texture is read past its edges and between texels: kept for every upload, and
    // sent at once to a texture object that exists. Precondition then: the context is current.
    void SetSampling(const TextureSampling& sampling);
    // Deletes the texture object and forgets the file name; false when there was none.
    bool Delete();

    GLenum Target() const { return m_kind == 1 ? GL_TEXTURE_1D : GL_TEXTURE_2D; }
    GLuint Name() const { return m_name; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const wxString& FileName() const { return m_fileName; }

private:
    int m_kind = 2;
    GLuint m_name = 0;
    int m_width = 0;
    int m_height = 0;
    GLint m_minFilter = GL_LINEAR;
    GLint m_magFilter = GL_LINEAR;
    wxString m_fileName;
    GLint m_wrapMode;
    GLint m_wrapModeT = m_wrapMode;  // the same but where a model's image says otherwise

    void SendSampling() const;
};
