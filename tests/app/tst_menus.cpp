// The menus of the main window entry by entry: order, separators, the section submenu, which
// object owns each action, and the toolbar's button style for the screen it starts on.
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/FykGlobals.h"
#include "platform/DataDirs.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// "name" for a named action, its text for an unnamed one, "|" for a separator.
QString entries(const QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("|");
        else
            out << (a->objectName().isEmpty() ? a->text() : a->objectName());
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TstMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        QFile::remove(configFilePath());
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("expected");
        QTest::newRow("File") << "menuFile"
                              << "actionFileOpen actionFileSave actionFileSaveAs | actionFilePrintSetup "
                                 "actionFilePrintPreview actionFilePrint | actionFileExportToWord "
                                 "actionFileExportToImage actionFileExportToExcel | actionFileFixupFirstDepth | "
                                 "actionFileExit";
        QTest::newRow("Params") << "menuInfo" << "actionInfoProject actionResultTableParam actionPrintContent";
        QTest::newRow("View") << "menuView"
                              << QStringLiteral("activeViewWaveListGraph activeViewColorGraph activeViewGrayGraph "
                                                "activeView3DGraph activeViewDataListGraph activeViewHDVGraph "
                                                "activeViewFocusWave 显示剖面 | zoomUp zoomDown");
        QTest::newRow("Analysis") << "menuTool"
                                  << "manualAdjust autoAdjust smartAdjust | signalAmplify imageFilter | zeroFront "
                                     "zeroEnd zeroEndOffset zeroFrontAll zeroEndAll zeroUpper | signalTranslation | "
                                     "undoAction redoAction | invertSection | activeGainView";
        QTest::newRow("Language") << "menuLanguage" << QStringLiteral("简体中文 英文");
        QTest::newRow("Help") << "menuHelp" << "actionAbout";
    }
    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QString, expected);
        MainWindow w{QString()};
        auto *m = w.findChild<QMenu *>(menu);
        QVERIFY2(m, qPrintable(menu));
        QCOMPARE(entries(m), expected);
    }

    void actionsBelongToTheirOwners()
    {
        MainWindow w{QString()};
        QMenu *sections = w.actionShowSection->menu();
        QVERIFY(sections);
        QCOMPARE(sections->parent(), static_cast<QObject *>(&w));
        QVERIFY(!w.actionShowSection->isCheckable());
        QVERIFY(w.actionShowSection->objectName().isEmpty());
        for (QAction *a : {w.showSectionXX, w.showSectionYY, w.showSectionXXYY})
            QCOMPARE(a->parent(), static_cast<QObject *>(sections));
        for (QAction *a : {w.actionLanguageChinese, w.actionLanguageEnglish}) {
            QCOMPARE(a->parent(), static_cast<QObject *>(w.menuLanguage));
            QVERIFY(a->objectName().isEmpty());
        }
        // Every other menu entry is the window's own, so its slot is found by name.
        for (QMenu *m : {w.menuFile, w.menuInfo, w.menuView, w.menuTool, w.menuHelp}) {
            for (QAction *a : m->actions()) {
                if (!a->isSeparator())
                    QVERIFY2(a->parent() == &w, qPrintable(a->text()));
            }
        }
    }

    void toolButtonsShowTextOnlyOnAWideScreen()
    {
        MainWindow w{QString()};
        const bool wide = QGuiApplication::primaryScreen()->availableGeometry().width() >= scaled(1280);
        int withAction = 0;
        for (const QToolButton *b : w.findChildren<QToolButton *>()) {
            if (!b->defaultAction())
                continue;
            ++withAction;
            QCOMPARE(b->toolButtonStyle(), wide ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        }
        QCOMPARE(withAction, 19);
    }
};

QTEST_MAIN(TstMenus)
#include "tst_menus.moc"
