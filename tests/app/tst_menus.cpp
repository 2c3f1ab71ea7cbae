// The menus of the main window: every entry reaches its slot, which object owns each action, the
// toolbar's buttons show the menus' own actions, and the buttons' style follows the window's
// width and language.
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
#include <QMetaMethod>
#include <QSet>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>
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

    // Every entry of the menus reaches a slot of the window: the entries join their slots by
    // name (on_<object name>_triggered), so an entry whose name has no slot would do nothing
    // and a slot whose name has no entry would never run (but the folder export's, which has
    // none). The two language entries have handlers of their own and no name; the section entry
    // opens its submenu.
    void everyEntryReachesItsSlot()
    {
        MainWindow w{QString()};
        QSet<QByteArray> handlers;
        const QMetaObject *meta = w.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QByteArray signature = meta->method(i).methodSignature();
            if (signature.startsWith("on_") && signature.endsWith("_triggered()"))
                handlers << signature;
        }
        QSet<QByteArray> reached;
        QList<QAction *> entries;
        std::function<void(QMenu *)> collect = [&](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (a->menu())
                    collect(a->menu());
                else if (!a->isSeparator())
                    entries << a;
            }
        };
        for (QAction *title : w.menuBar()->actions())
            if (title->menu())
                collect(title->menu());
        int unnamed = 0;
        for (QAction *a : entries) {
            if (a->objectName().isEmpty()) {
                ++unnamed;
                continue;
            }
            const QByteArray slot = "on_" + a->objectName().toLatin1() + "_triggered()";
            QVERIFY2(handlers.contains(slot), qPrintable(a->text()));
            reached << slot;
        }
        QCOMPARE(unnamed, 2); // the language entries
        // The folder export's slot has no entry: it is reached only by invoking it.
        handlers.remove("on_actionFileAllExportToExcel_triggered()");
        for (const QByteArray &slot : handlers)
            QVERIFY2(reached.contains(slot), slot.constData());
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

    // The toolbar's nineteen buttons each show an action of the menus, the same object, so that
    // a command disabled or checked in a menu is so on its button too; no action has two buttons.
    void toolbarShowsTheMenusOwnActions()
    {
        MainWindow w{QString()};
        QSet<QAction *> inMenus;
        std::function<void(QMenu *)> collect = [&](QMenu *menu) {
            for (QAction *a : menu->actions())
                a->menu() ? collect(a->menu()) : void(inMenus << a);
        };
        for (QAction *title : w.menuBar()->actions())
            if (title->menu())
                collect(title->menu());
        auto *bar = w.findChild<QToolBar *>();
        QVERIFY(bar);
        QSet<QAction *> shown;
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            QAction *a = button->defaultAction();
            if (!a)
                continue; // the bar's own extension button
            QVERIFY2(inMenus.contains(a), qPrintable(a->text()));
            QVERIFY2(!shown.contains(a), qPrintable(a->text()));
            shown << a;
            a->setEnabled(!a->isEnabled());
            QCOMPARE(button->isEnabled(), a->isEnabled());
        }
        QCOMPARE(shown.size(), 19);
    }

    // Text under the icons only while the window is 1280 screen pixels wide or more (the design
    // width times the screen factor, rounded) and the labelled bar fits in it; icons only
    // otherwise. The window decides at its start from the desktop's width (the offscreen
    // desktop is 800 pixels: icons only) and again at a language change from its own width.
    void toolButtonStyleFollowsTheWidth_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("width");     // 0: as it starts, on the desktop
        QTest::addColumn<bool>("labelled");
        QTest::newRow("start, desktop below the threshold") << 1.0 << 0 << false;
        QTest::newRow("one pixel below 1280") << 1.0 << 1279 << false;
        QTest::newRow("1280") << 1.0 << 1280 << true;
        QTest::newRow("factor 0.8, 1024: the labelled bar is wider") << 0.8 << 1024 << false;
        QTest::newRow("factor 1.25, 1599") << 1.25 << 1599 << false;
        QTest::newRow("factor 1.25, 1600") << 1.25 << 1600 << true;
    }
    void toolButtonStyleFollowsTheWidth()
    {
        QFETCH(double, factor);
        QFETCH(int, width);
        QFETCH(bool, labelled);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().width(), 800);
        const double previous = screenScaleFactor();
        setScreenScaleFactor(factor);
        MainWindow w{QString()};
        if (width > 0) {
            w.setWindowState(Qt::WindowNoState);
            w.resize(width, 700);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.width(), width);
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(&w, &change);
            QCoreApplication::processEvents();
        }
        setScreenScaleFactor(previous);
        auto *bar = w.findChild<QToolBar *>();
        const Qt::ToolButtonStyle expected = labelled ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
        int buttons = 0;
        for (const QToolButton *b : bar->findChildren<QToolButton *>()) {
            if (!b->defaultAction())
                continue;
            ++buttons;
            QVERIFY2(b->toolButtonStyle() == expected,
                     qPrintable(QStringLiteral("%1; the bar is %2 wide").arg(b->defaultAction()->objectName()).arg(bar->sizeHint().width())));
        }
        QCOMPARE(buttons, 19);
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
