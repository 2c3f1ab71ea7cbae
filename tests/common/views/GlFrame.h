#pragma once
// The frame a 3D view holds for the window, read back as it stands: a grab would draw it anew,
// which hides what the window was given.

#include <QImage>

class COpenGLControl;

namespace glframe {

QImage frameAsItStands(COpenGLControl *view);

}
