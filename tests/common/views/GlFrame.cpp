/*
 * Reads a view's pixels through its own OpenGL context, sized in device pixels: 400 by 300 at
 * ratio 2 gives 800 by 600.
 */
#include "GlFrame.h"

#include "views/COpenGLControl.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace glframe {

QImage frameAsItStands(COpenGLControl *view)
{
    view->makeCurrent();
    const QSize size = view->size() * view->devicePixelRatio();
    QImage frame(size, QImage::Format_RGBA8888);
    QOpenGLContext::currentContext()->functions()->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA,
                                                                 GL_UNSIGNED_BYTE, frame.bits());
    view->doneCurrent();
    // OpenGL's first row is the bottom one, so the image is flipped.
    return frame.mirrored().convertToFormat(QImage::Format_RGB32);
}

}
