#include "GlBitmapFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <vector>

namespace {

// The glyph lists of one context, keyed by (pixel height, code point).
struct ContextGlyphs {
    QHash<quint64, GLuint> lists;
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
    // Lists are freed only where the dying context is current; otherwise they go with it.
    if (QOpenGLContext::currentContext() == context) {
        if (auto *f = context->versionFunctions<QOpenGLFunctions_2_0>()) {
            for (GLuint list : qAsConst(it->lists))
                f->glDeleteLists(list, 1);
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

// Renders one character and compiles it into a new display list: glBitmap with the baseline
// at the raster position, advancing by the character's width.
GLuint compileGlyph(QOpenGLFunctions_2_0 *f, int pixelHeight, uint codePoint)
{
    const QFont font = glyphFont(pixelHeight);
    const QFontMetrics metrics(font);
    const QString text = QString::fromUcs4(&codePoint, 1);
    const int advance = metrics.horizontalAdvance(text);
    const QRect box = metrics.boundingRect(text);
    const int pad = std::max(0, -box.left());
    const int width = std::max(1, std::max(advance, box.right() + 1) + pad);
    const int height = std::max(1, metrics.ascent() + metrics.descent());

    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(pad, metrics.ascent(), text);
    }

    const int rowBytes = (width + 7) / 8;
    std::vector<GLubyte> bits(size_t(rowBytes * height), 0);
    for (int y = 0; y < height; ++y) {
        const uchar *row = image.constScanLine(height - 1 - y); // bitmap rows run bottom-up
        GLubyte *out = bits.data() + size_t(y * rowBytes);
        for (int x = 0; x < width; ++x) {
            if (row[x] >= 128)
                out[x / 8] |= GLubyte(0x80u >> (x % 8));
        }
    }

    GLint alignment = 4;
    f->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLuint list = f->glGenLists(1);
    if (list != 0) {
        f->glNewList(list, GL_COMPILE);
        f->glBitmap(width, height, GLfloat(pad), GLfloat(metrics.descent()), GLfloat(advance), 0.0f, bits.data());
        f->glEndList();
    }
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return list;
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
    auto it = registry().find(context);
    if (it == registry().end()) {
        it = registry().insert(context, ContextGlyphs());
        it->destroyed = QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, context,
                                         [context] { forgetContext(context); }, Qt::DirectConnection);
    }
    for (uint cp : text.toUcs4()) {
        const quint64 key = (quint64(uint(pixelHeight)) << 32) | cp;
        GLuint list = it->lists.value(key, 0);
        if (list == 0) {
            list = compileGlyph(f, pixelHeight, cp);
            if (list == 0)
                continue;
            it->lists.insert(key, list);
        }
        f->glCallList(list);
    }
}

int GlBitmapFont::glyphListCount(const QOpenGLContext *context)
{
    auto it = registry().constFind(context);
    return it == registry().constEnd() ? 0 : it->lists.size();
}
