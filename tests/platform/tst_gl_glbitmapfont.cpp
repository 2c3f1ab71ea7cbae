// Bitmap text in a GL 1.x picture: glyphs land at the raster position in the current colour and
// advance it, a full-width CJK colon comes from the system's fallback font, each height keeps
// its own glyphs, and a context's glyph lists go with the context (a new context builds its own
// without GL errors). The text block's first line is also saved as a picture, to see the glyphs
// the pixel checks only count.

#include "platform/GlBitmapFont.h"

#include <QDir>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_0>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 100;

// A current compatibility context with a framebuffer of kWidth x kHeight, pixel coordinates
// with y up.
struct GlCanvas {
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    QOpenGLFunctions_2_0 *f = nullptr;

    bool open()
    {
        surface.create();
        context.reset(new QOpenGLContext);
        if (!context->create() || !context->makeCurrent(&surface))
            return false;
        f = context->versionFunctions<QOpenGLFunctions_2_0>();
        if (!f || !f->initializeOpenGLFunctions())
            return false;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo.reset(new QOpenGLFramebufferObject(kWidth, kHeight, format));
        fbo->bind();
        f->glViewport(0, 0, kWidth, kHeight);
        f->glMatrixMode(GL_PROJECTION);
        f->glLoadIdentity();
        f->glOrtho(0, kWidth, 0, kHeight, -1, 1);
        f->glMatrixMode(GL_MODELVIEW);
        f->glLoadIdentity();
        f->glClearColor(1, 1, 1, 1);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }

    void textAt(int x, int y, int height, const QString &text, QColor colour = Qt::black)
    {
        f->glColor3f(GLfloat(colour.redF()), GLfloat(colour.greenF()), GLfloat(colour.blueF()));
        f->glRasterPos2i(x, y);
        GlBitmapFont::drawText(height, text);
    }

    QImage image()
    {
        f->glFinish();
        return fbo->toImage().convertToFormat(QImage::Format_RGB32);
    }

    void close()
    {
        fbo.reset();
        context->doneCurrent();
        context.reset();
    }
};

// Box (image coordinates, y down) of the pixels of one colour; null when there are none.
QRect boxOf(const QImage &image, QColor colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TstGlBitmapFont : public QObject
{
    Q_OBJECT

private slots:
    void glyphsAtTheRasterPosition()
    {
        GlCanvas canvas;
        QVERIFY(canvas.open());
        canvas.textAt(20, 40, 18, QStringLiteral("X'"));
        const QImage image = canvas.image();
        const QRect box = boxOf(image, Qt::black);
        QVERIFY(!box.isNull());
        // Baseline at y 40 from the bottom: capitals stand above it, about the pixel height tall.
        const int baselineRow = kHeight - 1 - 40;
        QVERIFY2(box.left() >= 20 && box.left() <= 23, qPrintable(QString::number(box.left())));
        QVERIFY(box.bottom() <= baselineRow + 1 && box.bottom() >= baselineRow - 1);
        QVERIFY(box.height() >= 10 && box.height() <= 18);
        QVERIFY(box.width() >= 12 && box.width() <= 30);
        QCOMPARE(int(canvas.f->glGetError()), int(GL_NO_ERROR));
        canvas.close();
    }

    void advancesColoursAndHeights()
    {
        GlCanvas canvas;
        QVERIFY(canvas.open());
        canvas.textAt(10, 60, 18, QStringLiteral("X"), Qt::red);
        canvas.textAt(10, 20, 18, QStringLiteral("XXX"), Qt::blue);
        canvas.textAt(200, 20, 28, QStringLiteral("X"), QColor(0, 255, 0));
        const QImage image = canvas.image();
        const QRect one = boxOf(image, Qt::red);
        const QRect three = boxOf(image, Qt::blue);
        const QRect big = boxOf(image, QColor(0, 255, 0));
        QVERIFY(!one.isNull() && !three.isNull() && !big.isNull());
        QVERIFY(three.width() > 2 * one.width());       // each glyph moved the raster position on
        QVERIFY(big.height() > one.height() * 4 / 3);   // 28 px glyphs are not the 18 px ones
        // One glyph per height and character: X at 18 and at 28.
        QCOMPARE(GlBitmapFont::glyphCount(canvas.context.get()), 2);
        canvas.close();
    }

    void cjkColonFromTheFallbackFont()
    {
        GlCanvas canvas;
        QVERIFY(canvas.open());
        canvas.textAt(20, 40, 28, QString::fromUtf8("\xEF\xBC\x9A"));
        const QRect box = boxOf(canvas.image(), Qt::black);
        QVERIFY(!box.isNull());
        QVERIFY(box.height() >= 8); // two dots one above the other
        canvas.close();
    }

    void glyphsGoWithTheirContext()
    {
        QOpenGLContext *first = nullptr;
        {
            GlCanvas canvas;
            QVERIFY(canvas.open());
            canvas.textAt(5, 5, 18, QStringLiteral("AB"));
            first = canvas.context.get();
            QCOMPARE(GlBitmapFont::glyphCount(first), 2);
            canvas.close();
        }
        QCOMPARE(GlBitmapFont::glyphCount(first), 0);
        GlCanvas again;
        QVERIFY(again.open());
        again.textAt(20, 40, 18, QStringLiteral("AB"));
        QCOMPARE(int(again.f->glGetError()), int(GL_NO_ERROR));
        QVERIFY(!boxOf(again.image(), Qt::black).isNull());
        again.close();
    }

    void moreGlyphsThanOnePage()
    {
        // Some hundreds of distinct 28-pixel CJK characters fill more than one atlas page; the
        // first and the last of them are drawn, each at its own place.
        GlCanvas canvas;
        QVERIFY(canvas.open());
        QString many;
        for (uint cp = 0x4E00; cp < 0x4E00 + 600; ++cp)
            many += QChar(cp);
        canvas.textAt(0, 70, 28, many); // in black, mostly past the right edge
        canvas.textAt(20, 40, 28, many.left(1), Qt::red);
        canvas.textAt(200, 40, 28, many.right(1), Qt::blue);
        const QImage image = canvas.image();
        QCOMPARE(int(canvas.f->glGetError()), int(GL_NO_ERROR));
        QVERIFY(GlBitmapFont::glyphCount(canvas.context.get()) >= 600);
        const QRect first = boxOf(image, Qt::red);
        const QRect last = boxOf(image, Qt::blue);
        QVERIFY(!first.isNull() && !last.isNull());
        QVERIFY(first.right() < 60 && last.left() >= 195);
        canvas.close();
    }

    void callersStateKept()
    {
        // The caller's matrices, colour, texture and blending switches are as before the text,
        // and the raster position has moved on.
        GlCanvas canvas;
        QVERIFY(canvas.open());
        canvas.f->glMatrixMode(GL_MODELVIEW);
        canvas.f->glTranslatef(3.0f, 4.0f, 0.0f);
        canvas.f->glEnable(GL_DEPTH_TEST);
        canvas.f->glColor3f(0.25f, 0.5f, 0.75f);
        canvas.f->glRasterPos2i(10, 10);
        GLfloat before[4];
        canvas.f->glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
        GlBitmapFont::drawText(18, QStringLiteral("AB"));
        GLfloat after[4], colour[4], modelview[16];
        canvas.f->glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
        canvas.f->glGetFloatv(GL_CURRENT_COLOR, colour);
        canvas.f->glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        QVERIFY(after[0] > before[0] + 15);
        QCOMPARE(after[1], before[1]);
        QCOMPARE(colour[0], 0.25f);
        QCOMPARE(colour[2], 0.75f);
        QCOMPARE(modelview[12], 3.0f);
        QCOMPARE(modelview[13], 4.0f);
        QVERIFY(canvas.f->glIsEnabled(GL_DEPTH_TEST));
        QVERIFY(!canvas.f->glIsEnabled(GL_TEXTURE_2D));
        QVERIFY(!canvas.f->glIsEnabled(GL_ALPHA_TEST));
        GLint mode = 0;
        canvas.f->glGetIntegerv(GL_MATRIX_MODE, &mode);
        QCOMPARE(mode, GLint(GL_MODELVIEW));
        QCOMPARE(int(canvas.f->glGetError()), int(GL_NO_ERROR));
        canvas.close();
    }

    void nothingWithoutAContext()
    {
        QVERIFY(!QOpenGLContext::currentContext());
        GlBitmapFont::drawText(18, QStringLiteral("X")); // no context: nothing, no crash
    }

    void textBlockPicture()
    {
        GlCanvas canvas;
        QVERIFY(canvas.open());
        const QString line = QString::fromUtf8("[Depth]\xEF\xBC\x9A" "12.35 m");
        canvas.textAt(10, 60, 18, line);
        canvas.textAt(10, 20, 28, line);
        const QImage image = canvas.image();
        const QString dir = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!dir.isEmpty() && QDir().mkpath(dir))
            QVERIFY(image.save(dir + QStringLiteral("/gl-text.png")));
        const QRect box = boxOf(image, Qt::black);
        QVERIFY(box.width() > 150);
        canvas.close();
    }
};

QTEST_MAIN(TstGlBitmapFont)
#include "tst_gl_glbitmapfont.moc"
