#pragma once
// Text in an OpenGL 1.x picture: bitmap glyphs drawn at the current raster position, as the
// classic window-system font lists do. Each glyph is rendered once with Qt (bold sans at the
// given pixel height; characters the font lacks, such as CJK, come from the system's fallback
// fonts), thresholded to one bit and put into a texture atlas of the current context (one
// atlas per pixel height, further pages when one fills up). A text is then drawn as one batch
// of textured quads in window coordinates at the raster position's depth, where a display list
// per glyph would cost a glBitmap pass of the pipeline per character and frame. The atlases of
// a context go when it is destroyed, so a widget that gets a new context (reparented) builds
// them again instead of using deleted textures.
//
// GUI thread, with a current compatibility context (not a core profile).

class QOpenGLContext;
class QString;

class GlBitmapFont
{
public:
    // Draws text at the current raster position and advances it; the colour is the one current
    // when the raster position was set. Nothing happens without a current context or with an
    // invalid raster position. The GL state the caller set is left as it was.
    static void drawText(int pixelHeight, const QString &text);
    // Glyphs the context holds (every height together).
    static int glyphCount(const QOpenGLContext *context);
};
