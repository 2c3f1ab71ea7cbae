#pragma once
// Text in an OpenGL 1.x picture: bitmap glyphs drawn at the current raster position, as the
// classic window-system font lists do. Each glyph is rendered once with Qt (bold sans at the
// given pixel height; characters the font lacks, such as CJK, come from the system's fallback
// fonts), turned into a one-bit bitmap and kept in a display list of the current context. The
// lists of a context go when it is destroyed, so a widget that gets a new context (reparented)
// builds them again instead of calling deleted lists.
//
// GUI thread, with a current compatibility context (not a core profile).

class QOpenGLContext;
class QString;

class GlBitmapFont
{
public:
    // Draws text at the current raster position and advances it; the colour is the one current
    // when the raster position was set. Nothing happens without a current context.
    static void drawText(int pixelHeight, const QString &text);
    // Glyph lists the context holds (every height together).
    static int glyphListCount(const QOpenGLContext *context);
};
