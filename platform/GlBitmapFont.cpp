#include "GlBitmapFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Side of one atlas page in texels: room for a few hundred glyphs of the largest text height.
constexpr int kPageSize = 512;

// One glyph in its page: the texel box, where the box sits against the pen (as glBitmap's
// origin) and how far the pen moves on.
struct Glyph {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
    int originX = 0, originY = 0;
    int advance = 0;
};

// The glyphs of one pixel height: pages filled row by row, left to right.
struct Atlas {
    std::vector<GLuint> pages;
    QHash<uint, Glyph> glyphs;
    int penX = 0, penY = 0, rowHeight = 0;
};

struct ContextGlyphs {
    QHash<int, Atlas> atlases; // by pixel height
    QMetaObject::Connection destroyed;
};

QHash<const QOpenGLContext *, ContextGlyphs> &registry()
{
    static QHash<const QOpenGLContext *, ContextGlyphs> glyphs;
    return glyphs;
}

void forgetContext(QOpenGLContext *context)
{
    auto it = registry().find(context);
    if (it == registry().end())
        return;
    // Textures are freed only where the dying context is current; otherwise they go with it.
    if (QOpenGLContext::currentContext() == context) {
        if (auto *f = context->versionFunctions<QOpenGLFunctions_2_0>()) {
            for (const Atlas &atlas : qAsConst(it->atlases))
                if (!atlas.pages.empty())
                    f->glDeleteTextures(GLsizei(atlas.pages.size()), atlas.pages.data());
        }
    }
    QObject::disconnect(it->destroyed);
    registry().erase(it);
}

QFont glyphFont(int pixelHeight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

GLuint newPage(QOpenGLFunctions_2_0 *f)
{
    GLuint texture = 0;
    f->glGenTextures(1, &texture);
    if (texture == 0)
        return 0;
    f->glBindTexture(GL_TEXTURE_2D, texture);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only the glyph boxes are ever sampled, so the page needs no clearing.
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, kPageSize, kPageSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

// Renders one character, keeps its pixels (fully opaque or fully clear, as a bitmap) in the
// atlas and returns its place; a glyph without a page (no texture) draws nothing.
Glyph addGlyph(QOpenGLFunctions_2_0 *f, Atlas &atlas, int pixelHeight, uint codePoint)
{
    const QFont font = glyphFont(pixelHeight);
    const QFontMetrics metrics(font);
    const QString text = QString::fromUcs4(&codePoint, 1);
    Glyph g;
    g.advance = metrics.horizontalAdvance(text);
    const QRect box = metrics.boundingRect(text);
    const int pad = std::max(0, -box.left());
    g.width = std::min(kPageSize, std::max(1, std::max(g.advance, box.right() + 1) + pad));
    g.height = std::min(kPageSize, std::max(1, metrics.ascent() + metrics.descent()));
    g.originX = pad;
    g.originY = metrics.descent();

    QImage image(g.width, g.height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(pad, metrics.ascent(), text);
    }
    // Rows bottom-up, as the texture's t runs; one texel gap keeps neighbours apart.
    std::vector<GLubyte> alpha(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        const uchar *row = image.constScanLine(g.height - 1 - y);
        GLubyte *out = alpha.data() + size_t(y) * size_t(g.width);
        for (int x = 0; x < g.width; ++x)
            out[x] = row[x] >= 128 ? 255 : 0;
    }

    if (atlas.penX + g.width > kPageSize) {
        atlas.penX = 0;
        atlas.penY += atlas.rowHeight + 1;
        atlas.rowHeight = 0;
    }
    if (atlas.pages.empty() || atlas.penY + g.height > kPageSize) {
        const GLuint page = newPage(f);
        if (page == 0)
            return g;
        atlas.pages.push_back(page);
        atlas.penX = atlas.penY = atlas.rowHeight = 0;
    }
    g.page = int(atlas.pages.size()) - 1;
    g.x = atlas.penX;
    g.y = atlas.penY;
    atlas.penX += g.width + 1;
    atlas.rowHeight = std::max(atlas.rowHeight, g.height);

    GLint alignment = 4;
    f->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    f->glBindTexture(GL_TEXTURE_2D, atlas.pages[size_t(g.page)]);
    f->glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.width, g.height, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return g;
}

} // namespace

void GlBitmapFont::drawText(int pixelHeight, const QString &text)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context || text.isEmpty() || pixelHeight <= 0)
        return;
    auto *f = context->versionFunctions<QOpenGLFunctions_2_0>();
    if (!f)
        return;
    GLint valid = GL_FALSE;
    f->glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid)
        return; // glBitmap would draw nothing and leave the position as it is
    GLfloat raster[4], colour[4];
    GLint viewport[4];
    f->glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    f->glGetFloatv(GL_CURRENT_RASTER_COLOR, colour);
    f->glGetIntegerv(GL_VIEWPORT, viewport);

    auto it = registry().find(context);
    if (it == registry().end()) {
        it = registry().insert(context, ContextGlyphs());
        it->destroyed = QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, context,
                                         [context] { forgetContext(context); }, Qt::DirectConnection);
    }
    Atlas &atlas = it->atlases[pixelHeight];

    // Every state the quads need is set here and put back afterwards: the caller's matrices,
    // enables, texture binding, colour, depth range and viewport.
    f->glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT
                    | GL_TRANSFORM_BIT | GL_POLYGON_BIT);
    f->glActiveTexture(GL_TEXTURE0);
    std::vector<Glyph> glyphs;
    const QVector<uint> codePoints = text.toUcs4();
    glyphs.reserve(size_t(codePoints.size()));
    for (uint cp : codePoints) {
        auto g = atlas.glyphs.constFind(cp);
        if (g == atlas.glyphs.constEnd())
            g = atlas.glyphs.insert(cp, addGlyph(f, atlas, pixelHeight, cp));
        glyphs.push_back(*g);
    }

    // Window coordinates with the raster position's depth: vertex z d lands at depth d.
    f->glDepthRange(0.0, 1.0);
    f->glMatrixMode(GL_PROJECTION);
    f->glPushMatrix();
    f->glLoadIdentity();
    f->glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], 0.0, -1.0);
    f->glMatrixMode(GL_MODELVIEW);
    f->glPushMatrix();
    f->glLoadIdentity();

    f->glDisable(GL_LIGHTING);
    f->glDisable(GL_CULL_FACE);
    f->glDisable(GL_TEXTURE_1D);
    f->glEnable(GL_TEXTURE_2D);
    f->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    f->glEnable(GL_ALPHA_TEST); // a texel is set or clear, as a bitmap's bit
    f->glAlphaFunc(GL_GREATER, 0.5f);
    f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    f->glColor4fv(colour);

    const float inv = 1.0f / float(kPageSize);
    float pen = 0.0f;
    int boundPage = -1;
    bool open = false;
    for (const Glyph &g : glyphs) {
        if (g.page >= 0) {
            if (g.page != boundPage) {
                if (open)
                    f->glEnd();
                f->glBindTexture(GL_TEXTURE_2D, atlas.pages[size_t(g.page)]);
                boundPage = g.page;
                f->glBegin(GL_QUADS);
                open = true;
            }
            // The pixel box glBitmap would fill for this glyph.
            const float x0 = std::floor(raster[0] + pen - float(g.originX));
            const float y0 = std::floor(raster[1] - float(g.originY));
            const float x1 = x0 + float(g.width), y1 = y0 + float(g.height);
            const float s0 = float(g.x) * inv, t0 = float(g.y) * inv;
            const float s1 = float(g.x + g.width) * inv, t1 = float(g.y + g.height) * inv;
            f->glTexCoord2f(s0, t0);
            f->glVertex3f(x0, y0, raster[2]);
            f->glTexCoord2f(s1, t0);
            f->glVertex3f(x1, y0, raster[2]);
            f->glTexCoord2f(s1, t1);
            f->glVertex3f(x1, y1, raster[2]);
            f->glTexCoord2f(s0, t1);
            f->glVertex3f(x0, y1, raster[2]);
        }
        pen += float(g.advance);
    }
    if (open)
        f->glEnd();

    f->glPopMatrix();
    f->glMatrixMode(GL_PROJECTION);
    f->glPopMatrix();
    f->glPopAttrib();
    // The raster position moves on by the whole text, as the glyphs' bitmaps would move it.
    f->glBitmap(0, 0, 0.0f, 0.0f, pen, 0.0f, nullptr);
}

int GlBitmapFont::glyphCount(const QOpenGLContext *context)
{
    auto it = registry().constFind(context);
    if (it == registry().constEnd())
        return 0;
    int count = 0;
    for (const Atlas &atlas : it->atlases)
        count += atlas.glyphs.size();
    return count;
}
