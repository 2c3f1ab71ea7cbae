#pragma once
// The Windows font families the program names ("微软雅黑", "黑体", "宋体") are not installed on
// Linux; each is mapped onto the installed CJK fonts so that every Chinese text renders, the
// serif "宋体" onto a serif face first.

#include <QString>
#include <QStringList>

// The sans-serif families "微软雅黑" and "黑体" map to, in order of preference.
QStringList cjkSubstitutes();
// The families "宋体" maps to: the serif CJK faces, then the sans-serif ones.
QStringList cjkSerifSubstitutes();
// Installs the substitutions once; safe to call again.
void installFontSubstitutions();
