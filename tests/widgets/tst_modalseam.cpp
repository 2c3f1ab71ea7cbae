// The menu seam: a test's handler answers a popup menu; only an enabled entry of that menu
// counts, and the chosen entry is triggered as a click would trigger it.
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

// Checks how a popup menu is answered in a test: execMenu() passes the menu and position to the
// installed handler, and the action it returns counts only if it is an enabled entry of that menu
// or its submenus. Further tests cover what the text finder passes over and the automatic answer
// that picks nothing. The handler is global state, so it is removed after each test.
class TestModalSeam : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after every test function and data row. The handler below captures locals
    // by reference, so it must not outlive the row that set it.
    void cleanup() { Modal::setMenuHandler({}); }

    void handlerChoosesEntries_data()
    {
        QTest::addColumn<QString>("choice"); // text the handler looks for; "-" answers another menu's action
        QTest::addColumn<QString>("expected"); // entry triggered and returned, empty for none
        QTest::newRow("plain entry") << "删除" << "删除";
        QTest::newRow("text with mnemonic") << "粘贴" << "粘贴";
        QTest::newRow("submenu entry") << "剖面1-3" << "剖面1-3";
        QTest::newRow("disabled entry") << "清零" << "";
        QTest::newRow("closed without choice") << "" << "";
        QTest::newRow("action of another menu") << "-" << "";
    }
    void handlerChoosesEntries()
    {
        QFETCH(QString, choice);
        QFETCH(QString, expected);
        QMenu menu;
        QAction *remove = menu.addAction(QStringLiteral("删除"));
        QAction *paste = menu.addAction(QStringLiteral("&粘贴"));
        menu.addSeparator();
        QAction *zero = menu.addAction(QStringLiteral("清零"));
        zero->setEnabled(false);
        QMenu *sub = menu.addMenu(QStringLiteral("剖面"));
        QAction *section = sub->addAction(QStringLiteral("剖面1-3"));
        // Has the same text as the first entry but belongs to no menu, so a check by text alone
        // would let it through.
        QAction stranger(QStringLiteral("删除"), nullptr);

        QList<QAction *> triggered;
        // The foreign action is watched too, so an empty list proves that it was not triggered
        // either.
        for (QAction *a : {remove, paste, zero, section, &stranger})
            connect(a, &QAction::triggered, this, [&triggered, a]() { triggered << a; });

        QPoint asked;
        Modal::setMenuHandler([&](QMenu *shown, const QPoint &pos) -> QAction * {
            asked = pos;
            if (choice == QLatin1String("-"))
                return &stranger;
            if (choice.isEmpty())
                return nullptr;
            // The disabled entry is handed back directly: the seam, not the finder, refuses it.
            if (choice == QStringLiteral("清零"))
                return zero;
            return Modal::findMenuAction(shown, choice);
        });
        QAction *result = Modal::execMenu(&menu, QPoint(40, 30));
        QCOMPARE(asked, QPoint(40, 30));
        if (expected.isEmpty()) {
            QVERIFY(!result);
            QVERIFY(triggered.isEmpty());
        } else {
            QVERIFY(result);
            // text() keeps the mnemonic mark, "&粘贴", while the expected text is without it.
            QCOMPARE(result->text().remove(QLatin1Char('&')), expected);
            // Exactly one signal, from the returned action: a second trigger would make the list
            // longer.
            QCOMPARE(triggered, QList<QAction *>{result});
        }
    }

    void finderSkipsDisabledAndSeparators()
    {
        QMenu menu;
        QAction *disabled = menu.addAction(QStringLiteral("撤销"));
        disabled->setEnabled(false);
        menu.addSeparator();
        QVERIFY(!Modal::findMenuAction(&menu, QStringLiteral("撤销")));
        // A separator's text is empty, so a search for empty text would hit it if separators were
        // not passed over.
        QVERIFY(!Modal::findMenuAction(&menu, QString()));
        QVERIFY(!Modal::findMenuAction(nullptr, QStringLiteral("撤销")));
        QVERIFY(!Modal::execMenu(nullptr, QPoint()));
    }

    void unattendedRunsChooseNothing()
    {
        QMenu menu(QStringLiteral("菜单"));
        QAction *entry = menu.addAction(QStringLiteral("删除"));
        QSignalSpy spy(entry, &QAction::triggered);
        Modal::setMenuHandler(&Modal::autoAnswerMenu);
        QVERIFY(!Modal::execMenu(&menu, QPoint(1, 1)));
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_MAIN(TestModalSeam)
#include "tst_modalseam.moc"
