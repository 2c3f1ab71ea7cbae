// The folder list: which files it lists for which selected path, what it emits, which entry a
// mark colours; and the background scan that marks the analysis files.
#include "app/FolderScanner.h"
#include "core/FykRecords.h"
#include "core/SysConfig.h"
#include "platform/DataDirs.h"
#include "tools/synth/Synth.h"
#include "widgets/FileListWidget.h"
#include "widgets/ModalSeam.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// A hole/trench file of the given version text: the whole header, then nothing.
bool writeFykFile(const QString &path, const QByteArray &versionText, int size = FILE_HEAD_SIZE)
{
    // The array starts as zeros of the asked size, and the text replaces as many bytes as it
    // brings, so the file length stays exactly `size`. At most 24 bytes of the text are used.
    QByteArray bytes(size, '\0');
    bytes.replace(0, qMin(versionText.size(), 24), versionText.left(24));
    if (size >= 126) { // 512 samples per channel, no groups: a header the file layer accepts
        // Low byte first: 0x00 + 0x02 * 256 = 512. The size check above keeps these two indexes
        // inside the array when a test asks for a 100-byte file.
        bytes[124] = char(0x00);
        bytes[125] = char(0x02);
    }
    QFile f(path);
    // QFile closes on return, so the bytes are on disk before a test lets the scanner read them. A
    // failed open skips the write and gives false.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Texts come back in row order, so comparing them with an expected list checks the sorting as well
// as the content.
QStringList itemTexts(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// Qt Test runs initTestCase once, then the slots in order, each `_data` slot supplying the rows of
// its namesake. The files in m_folder are shared by the list tests. The probe tests write beside
// that folder, in m_dir, because another .fyk file inside it would change the expected lists.
class TstFileListWidget : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Set in initTestCase and kept without a trailing slash; file() adds the separator, and the
    // tests compare this exact form with what the widget shows and emits.
    QString m_folder;

    QString file(const QString &name) const { return m_folder + QLatin1Char('/') + name; }

private slots:
    void initTestCase()
    {
        QVERIFY(createDataDirs());
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.filePath("folder");
        QVERIFY(QDir().mkpath(m_folder));
        // The files stay empty, as the list tests depend on names alone. The names are created out
        // of order, mix suffix case, and include "ab.fyk", which contains "b.fyk", so that a match
        // on part of a name would show up.
        for (const char *name : {"b.fyk", "a.fyk", "ab.fyk", "C.FYK", "s1.tcz", "s2.TCZ", "notes.txt"}) {
            QFile f(file(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void listsFilesOfTheSelectedKind_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("current");
        // "C.FYK" comes last because the order ignores case; by character code, 'C' (0x43) would
        // come before 'a' (0x61).
        QTest::newRow("hole file") << "a.fyk" << QStringList{"a.fyk", "ab.fyk", "b.fyk", "C.FYK"} << "a.fyk";
        QTest::newRow("upper-case suffix is the same kind")
            << "C.FYK" << QStringList{"a.fyk", "ab.fyk", "b.fyk", "C.FYK"} << "C.FYK";
        QTest::newRow("sediment file") << "s1.tcz" << QStringList{"s1.tcz", "s2.TCZ"} << "s1.tcz";
        QTest::newRow("other kind lists everything")
            << "notes.txt" << QStringList{"a.fyk", "ab.fyk", "b.fyk", "C.FYK", "notes.txt", "s1.tcz", "s2.TCZ"}
            << "notes.txt";
    }
    void listsFilesOfTheSelectedKind()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, listed);
        QFETCH(QString, current);
        FileListWidget widget;
        // Connected before setFile, so the count of 1 below covers every emission of that call.
        QSignalSpy spy(&widget, &FileListWidget::selectedFile);
        widget.setFile(file(selected));

        auto *list = widget.findChild<QListWidget *>("listWidgetFileName");
        // A failed check returns from the slot, so a list that was not found by its object name is
        // never dereferenced below.
        QVERIFY(list);
        QCOMPARE(itemTexts(list), listed);
        QCOMPARE(widget.fileNames(), listed);
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(), current);
        QCOMPARE(widget.findChild<QLineEdit *>("editCurrentDir")->text(), m_folder);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), m_folder);
        QCOMPARE(spy.at(0).at(1).toString(), file(selected));
    }

    // A folder path longer than its field keeps its start and the folder's own name in sight
    // (shortened in the middle) and is whole as the field's tool tip; widened, the field shows it
    // whole again.
    void longFolderPathShowsBothEndsAndIsWholeAsTip()
    {
        const QString deep = m_folder + QStringLiteral("/a-folder-with-a-rather-long-name-for-the-site/hole-records-2026");
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(writeFykFile(deep + QStringLiteral("/x.fyk"), FykVersionText::Ana20));
        FileListWidget widget;
        widget.resize(260, 300);
        widget.show();
        // The shortening depends on the field's real width, which is settled only once the window
        // has been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.setFile(deep + QStringLiteral("/x.fyk"));
        auto *edit = widget.findChild<QLineEdit *>("editCurrentDir");
        const QString shown = edit->text();
        // U+2026 is the ellipsis character. It has nothing to do with the digits "2026" that end
        // the folder name and are looked for in the next check.
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.startsWith(m_folder.left(4)) && shown.endsWith(QStringLiteral("2026")), qPrintable(shown));
        QVERIFY(edit->fontMetrics().horizontalAdvance(shown) < edit->width());
        QCOMPARE(edit->toolTip(), deep);
        widget.resize(2400, 300);
        // The new width may take effect only after further events, so the check is repeated while
        // the event loop runs, until the text matches or the wait times out.
        QTRY_COMPARE(edit->text(), deep);
    }

    void emptyPathEmptiesTheListAndStillEmits()
    {
        FileListWidget widget;
        widget.setFile(file("a.fyk"));
        // Created after the first setFile, so only the emission for the empty path is counted.
        QSignalSpy spy(&widget, &FileListWidget::selectedFile);
        widget.setFile(QString());
        QCOMPARE(widget.findChild<QListWidget *>("listWidgetFileName")->count(), 0);
        QVERIFY(widget.fileNames().isEmpty());
        QCOMPARE(widget.findChild<QLineEdit *>("editCurrentDir")->text(), QString());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString());
        QCOMPARE(spy.at(0).at(1).toString(), QString());
    }

    void doubleClickSelectsTheEntryWithoutRelisting()
    {
        FileListWidget widget;
        widget.setFile(file("a.fyk"));
        auto *list = widget.findChild<QListWidget *>("listWidgetFileName");
        QSignalSpy spy(&widget, &FileListWidget::selectedFile);
        // With no match, value(0) on the empty result gives a null pointer, which the next check
        // catches.
        QListWidgetItem *item = list->findItems("b.fyk", Qt::MatchExactly).value(0);
        QVERIFY(item);
        list->setCurrentItem(item);
        // The list's own signal is emitted directly in place of a simulated mouse double-click,
        // with the entry made current first, as a real click would leave it.
        emit list->itemDoubleClicked(item);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), m_folder);
        QCOMPARE(spy.at(0).at(1).toString(), file("b.fyk"));
        QCOMPARE(widget.findChild<QLineEdit *>("editCurrentDir")->text(), m_folder);
    }

    void markColoursTheEntryOfThatExactName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("coloured");
        QTest::newRow("bare name") << "ab.fyk" << "ab.fyk";
        QTest::newRow("a path names its file, not an entry inside it") << "x/ab.fyk" << "ab.fyk";
        QTest::newRow("full path") << QStringLiteral("FOLDER/b.fyk") << "b.fyk";
        // An absolute path counts only if its folder is the listed one, so the existing entry
        // "b.fyk" must stay uncoloured here. The relative "x/ab.fyk" above, in contrast, is
        // reduced to its file name.
        QTest::newRow("full path in a folder not listed") << QStringLiteral("FOLDER/sub/b.fyk") << "";
        QTest::newRow("no such entry") << "zz.fyk" << "";
        QTest::newRow("a mere part of a name") << "b.fy" << "";
    }
    void markColoursTheEntryOfThatExactName()
    {
        QFETCH(QString, name);
        QFETCH(QString, coloured);
        name.replace(QLatin1String("FOLDER"), m_folder);
        FileListWidget widget;
        widget.setFile(file("a.fyk"));
        widget.setFileColor(name, Qt::blue);
        auto *list = widget.findChild<QListWidget *>("listWidgetFileName");
        for (int i = 0; i < list->count(); ++i) {
            const bool blue = list->item(i)->data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::blue);
            // Checked in both directions: the named entry must be blue and the others must not be.
            // When `coloured` is empty no entry equals it, so a single blue entry fails the row.
            QCOMPARE(blue, list->item(i)->text() == coloured);
        }
    }

    void languageChangeKeepsEntriesAndMarks()
    {
        FileListWidget widget;
        widget.setFile(file("a.fyk"));
        widget.setFileColor("b.fyk", Qt::blue);
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers the event before it returns and does not take ownership, so the event
        // can live on the stack and the list can be checked at once.
        QApplication::sendEvent(&widget, &change);
        auto *list = widget.findChild<QListWidget *>("listWidgetFileName");
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->findItems("b.fyk", Qt::MatchExactly).value(0)->data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::blue));
    }

    // The list's own open dialog: where it starts, what it offers, what it remembers.
    void openDialogStartsInTheLastFolderAndRemembersTheChoice_data()
    {
        QTest::addColumn<bool>("lastExists");
        QTest::addColumn<QString>("chosen"); // "" cancels; a name in the folder, or a missing one
        QTest::addColumn<bool>("accepted");
        QTest::newRow("chosen from the last folder") << true << "b.fyk" << true;
        QTest::newRow("missing last folder starts on the desktop") << false << "a.fyk" << true;
        QTest::newRow("cancelled") << true << "" << false;
        QTest::newRow("file gone meanwhile") << true << "gone.fyk" << false;
    }
    void openDialogStartsInTheLastFolderAndRemembersTheChoice()
    {
        QFETCH(bool, lastExists);
        QFETCH(QString, chosen);
        QFETCH(bool, accepted);
        QVERIFY(loadSysConfig(sysConfigFilePath()));
        const QString last = lastExists ? m_dir.path() : m_dir.filePath("no/such/folder");
        strLastOpenFilePath = last;
        // Writes the starting folder to the configuration file too, so memory and file agree
        // before the dialog is asked for.
        QVERIFY(saveSysConfig(0));
        const QString startExpected =
            lastExists ? last : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);

        Modal::FileRequest asked;
        // Answers in place of a real dialog: it keeps the request for the checks below and returns
        // the row's path, an empty string meaning cancel. "gone.fyk" is returned as a path
        // although no such file was created.
        Modal::setFileHandler([&](const Modal::FileRequest &request, QString *) {
            asked = request;
            return chosen.isEmpty() ? QString() : file(chosen);
        });
        FileListWidget widget;
        widget.setFilter(QStringLiteral("成孔(成槽)数据文件"), QStringLiteral(".fyk"));
        QSignalSpy spy(&widget, &FileListWidget::selectedFile);
        // In the row with the missing last folder the dialog is expected to start on the desktop,
        // not in the folder passed here.
        const bool result = widget.openFileDialog(m_dir.path());
        // The handler refers to locals of this slot, so it must be removed before the slot ends.
        // The checks come after this line because a failing one returns early and would leave the
        // handler installed.
        Modal::setFileHandler({});

        QCOMPARE(result, accepted);
        QVERIFY(!asked.save);
        QCOMPARE(asked.caption, QStringLiteral("打开文件"));
        QCOMPARE(asked.directory, startExpected);
        QCOMPARE(asked.filter, QStringLiteral("成孔(成槽)数据文件 (*.fyk)"));
        if (accepted) {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).toString(), m_folder);
            QCOMPARE(spy.at(0).at(1).toString(), file(chosen));
            QCOMPARE(widget.fileNames(), QStringList({"a.fyk", "ab.fyk", "b.fyk", "C.FYK"}));
            QCOMPARE(strLastOpenFilePath, m_folder);
        } else {
            QCOMPARE(spy.count(), 0);
            // Both refused rows have an existing last folder, so startExpected is that folder and
            // the remembered value must be unchanged.
            QCOMPARE(strLastOpenFilePath, startExpected);
        }
        // What the list remembered is in the configuration file, not only in memory.
        const QString remembered = strLastOpenFilePath;
        // Without clearing, the comparison below would pass even if nothing had been read back
        // from the file.
        strLastOpenFilePath.clear();
        QVERIFY(readSysConfig());
        QCOMPARE(strLastOpenFilePath, remembered);
    }

    void probeTellsAnalysisFilesFromTheRest_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("analysis");
        QTest::newRow("analysis 2.0") << QByteArray(FykVersionText::Ana20) << FILE_HEAD_SIZE << true;
        QTest::newRow("analysis 1.0") << QByteArray(FykVersionText::Ana10) << FILE_HEAD_SIZE << true;
        QTest::newRow("raw") << QByteArray(FykVersionText::Raw16) << FILE_HEAD_SIZE << false;
        QTest::newRow("raw 14-bit") << QByteArray(FykVersionText::Raw14) << FILE_HEAD_SIZE << false;
        // The version text alone is not enough: these 100 bytes begin like an analysis file but
        // end before the header does.
        QTest::newRow("shorter than a header") << QByteArray(FykVersionText::Ana20) << 100 << false;
        QTest::newRow("no version text") << QByteArray("hello") << FILE_HEAD_SIZE << false;
    }
    void probeTellsAnalysisFilesFromTheRest()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, size);
        QFETCH(bool, analysis);
        // Each row overwrites the same file; opening it for writing truncates it, so a longer file
        // from an earlier row leaves no bytes behind.
        const QString path = m_dir.filePath("probe.fyk");
        QVERIFY(writeFykFile(path, version, size));
        QCOMPARE(FolderScanner::isAnalysisFile(path), analysis);
        QVERIFY(!FolderScanner::isAnalysisFile(m_dir.filePath("missing.fyk")));
    }

    // Whole recordings of every version, as the instrument and this program write them: a
    // version 1.0 file starts with its own structure, not with a header.
    void probeKnowsEveryVersionOfRecording_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("analysis");
        QTest::newRow("raw") << int(synth::FileVersion::Raw16) << false;
        QTest::newRow("raw 14-bit") << int(synth::FileVersion::Raw14) << false;
        QTest::newRow("analysis 1.0") << int(synth::FileVersion::Ana10) << true;
        QTest::newRow("analysis 2.0") << int(synth::FileVersion::Ana20) << true;
    }
    void probeKnowsEveryVersionOfRecording()
    {
        QFETCH(int, version);
        QFETCH(bool, analysis);
        const QString path = m_dir.filePath("recording.fyk");
        QVERIFY(synth::writeFyk(path, synth::smallPlan(5, 32), synth::FileVersion(version)));
        QCOMPARE(FolderScanner::isAnalysisFile(path), analysis);
    }

    // A new scan silences the older ones: what a slow scan of the folder listed before finds
    // later is never reported.
    void newerScanSilencesOlderScans()
    {
        // Shared with the probe on the scanning thread, hence atomic. Both are declared before the
        // scanner and so outlive it, as a held probe still reads them.
        std::atomic<bool> release{false};
        std::atomic<int> inside{0};
        FolderScanner scanner;
        scanner.setProbe([&](const QString &path) {
            if (path.startsWith(QLatin1String("/before/"))) {
                ++inside;
                while (!release)
                    QThread::msleep(1);
            }
            return true;
        });
        QSignalSpy spy(&scanner, &FolderScanner::analysisFileFound);
        scanner.start(QStringLiteral("/before"), {"same.fyk", "more.fyk"});
        // Makes sure the older scan is already held inside its first file. Otherwise the second
        // start could come before it had begun, and no late result would be tested.
        QTRY_COMPARE(int(inside), 1);
        scanner.start(QStringLiteral("/now"), {"same.fyk"});
        // Released only after the newer scan has started, so the older probe returns true when its
        // result is already out of date.
        release = true;
        scanner.waitForFinished();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("same.fyk"));
        // Both scans list "same.fyk", so only the folder argument shows that the one report came
        // from the newer scan.
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("/now"));
    }

    void scanReportsEachAnalysisFileOnce()
    {
        QTemporaryDir dir;
        QVERIFY(writeFykFile(dir.filePath("raw.fyk"), FykVersionText::Raw16));
        QVERIFY(writeFykFile(dir.filePath("ana.fyk"), FykVersionText::Ana20));
        QVERIFY(writeFykFile(dir.filePath("old.fyk"), FykVersionText::Ana10));
        FolderScanner scanner;
        QSignalSpy spy(&scanner, &FolderScanner::analysisFileFound);
        // The raw file and the missing one give no report, and the other two are expected in the
        // order given here, not sorted.
        scanner.start(dir.path(), {"raw.fyk", "ana.fyk", "gone.fyk", "old.fyk"});
        scanner.waitForFinished();
        QStringList found;
        for (const auto &args : spy)
            found << args.at(0).toString();
        QCOMPARE(found, QStringList({"ana.fyk", "old.fyk"}));
    }

    void destroyingTheScannerStopsAndJoinsItsScans()
    {
        std::atomic<int> probed{0};
        std::atomic<bool> release{false};
        QStringList names;
        for (int i = 0; i < 200; ++i)
            names << QStringLiteral("f%1.fyk").arg(i);
        // Declared outside the block so that it outlives the scanner and can be joined afterwards;
        // destroying a std::thread that is still joinable ends the program.
        std::thread releaser;
        {
            // The inner block makes the destructor run at its closing brace, while both probes are
            // still held.
            FolderScanner scanner;
            scanner.setProbe([&](const QString &) {
                ++probed;
                while (!release)
                    QThread::msleep(1);
                return true;
            });
            scanner.start(m_folder, names);
            QTRY_COMPARE(int(probed), 1);
            scanner.start(m_folder, names); // asks the first scan to stop after its file
            QTRY_COMPARE(int(probed), 2); // both scans are inside their first file
            // The release has to come from another thread, because this one is blocked in the
            // destructor by then. The 100 ms delay gives the destructor time to ask the scans to
            // stop before the probes return.
            releaser = std::thread([&]() {
                QThread::msleep(100);
                release = true;
            });
        } // the destructor waits for both scans, which stop after the file they are in
        releaser.join();
        // Once released, the probe no longer waits, so a scan that ignored the stop request would
        // run on through its 200 names and push the count above 2.
        QCOMPARE(int(probed), 2);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstFileListWidget)
#include "tst_filelistwidget.moc"
