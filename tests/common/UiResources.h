#pragma once
// For user-interface tests below the shell: the built-in resources (English catalogue, icons)
// linked into the test as objects, and the language switched as the program switches it.
// Header only: only tests that link the resources include it.

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

inline void initUiResources()
{
    Q_INIT_RESOURCE(fyk);
}

namespace uitest {

// "en_US" loads the English catalogue; any other value leaves the Chinese source texts.
inline void setLanguage(const QString &lang)
{
    static QTranslator s_translator;
    QCoreApplication::removeTranslator(&s_translator);
    if (lang == QLatin1String("en_US") && s_translator.load(QStringLiteral(":/Resources/translations/lan_en.qm")))
        QCoreApplication::installTranslator(&s_translator);
}

} // namespace uitest
