#pragma once
// The interface font "微软雅黑" is not installed on Linux; it is mapped onto the installed CJK
// fonts so that every Chinese text renders.

#include <QString>
#include <QStringList>

// The families "微软雅黑" maps to, in order of preference.
QStringList cjkSubstitutes();
// Installs the substitution once; safe to call again.
void installFontSubstitutions();
