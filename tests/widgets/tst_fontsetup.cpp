// The Windows font families the program names resolve to installed CJK fonts once the
// substitutions are in, "宋体" to a serif face first; installing twice changes nothing.
#include "platform/ui/FontSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QtTest>

class TstFontSetup : public QObject
{
    Q_OBJECT

private slots:
    void familiesResolveToInstalledCjkFonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("serif");
        QTest::newRow("微软雅黑") << QStringLiteral("微软雅黑") << false;
        QTest::newRow("黑体") << QStringLiteral("黑体") << false;
        QTest::newRow("宋体") << QStringLiteral("宋体") << true;
    }
    void familiesResolveToInstalledCjkFonts()
    {
        QFETCH(QString, family);
        QFETCH(bool, serif);
        installFontSubstitutions();
        const QStringList expected = serif ? cjkSerifSubstitutes() : cjkSubstitutes();
        // Qt keeps substitutes in lower case.
        QStringList lower;
        for (const QString &name : expected)
            lower << name.toLower();
        QCOMPARE(QFont::substitutes(family), lower);
        installFontSubstitutions();
        QCOMPARE(QFont::substitutes(family), lower);

        QFont font(family);
        font.setPointSize(12);
        const QString resolved = QFontInfo(font).family();
        QVERIFY2(expected.contains(resolved), qPrintable(family + QStringLiteral(" -> ") + resolved));
        if (serif)
            QVERIFY2(resolved.contains(QStringLiteral("Serif")), qPrintable(resolved));
    }
};

QTEST_MAIN(TstFontSetup)
#include "tst_fontsetup.moc"
