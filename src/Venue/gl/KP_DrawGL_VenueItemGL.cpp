/*
 * Draws one venue plane, with its picture as a texture when it has one. GLDraw_VenueItem fills the
 * caller's command list, looks in it for the picture's pool slot, uploads the picture if it is
 * bound there, replays the list and empties the texture again. Loading and releasing both change
 * the bound texture and the texture environment of the current context, so they belong around the
 * replay as a pair.
 */
#include "KP_DrawGL_VenueItemGL.h"

#include "KP_DrawGL_VenueItem.h"
#include "KP_VenueItemBase.h"
#include "W_OpenGL.h"
#include "W_OpenGLGL.h"

#include <QImage>

#include <GL/gl.h>

#include <algorithm>

namespace {

uint32_t PictureTextureName() { return GLTextureName(int32_t{VenuePictureTexturePoolIndex}); }

bool BindsPicture(const TGLDrawList& aList)
{
    const auto& cmds = aList.Get_Commands();
    return std::any_of(cmds.begin(), cmds.end(), [](const TGLDrawCmd& c) {
        return c.Kind == gdc_BindTexture && c.Arg == uint32_t(VenuePictureTexturePoolIndex);
    });
}

} // namespace

bool GLLoad_VenuePicture(const TKPVenueItemBase& aItem)
{
    const QImage* bitmap = aItem.Get_Bitmap();
    if (!bitmap || bitmap->isNull()) return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    QImage picture = *bitmap;
    // Only the sides over the limit shrink the target box, and the aspect ratio is kept: with a
    // limit of 2048, a 4096 x 1000 picture gets the box 2048 x 1000 and becomes 2048 x 500.
    if (maxSize > 0 && (picture.width() > maxSize || picture.height() > maxSize))
        picture = picture.scaled(std::min(picture.width(), int(maxSize)), std::min(picture.height(), int(maxSize)),
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QByteArray rgb = GLBitmapToRGB(picture);
    if (rgb.isEmpty()) return false;

    glBindTexture(GL_TEXTURE_2D, PictureTextureName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // the rows are padded to 4 bytes
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, picture.width(), picture.height(), 0, GL_RGB, GL_UNSIGNED_BYTE,
                 rgb.constData());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, aItem.Get_VenuePicCtrl().Blend ? GL_MODULATE : GL_DECAL);
    return true;
}

void GLRelease_VenuePicture()
{
    glBindTexture(GL_TEXTURE_2D, PictureTextureName());
    // An image of 0 x 0 drops the pixels but keeps the texture name, which belongs to the pool.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

void GLDraw_VenueItem(const TKPDrawGL_VenueItem& aElement, TGLDrawList& aList, uint32_t aGLFontList,
                      TKPShowSet aShowSet, TKPDrawViewTypes aDrawViewType, bool aSimple, bool aPick)
{
    aList.Clear();
    aElement.GlDraw(aList, aGLFontList, aShowSet, aDrawViewType, aSimple, aPick);
    // The filled list decides whether a picture is needed, so this stands between GlDraw and the
    // replay; planes that bind no picture skip the upload.
    const bool picture = BindsPicture(aList) && aElement.Get_VenueItem() && GLLoad_VenuePicture(*aElement.Get_VenueItem());
    GLDrawList(aList);
    if (picture) GLRelease_VenuePicture();
}
