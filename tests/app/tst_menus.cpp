// The menus of the main window entry by entry: order, separators, the section submenu, which
// object owns each action, and the toolbar's button style for the screen it starts on.
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/FykGlobals.h"
#include "platform/DataDirs.h"
#include "common/views/Retranslation.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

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
        // The program's own font: the toolbar's labels are weighed in it.
        applyApplicationFont(*qApp);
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
        QMenu *sections = w.action(QStringLiteral("actionShowSection"))->menu();
        QVERIFY(sections);
        QCOMPARE(sections->parent(), static_cast<QObject *>(&w));
        QVERIFY(!w.action(QStringLiteral("actionShowSection"))->isCheckable());
        QVERIFY(w.action(QStringLiteral("actionShowSection"))->objectName().isEmpty());
        for (QAction *a : {w.action(QStringLiteral("showSectionXX")), w.action(QStringLiteral("showSectionYY")), w.action(QStringLiteral("showSectionXXYY"))})
            QCOMPARE(a->parent(), static_cast<QObject *>(sections));
        for (QAction *a : {w.action(QStringLiteral("actionLanguageChinese")), w.action(QStringLiteral("actionLanguageEnglish"))}) {
            QCOMPARE(a->parent(), static_cast<QObject *>(w.findChild<QMenu *>(QStringLiteral("menuLanguage"))));
            QVERIFY(a->objectName().isEmpty());
        }
        // Every other menu entry is the window's own, so its slot is found by name.
        for (const char *name : {"menuFile", "menuInfo", "menuView", "menuTool", "menuHelp"}) {
            for (QAction *a : w.findChild<QMenu *>(QLatin1String(name))->actions()) {
                if (!a->isSeparator())
                    QVERIFY2(a->parent() == &w, qPrintable(a->text()));
            }
        }
    }

    // The toolbar's buttons in their order, each showing the menu's own action.
    void toolbarEntries()
    {
        MainWindow w{QString()};
        auto *bar = w.findChild<QToolBar *>();
        QVERIFY(bar);
        QStringList out;
        for (QAction *a : bar->actions()) {
            if (a->isSeparator()) {
                out << QStringLiteral("|");
                continue;
            }
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
            QVERIFY2(button && button->defaultAction(), qPrintable(a->text()));
            out << button->defaultAction()->objectName();
        }
        QCOMPARE(out.join(QLatin1Char(' ')),
                 QStringLiteral("actionFileOpen actionFileSave actionFileSaveAs actionFilePrintSetup "
                                "actionFilePrintPreview actionFilePrint actionFileExportToImage actionFileExportToWord "
                                "actionFileExportToExcel | activeViewWaveListGraph activeViewColorGraph "
                                "activeViewGrayGraph activeView3DGraph activeViewHDVGraph activeViewDataListGraph | "
                                "activeGainView manualAdjust | undoAction redoAction |"));
    }

    // Text under the icons only when the desktop the window opens on is 1280 screen pixels wide
    // or more and the labelled bar fits in it, decided at the start. The offscreen desktop is
    // 800 pixels wide; the screen factor moves the threshold across it (1280 x 0.625 is exactly
    // 800), but nineteen labelled buttons are wider than 800 pixels: icons only there too.
    void toolButtonStyleFollowsTheDesktopWidth_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("labelled");
        QTest::newRow("narrower than the threshold") << 1.0 << false;
        QTest::newRow("just narrower") << 0.63 << false;
        QTest::newRow("exactly the threshold, labels too wide") << 0.625 << false;
        QTest::newRow("wider than the threshold, labels too wide") << 0.5 << false;
    }
    void toolButtonStyleFollowsTheDesktopWidth()
    {
        QFETCH(double, factor);
        QFETCH(bool, labelled);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().width(), 800);
        const double previous = screenScaleFactor();
        setScreenScaleFactor(factor);
        MainWindow w{QString()};
        setScreenScaleFactor(previous);
        const Qt::ToolButtonStyle expected = labelled ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
        // Resizing the window later changes nothing.
        w.resize(labelled ? 600 : 1600, 700);
        bool seen = false;
        for (const QToolButton *b : w.findChildren<QToolButton *>()) {
            if (!b->defaultAction())
                continue;
            seen = true;
            QVERIFY2(b->toolButtonStyle() == expected, qPrintable(b->defaultAction()->objectName()));
        }
        QVERIFY(seen);
    }

    // When the language changes the labels are weighed again in the window's width: labelled
    // while the labelled bar fits, icons only where longer labels would push the last buttons
    // (manual adjust, undo, redo) behind the bar's overflow arrow. Every button stays on the bar.
    void toolButtonsFitAfterALanguageChange_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("labelled");
        QTest::newRow("Chinese, 1366") << false << 1366 << true;
        QTest::newRow("English, 1366") << true << 1366 << false;
        QTest::newRow("English, 1920") << true << 1920 << true;
    }
    void toolButtonsFitAfterALanguageChange()
    {
        QFETCH(bool, english);
        QFETCH(int, width);
        QFETCH(bool, labelled);
        MainWindow w{QString()};
        w.setWindowState(Qt::WindowNoState);
        w.resize(width, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.width(), width);
        std::unique_ptr<retranslation::EnglishScope> scope;
        if (english) {
            scope = std::make_unique<retranslation::EnglishScope>();
            QVERIFY(scope->isLoaded());
        } else {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(&w, &change);
        }
        QCoreApplication::processEvents();
        auto *bar = w.findChild<QToolBar *>();
        const Qt::ToolButtonStyle expected = labelled ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
        int buttons = 0;
        for (QAction *a : bar->actions()) {
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
            if (!button)
                continue;
            ++buttons;
            const QString name = button->defaultAction()->objectName();
            QVERIFY2(button->toolButtonStyle() == expected,
                     qPrintable(QStringLiteral("%1; the labelled bar is %2 wide").arg(name).arg(bar->sizeHint().width())));
            QVERIFY2(button->isVisible() && bar->rect().contains(button->geometry()), qPrintable(name));
        }
        QCOMPARE(buttons, 19);
    }
};

QTEST_MAIN(TstMenus)
#include "tst_menus.moc"
