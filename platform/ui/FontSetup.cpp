/*
 * Registers CJK fallback families with Qt for three Windows font names, so that a later QFont
 * asking for one of them resolves to a listed face.
 */
#include "platform/ui/FontSetup.h"

#include <QFont>

QStringList cjkSubstitutes()
{
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback")};
}

QStringList cjkSerifSubstitutes()
{
    return QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK TC")} + cjkSubstitutes();
}

namespace {

void substituteOnce(const QString &family, const QStringList &substitutes)
{
    // A family that already has substitutes, from an earlier call or elsewhere, keeps them
    // unchanged.
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitutions(family, substitutes);
}

} // namespace

void installFontSubstitutions()
{
    substituteOnce(QStringLiteral("微软雅黑"), cjkSubstitutes());
    substituteOnce(QStringLiteral("黑体"), cjkSubstitutes());
    substituteOnce(QStringLiteral("宋体"), cjkSerifSubstitutes());
}
