// The Windows font families the program names draw Chinese text once the substitutions are in:
// each resolves to an installed face that has the glyphs, "宋体" to a serif one and the others to
// sans-serif ones; installing twice changes nothing.
#include "platform/ui/FontSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

class TstFontSetup : public QObject
{
    Q_OBJECT

private slots:
    void familiesDrawChinese_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("serif");
        QTest::newRow("微软雅黑") << QStringLiteral("微软雅黑") << false;
        QTest::newRow("黑体") << QStringLiteral("黑体") << false;
        QTest::newRow("宋体") << QStringLiteral("宋体") << true;
    }
    void familiesDrawChinese()
    {
        QFETCH(QString, family);
        QFETCH(bool, serif);
        installFontSubstitutions();
        const QStringList first = QFont::substitutes(family);
        QVERIFY2(!first.isEmpty(), qPrintable(family));
        installFontSubstitutions();
        QCOMPARE(QFont::substitutes(family), first);

        QFont font(family);
        font.setPointSize(12);
        const QString resolved = QFontInfo(font).family();
        QVERIFY2(QFontDatabase().writingSystems(resolved).contains(QFontDatabase::SimplifiedChinese),
                 qPrintable(family + QStringLiteral(" -> ") + resolved));
        // The characters of a report heading, each in the face itself (no fallback needed).
        const QFontMetrics metrics(font);
        for (const QChar c : QStringLiteral("超声波成孔检测报告深度"))
            QVERIFY2(metrics.inFont(c), qPrintable(family + QStringLiteral(": ") + c));
        QVERIFY2(resolved.contains(QStringLiteral("Serif")) == serif,
                 qPrintable(family + QStringLiteral(" -> ") + resolved));
    }
};

QTEST_MAIN(TstFontSetup)
#include "tst_fontsetup.moc"
