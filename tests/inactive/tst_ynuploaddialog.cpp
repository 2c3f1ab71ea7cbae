// The upload form: its grid, the read-only fields, filling it from a list (short lists too),
// choosing the two files through the seam, and the checks of its confirm button.
#include "InactiveShots.h"
#include "core/ConfigIni.h"
#include "inactive/YNUploadDialog.h"
#include "platform/DataDirs.h"
#include "widgets/ModalSeam.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// Finds a widget by its place in the grid, so the tests pin the layout as well as the contents.
// The result is null for an empty cell or an item that is no widget. A widget that spans several
// cells is found at each of them.
QWidget *cell(YNUploadDialog &dialog, int row, int column)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    QLayoutItem *item = grid ? grid->itemAtPosition(row, column) : nullptr;
    return item ? item->widget() : nullptr;
}

// Tries the widget types in turn. qobject_cast gives null for a null pointer, so an empty cell
// falls through to the last line, and its marker keeps it apart from a field whose text is empty.
QString textAt(YNUploadDialog &dialog, int row, int column)
{
    QWidget *w = cell(dialog, row, column);
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *button = qobject_cast<QPushButton *>(w))
        return button->text();
    if (auto *text = qobject_cast<QTextEdit *>(w))
        return text->toPlainText();
    return QStringLiteral("<none>");
}

// Leaves a file of one byte, which is enough for checks that look only at existence. The folder
// must already exist, as opening a file doesn't create it.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

// Holds copies of what a message box showed, so a test can compare them after the box itself is
// gone.
struct Box
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

} // namespace

class TstYNUploadDialog : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the run and removed with this object, so files made in one test are
    // still there in the next.
    QTemporaryDir m_dir;
    QList<Box> m_boxes;
    QList<Modal::FileRequest> m_requests;
    QString m_answer; // the path the file dialog answers

    QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(createDataDirs());
        // This test's own settings (FYK_CONFIG_DIR): start without a stored folder.
        QFile::remove(configFilePath());
        QVERIFY(touch(file(QStringLiteral("gray.png"))));
        // The space and the '#' have to come back unchanged when selectFile returns this path.
        QVERIFY(touch(file(QStringLiteral("hole 1#.xlsx"))));
    }

    // Runs before every test function and every data row, so the recorded boxes and requests count
    // from zero each time. An empty answer stands for a cancelled file dialog until a test sets
    // one.
    void init()
    {
        m_boxes.clear();
        m_requests.clear();
        m_answer.clear();
        // Answers modal dialogs without showing them: a message box is recorded and gets Ok,
        // another dialog is rejected. The int casts give both returns one type, which the lambda
        // needs because the two enums differ.
        Modal::setHandler([this](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box)
                return int(QDialog::Rejected);
            m_boxes << Box{box->windowTitle(), box->text(), box->standardButtons(), box->icon()};
            return int(QMessageBox::Ok);
        });
        // Records the request even when the answer is a cancel, so caption, folder and filter can
        // be checked afterwards.
        Modal::setFileHandler([this](const Modal::FileRequest &request, QString *) {
            m_requests << request;
            return m_answer;
        });
    }

    // Also runs after a failed test. The handlers hold a pointer to this object, so they are taken
    // out again.
    void cleanup()
    {
        Modal::setHandler({});
        Modal::setFileHandler({});
    }

    void formAsBuilt()
    {
        YNUploadDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("上传数据及图片"));
        QCOMPARE(dialog.minimumWidth(), 400);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));

        const QStringList labels = {QStringLiteral("孔槽编号:"),     QStringLiteral("设备编号:"),
                                    QStringLiteral("孔（槽）深(m):"), QStringLiteral("沉渣厚度(m):"),
                                    QStringLiteral("平均孔径(mm):"), QStringLiteral("最大孔径(mm):"),
                                    QStringLiteral("最小孔径(mm):"), QStringLiteral("垂直度(%):")};
        // The values the form shows before setData is called. shortListFillsWhatItReaches relies
        // on them to see which fields were left alone.
        const QStringList values = {"1", "1", "10.00", "10.00", "1000", "1000", "1000", "0.3"};
        for (int row = 0; row < 8; ++row) {
            QCOMPARE(textAt(dialog, row, 0), labels.at(row));
            QVERIFY(qobject_cast<QLineEdit *>(cell(dialog, row, 1)));
            QCOMPARE(textAt(dialog, row, 1), values.at(row));
        }
        QCOMPARE(textAt(dialog, 8, 0), QStringLiteral("影像图路径:"));
        // The object names matter beyond this test: the tests further down find the buttons by
        // them.
        QCOMPARE(cell(dialog, 9, 0)->objectName(), QStringLiteral("btnSelectGrayImage"));
        QCOMPARE(textAt(dialog, 9, 0), QStringLiteral("选择"));
        QCOMPARE(textAt(dialog, 9, 1), QString());
        QCOMPARE(textAt(dialog, 10, 0), QStringLiteral("Excel路径:"));
        QCOMPARE(cell(dialog, 11, 0)->objectName(), QStringLiteral("btnSelectExcel"));
        QCOMPARE(textAt(dialog, 11, 1), QString());
        QCOMPARE(textAt(dialog, 12, 0), QStringLiteral("质量评价:"));
        auto *quality = qobject_cast<QTextEdit *>(cell(dialog, 13, 0));
        QVERIFY(quality);
        QCOMPARE(quality->toPlainText(), QStringLiteral("12312312"));
        QVERIFY(quality->isReadOnly());
        auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(quality), &row, &column, &rowSpan, &columnSpan);
        // The text box starts in row 13 and covers two rows and three columns, so it also fills
        // row 14. Row 15 is the first free one, as the next two checks show.
        QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({13, 0, 2, 3}));
        // The cast is needed because QCOMPARE wants both sides to have the same type.
        QCOMPARE(cell(dialog, 15, 0), static_cast<QWidget *>(nullptr));
        QCOMPARE(cell(dialog, 15, 1), static_cast<QWidget *>(nullptr));
        QCOMPARE(textAt(dialog, 16, 0), QStringLiteral("处理时间:"));
        QCOMPARE(textAt(dialog, 16, 1), QString());
        QCOMPARE(cell(dialog, 17, 0)->objectName(), QStringLiteral("btnCancel"));
        QCOMPARE(textAt(dialog, 17, 0), QStringLiteral("取消"));
        QCOMPARE(cell(dialog, 17, 1)->objectName(), QStringLiteral("btnConfirm"));
        QCOMPARE(textAt(dialog, 17, 1), QStringLiteral("提交"));

        // Nothing typed reaches a field.
        const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
        // Eight values, two file paths and the processing time. The count also keeps the loop
        // below from passing on an empty list.
        QCOMPARE(edits.size(), 11);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QLineEdit *edit : edits) {
            QVERIFY(edit->isReadOnly());
            const QString before = edit->text();
            QTest::keyClicks(edit, QStringLiteral("99"));
            QCOMPARE(edit->text(), before);
        }
    }

    // The order of the list is not the order on the form: values 0 to 7 go to rows 0 to 7, value 8
    // to the time in row 16 and value 9 to the quality text above it in row 13. An eleventh value
    // is ignored.
    void setDataFillsTheFields()
    {
        YNUploadDialog dialog;
        const QStringList values = {QStringLiteral("ZK-12#"), QStringLiteral("DM-604"), QStringLiteral("25.37"),
                                    QStringLiteral("0.120"),  QStringLiteral("1215"),   QStringLiteral("1302"),
                                    QStringLiteral("1180"),   QStringLiteral("0.42"),   QStringLiteral("2025-1-9 14:30"),
                                    QStringLiteral("孔壁完整，无缩径"), QStringLiteral("ignored")};
        dialog.setData(values);
        for (int row = 0; row < 8; ++row)
            QCOMPARE(textAt(dialog, row, 1), values.at(row));
        QCOMPARE(textAt(dialog, 16, 1), values.at(8));
        QCOMPARE(textAt(dialog, 13, 0), values.at(9));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(inactiveshots::grab(&dialog, QStringLiteral("ynuploaddialog")));
    }

    void shortListFillsWhatItReaches()
    {
        YNUploadDialog dialog;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("setData: 3 values for 10 fields")));
        // Three values reach rows 0 to 2. The other fields keep what they held, and the mismatch
        // is reported by a warning that has to be announced before the call.
        dialog.setData({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("3.5")});
        QCOMPARE(textAt(dialog, 0, 1), QStringLiteral("A"));
        QCOMPARE(textAt(dialog, 1, 1), QStringLiteral("B"));
        QCOMPARE(textAt(dialog, 2, 1), QStringLiteral("3.5"));
        QCOMPARE(textAt(dialog, 3, 1), QStringLiteral("10.00"));
        QCOMPARE(textAt(dialog, 7, 1), QStringLiteral("0.3"));
        QCOMPARE(textAt(dialog, 16, 1), QString());
        QCOMPARE(textAt(dialog, 13, 0), QStringLiteral("12312312"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("setData: 9 values")));
        // Nine values end at index 8, the time, so the quality text at index 9 is the only field
        // that stays as it was.
        dialog.setData(QVector<QString>(9, QStringLiteral("n")).toList());
        QCOMPARE(textAt(dialog, 16, 1), QStringLiteral("n"));
        QCOMPARE(textAt(dialog, 13, 0), QStringLiteral("12312312"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("setData: 0 values")));
        // An empty list neither clears the fields nor brings the initial values back: the "n" of
        // the previous call stays.
        dialog.setData({});
        QCOMPARE(textAt(dialog, 0, 1), QStringLiteral("n"));
    }

    // The second argument picks the filter: false for images, true for workbooks. The desktop
    // check has to come first, because the folder written to the settings afterwards stays there
    // for the rest of the run.
    void selectFileAsksInTheLastDirectory()
    {
        // No directory stored: the desktop.
        m_answer = file(QStringLiteral("gray.png"));
        QCOMPARE(YNUploadDialog::selectFile(nullptr, false), m_answer);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.at(0).save, false);
        QCOMPARE(m_requests.at(0).caption, QStringLiteral("打开文件"));
        QCOMPARE(m_requests.at(0).directory, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        QCOMPARE(m_requests.at(0).filter, QStringLiteral("图片 (*.png *.jpg)"));

        QVERIFY(writeConfig(QStringLiteral("App"), QStringLiteral("fileDir"), m_dir.path()));
        m_answer = file(QStringLiteral("hole 1#.xlsx"));
        QCOMPARE(YNUploadDialog::selectFile(nullptr, true), m_answer);
        QCOMPARE(m_requests.at(1).directory, m_dir.path());
        QCOMPARE(m_requests.at(1).filter, QStringLiteral("Excel (*.xls *.xlsx)"));

        // The chosen file's folder is not stored.
        QDir sub(m_dir.path());
        // The folder has to be made before touch can put a file into it.
        QVERIFY(sub.mkpath(QStringLiteral("sub")));
        QVERIFY(touch(file(QStringLiteral("sub/a.jpg"))));
        m_answer = file(QStringLiteral("sub/a.jpg"));
        QCOMPARE(YNUploadDialog::selectFile(nullptr, false), m_answer);
        QCOMPARE(readConfig(QStringLiteral("App"), QStringLiteral("fileDir")).toString(), m_dir.path());
    }

    // Three answers that must all end as an empty path: no choice, a name with no file behind it,
    // and a path that exists but is a folder.
    void selectFileReturnsOnlyExistingFiles_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancelled") << QString();
        QTest::newRow("missing file") << QStringLiteral("missing.png");
        QTest::newRow("a folder") << QStringLiteral("sub");
    }

    void selectFileReturnsOnlyExistingFiles()
    {
        QFETCH(QString, answer);
        // mkpath also succeeds when the folder is already there, so this test works alone as well
        // as after the one above.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
        // An empty answer is passed on as it is; joined with the directory it would name the
        // folder and no longer mean a cancel.
        m_answer = answer.isEmpty() ? QString() : file(answer);
        QCOMPARE(YNUploadDialog::selectFile(nullptr, false), QString());
    }

    // Walks one form through its states. Confirm checks the image first and the workbook second,
    // and stops at the first one missing, so each failed click adds exactly one box and no
    // accepted signal.
    void choosingAndConfirming()
    {
        YNUploadDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        auto *confirm = dialog.findChild<QPushButton *>(QStringLiteral("btnConfirm"));

        // Both empty: only the missing image is named, and the form stays open.
        confirm->click();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.at(0).title, QStringLiteral("提示"));
        QCOMPARE(m_boxes.at(0).text, QStringLiteral("请选择上传的影像图！"));
        QCOMPARE(m_boxes.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(m_boxes.at(0).icon, QMessageBox::Warning);
        QCOMPARE(accepted.count(), 0);
        QVERIFY(dialog.isVisible());

        m_answer = file(QStringLiteral("gray.png"));
        dialog.findChild<QPushButton *>(QStringLiteral("btnSelectGrayImage"))->click();
        QCOMPARE(dialog.imagePath(), m_answer);
        QCOMPARE(m_requests.last().filter, QStringLiteral("图片 (*.png *.jpg)"));
        // With the image set, the same click now gets past the first check and names the workbook.
        confirm->click();
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes.at(1).text, QStringLiteral("请选择上传的柱状图！"));
        QCOMPARE(accepted.count(), 0);

        // A cancelled file dialog empties the field.
        m_answer.clear();
        // The result of the file dialog replaces the field even when it is empty, so the earlier
        // choice is lost. The image is then chosen again, or the last confirm would stop at the
        // first check.
        dialog.findChild<QPushButton *>(QStringLiteral("btnSelectGrayImage"))->click();
        QCOMPARE(dialog.imagePath(), QString());
        m_answer = file(QStringLiteral("gray.png"));
        dialog.findChild<QPushButton *>(QStringLiteral("btnSelectGrayImage"))->click();

        // A workbook deleted after it was chosen is still accepted.
        const QString excel = file(QStringLiteral("gone.xls"));
        // The file must exist while it is being chosen, since selectFile returns an empty path for
        // a missing one. It is removed only after the path is in the field.
        QVERIFY(touch(excel));
        m_answer = excel;
        dialog.findChild<QPushButton *>(QStringLiteral("btnSelectExcel"))->click();
        QCOMPARE(dialog.excelPath(), excel);
        QCOMPARE(m_requests.last().filter, QStringLiteral("Excel (*.xls *.xlsx)"));
        QVERIFY(QFile::remove(excel));
        confirm->click();
        // Still two boxes: this click raised no new message and went straight to accepting, which
        // also hides the form.
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    // Cancel goes past the checks of the confirm button: both paths are empty here, yet no message
    // box appears.
    void cancelRejects()
    {
        YNUploadDialog dialog;
        dialog.show();
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        QCOMPARE(rejected.count(), 1);
        QVERIFY(m_boxes.isEmpty());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// declaration, for its signals and slots to be known.
QTEST_MAIN(TstYNUploadDialog)
#include "tst_ynuploaddialog.moc"
