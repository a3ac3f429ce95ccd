/*
 * Binds a material's texture, loaded from the bytes it carries or from a file path, and sends its
 * colours when asked.
 */
#include "model/gl/Material.h"

const char* const kWhiteTexturePath = "Resource/White.png";

void Material::Apply(bool applyColours)
{
    // Carried bytes take precedence over the path; with neither bytes nor a path, the white
    // texture is bound.
    if (textureBytes)
        texture.Load(true, wxString(texturePath.c_str(), *wxConvFileName), *textureBytes);
    else
        texture.Load(
            true, texturePath.empty() ? wxString(kWhiteTexturePath) : wxString(texturePath.c_str(), *wxConvFileName));
    glBindTexture(texture.Target(), texture.Name());
    if (applyColours) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
    }
}
