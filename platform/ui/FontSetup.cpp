#include "platform/ui/FontSetup.h"

#include <QFont>

QStringList cjkSubstitutes()
{
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback")};
}

void installFontSubstitutions()
{
    const QString family = QStringLiteral("微软雅黑");
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitutions(family, cjkSubstitutes());
}
