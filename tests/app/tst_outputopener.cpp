// The outputs of the real main window reach the desktop's opener program as the program starts
// it (its own opener installed as at start-up, a stand-in xdg-open on PATH that records its
// argument): the written picture and workbook each handed over once, by their path; a picture
// that could not be written is not handed over.
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "common/StandInOpener.h"
#include "common/app/WindowTestEnv.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "dialogs/ShowProgressDialog.h"
#include "platform/DesktopOpener.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

} // namespace

class TstOutputOpener : public QObject
{
    Q_OBJECT

    StandInOpener m_opener;
    QString m_answer;

private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::prepare());
        QVERIFY(m_opener.ok());
        Modal::setFileHandler([this](const Modal::FileRequest &, QString *) { return m_answer; });
        Modal::setHandler([](QDialog *dialog) {
            if (!qobject_cast<ShowProgressDialog *>(dialog))
                return int(QDialog::Rejected);
            WindowTestEnv::outcomeOf(dialog);
            return int(QDialog::Accepted);
        });
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        WindowTestEnv::tearDown();
    }

    void outputsReachTheOpener()
    {
        platform::DesktopOpener::install();
        QTemporaryDir dir;
        const QString hole = WindowTestEnv::writeRecording(dir, "A.fyk", WindowTestEnv::recordingPlan(40, 400));
        QVERIFY(!hole.isEmpty());
        MainWindow w{hole};
        QVERIFY(WindowTestEnv::showLarge(w));

        const QString image = dir.filePath(QStringLiteral("孔 A.jpg"));
        m_answer = image;
        w.action(QStringLiteral("actionFileExportToImage"))->trigger();
        QVERIFY(QFile(image).size() > 0);
        QCOMPARE(m_opener.calls(1), QStringList{image});

        const QString book = dir.filePath(QStringLiteral("孔 A.xlsx"));
        m_answer = book;
        w.action(QStringLiteral("actionFileExportToExcel"))->trigger();
        QVERIFY(QFile(book).size() > 0);
        QCOMPARE(m_opener.calls(2), (QStringList{image, book}));

        // A picture that cannot be written is not handed over.
        m_answer = dir.filePath(QStringLiteral("missing/folder/B.jpg"));
        int messages = 0;
        Modal::setHandler([&messages](QDialog *dialog) {
            messages += qobject_cast<QMessageBox *>(dialog) ? 1 : 0;
            return int(QMessageBox::Ok);
        });
        w.action(QStringLiteral("actionFileExportToImage"))->trigger();
        QCOMPARE(messages, 1);
        QTest::qWait(200);
        QCOMPARE(m_opener.calls(), (QStringList{image, book}));
        CurrentFileInfo::instance()->markSaved();
    }
};

QTEST_MAIN(TstOutputOpener)
#include "tst_outputopener.moc"
