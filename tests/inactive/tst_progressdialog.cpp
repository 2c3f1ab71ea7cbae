// The small progress window: its form, the percentage and bar, clearing, the hidden exit
// button, closing from the title bar, and its English texts in the catalogue.
#include "InactiveShots.h"
#include "inactive/ProgressDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {

// Gives a widget's place in the grid as a rectangle counted in cells: x is the column, y the row,
// width and height the spans. QRect(0, 1, 2, 1) therefore means row 1, spread over columns 0 and
// 1.
QRect cellOf(QGridLayout *grid, QWidget *widget)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    const int index = grid->indexOf(widget);
    // A widget outside the grid gives an empty rectangle. Its zero width matches no expected cell,
    // so the comparison fails instead of using the starting values above.
    if (index < 0)
        return {};
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return QRect(column, row, columnSpan, rowSpan);
}

} // namespace

// Each test builds its own dialog, so no progress or text carries over. The inner controls are
// mostly found by object name, so renaming one in the dialog breaks these tests.
class TstProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    // Registers the compiled-in resources, from which englishTexts() later loads its catalogue.
    void initTestCase() { Q_INIT_RESOURCE(fyk); }

    void formAsBuilt()
    {
        ProgressDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("ProgressDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("进度"));
        QCOMPARE(dialog.size(), QSize(200, 150));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);

        auto *grid = dialog.findChild<QGridLayout *>(QStringLiteral("gridLayoutMain"));
        QVERIFY(grid);
        QCOMPARE(grid->contentsMargins(), QMargins(6, 6, 6, 6));
        auto *name = dialog.findChild<QLabel *>(QStringLiteral("labelProgressName"));
        auto *progress = dialog.findChild<QLabel *>(QStringLiteral("labelProgress"));
        auto *prompt = dialog.findChild<QLabel *>(QStringLiteral("labelPrompt"));
        auto *bar = dialog.findChild<QProgressBar *>();
        auto *exit = dialog.findChild<QPushButton *>(QStringLiteral("btnExit"));
        // All five are checked together here, because the lines below dereference them without
        // further tests.
        QVERIFY(name && progress && prompt && bar && exit);
        QCOMPARE(cellOf(grid, name), QRect(0, 0, 1, 1));
        QCOMPARE(cellOf(grid, progress), QRect(1, 0, 1, 1));
        QCOMPARE(cellOf(grid, bar), QRect(0, 1, 2, 1));
        QCOMPARE(cellOf(grid, prompt), QRect(0, 2, 2, 1));
        QCOMPARE(cellOf(grid, exit), QRect(0, 3, 2, 1));
        QCOMPARE(name->text(), QStringLiteral("完成进度："));
        QVERIFY(progress->text().isEmpty());
        QVERIFY(prompt->text().isEmpty());
        QCOMPARE(prompt->styleSheet(), QStringLiteral("color: rgb(0, 0, 255);"));
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(exit->text(), QStringLiteral("退出"));
        QCOMPARE(exit->minimumHeight(), 40);

        // Shown, the window holds no button.
        dialog.show();
        // A child of an unshown window is never visible, so the button's own hidden state can be
        // told only once the window is up.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!exit->isVisible());
        dialog.setProgress(45);
        dialog.setPromptText(QStringLiteral("正在导出第 3 个文件"));
        QVERIFY(inactiveshots::grab(&dialog, QStringLiteral("progressdialog")));
    }

    void progressPromptAndClearing()
    {
        ProgressDialog dialog;
        auto *progress = dialog.findChild<QLabel *>(QStringLiteral("labelProgress"));
        auto *prompt = dialog.findChild<QLabel *>(QStringLiteral("labelPrompt"));
        auto *bar = dialog.findChild<QProgressBar *>();

        dialog.setProgress(45);
        QCOMPARE(progress->text(), QStringLiteral("45%"));
        QCOMPARE(bar->value(), 45);
        dialog.setProgress(100);
        QCOMPARE(progress->text(), QStringLiteral("100%"));
        QCOMPARE(bar->value(), bar->maximum());
        dialog.setPromptText(QStringLiteral("导出中"));
        QCOMPARE(prompt->text(), QStringLiteral("导出中"));

        // Clearing leaves the label empty, not at 0%, while the bar goes back to its minimum.
        dialog.clearProgress();
        QVERIFY(progress->text().isEmpty());
        QVERIFY(prompt->text().isEmpty());
        QCOMPARE(bar->value(), 0);
    }

    void exitAndCloseReject()
    {
        ProgressDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // QDialog turns close() into reject() only while it is visible, so the window is shown
        // first. The spy counts over the whole test: one signal from closing, then a second from
        // the button.
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.close();
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // The hidden button still rejects when clicked by code.
        dialog.show();
        dialog.setResult(QDialog::Accepted);
        // click() is invoked by name through the meta-object. Being hidden does not stop it; only
        // a disabled button ignores it.
        QMetaObject::invokeMethod(dialog.findChild<QPushButton *>(QStringLiteral("btnExit")), "click");
        QCOMPARE(rejected.count(), 2);
        QVERIFY(!dialog.isVisible());
    }

    void englishTexts()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/Resources/translations/lan_en.qm")));
        // The translator goes in before the dialog is built, so texts looked up during
        // construction already come from the catalogue.
        QCoreApplication::installTranslator(&translator);
        ProgressDialog dialog;
        dialog.setProgress(7);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("progress"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelProgressName"))->text(),
                 QStringLiteral("progress completed:"));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnExit"))->text(), QStringLiteral("Exit"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelProgress"))->text(), QStringLiteral("7%"));
        // Puts the source texts back for whatever runs next. If a check above fails and returns
        // early, the destructor of QTranslator takes it out instead.
        QCoreApplication::removeTranslator(&translator);
    }
};

// Creates the QApplication that widgets need, then runs the private slots in the order of their
// declaration.
QTEST_MAIN(TstProgressDialog)
#include "tst_progressdialog.moc"
