// The project information dialog as the real window opens it: from its action, modeless, kept
// up to date when another file opens, and marking the document only when it changed the header.
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "dialogs/ProjectInfoDialog.h"
#include "platform/DataDirs.h"
#include "platform/Gb18030Field.h"
#include "tools/synth/Synth.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Drives one MainWindow through its actions on two generated recordings that differ only in
// project name. The single test slot is one chain in which each step relies on the state left by
// the one before: the second file replaces the first under the open dialog, an untouched
// confirmation must leave the document clean, and only then can an edit be shown to be what marks
// it. The modal handlers are shared by the whole process and stand in for the user.
class TstProjectInfoWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        // Settings left by an earlier run would otherwise carry over into this one.
        QFile::remove(configFilePath());
    }

    void cleanupTestCase()
    {
        // The file handler refers to a list local to the test, which is gone by now, so it must
        // not stay installed.
        Modal::setHandler({});
        Modal::setFileHandler({});
    }

    void fromTheWindow()
    {
        QTemporaryDir dir;
        synth::HolePlan a = synth::smallPlan(8, 32);
        a.project = QStringLiteral("Project A");
        // Four decimals, so that a value rounded on its way through the dialog would show: 0.93 in
        // place of 0.9333 fails the comparison after saving.
        a.encoderSpacing = 0.9333f;
        a.soundSpeed = 1482.6f;
        synth::HolePlan b = a;
        b.project = QStringLiteral("Project B");
        const QString pathA = dir.filePath("A.fyk");
        const QString pathB = dir.filePath("B.fyk");
        QVERIFY(synth::writeFyk(pathA, a, synth::FileVersion::Ana20));
        QVERIFY(synth::writeFyk(pathB, b, synth::FileVersion::Ana20));
        Modal::setHandler([](QDialog *) { return int(QMessageBox::Ok); });
        QStringList files{pathB};
        // Each request takes the next path; with none left, the empty string avoids takeFirst() on
        // an empty list.
        Modal::setFileHandler([&files](const Modal::FileRequest &, QString *) { return files.isEmpty() ? QString() : files.takeFirst(); });

        MainWindow w{pathA};
        QVERIFY(!w.isModified());
        auto *dialog = w.findChild<ProjectInfoDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isHidden());
        w.action(QStringLiteral("actionInfoProject"))->trigger();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->edit(ProjectInfoDialog::ProjectName)->text(), QStringLiteral("Project A"));

        // Another file opened while the dialog is shown: the dialog shows that file.
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        QCOMPARE(QByteArray(w.fileHeader()->fyk.szProject), QByteArray("Project B"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->edit(ProjectInfoDialog::ProjectName)->text(), QStringLiteral("Project B"));

        // Confirmed untouched: nothing written, the document stays unmodified.
        const QByteArray before(reinterpret_cast<const char *>(w.fileHeader().data()), int(sizeof(_file_header_info)));
        dialog->okButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(dialog->isHidden());
        // The earlier bytes are a deep copy, so a change to any header field shows here, not just
        // one the dialog displays.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(w.fileHeader().data()), int(sizeof(_file_header_info))), before);
        QVERIFY(!w.isModified());
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());

        // An edit marks the document, and Save keeps it with the encoder spacing as it was.
        w.action(QStringLiteral("actionInfoProject"))->trigger();
        dialog->edit(ProjectInfoDialog::ProjectName)->setText(QStringLiteral("深基坑工程"));
        dialog->okButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(w.isModified());
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w.isModified());
        // Read from disk into a fresh header, so the checks don't depend on what the window holds
        // in memory. The path is B's because that file was the open one when Save ran.
        FileHeaderPtr reread = makeFileHeaderInfo();
        WaveGroupList groups;
        QCOMPARE(int(DocumentLoader::loadFyk(pathB, reread, &groups).status), int(DocumentLoader::Status::Loaded));
        QCOMPARE(Gb18030::decodeField(reread->fyk.szProject), QStringLiteral("深基坑工程"));
        // QCOMPARE allows floats a relative difference of about 0.00001, far less than rounding to
        // two decimals would cause.
        QCOMPARE(reread->fyk.fEncoderSpacing, 0.9333f);
        QCOMPARE(reread->fyk.fSoundSpeed, 1482.6f);
    }
};

QTEST_MAIN(TstProjectInfoWindow)
#include "tst_projectinfowindow.moc"
