// The Word report run: template choice, bookmark texts, table edits by the report options,
// progress values and guards (against a recording server), and real reports written through
// our Word server from the generated templates, read back from the saved package.
#include "DocxContent.h"
#include "OoxmlChecks.h"
#include "RecordingWordServer.h"
#include "ReportFixtures.h"
#include "WordFixtures.h"
#include "core/DocumentSnapshot.h"
#include "reports/FykWordOperation.h"

#include "common/ScopedEnv.h"
#include "common/TestEnv.h"
#include "platform/AtomicFile.h"
#include "core/SysConfig.h"
#include "platform/DataDirs.h"
#include "platform/Gb18030Field.h"
#include "platform/office/ComThreadScope.h"

#include <QtTest>

// The macro has to stand at global scope, ahead of the first use. It lets the data tables below
// carry these types as columns and QFETCH take them out again.
Q_DECLARE_METATYPE(FykWordOperation::TableEdit)
Q_DECLARE_METATYPE(platform::WriteFailure)

namespace {

// The loop switches on every option byte, then the fields that hold a number or a choice get their
// own values. The order matters: a language or decimal field left at 1 would mean English texts or
// three decimals.
_report_options allOn()
{
    _report_options options{};
    for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
        options.bytes()[i] = 1;
    options.nLineWidth = 2;
    options.bReportLanguage = 0;
    options.nDepthDecimalPlaces = 0;
    options.nVerticalityDecimalPlaces = 0;
    return options;
}

// The folder is where the run looks for images.jpg. Tests that only compute texts or names leave
// it empty. The language is Chinese until a test changes it, and the options ask for two decimals.
DocumentSnapshot snapshotFor(int shape, const QString &fileDir = QString())
{
    DocumentSnapshot snapshot;
    snapshot.header = ReportFixtures::header(shape);
    snapshot.records = ReportFixtures::records();
    snapshot.reportOptions = allOn();
    snapshot.fileDir = fileDir;
    snapshot.lang = QStringLiteral("zh_CN");
    return snapshot;
}

// Runs one report on this thread and returns the progress values it sent.
QList<int> run(const DocumentSnapshot &snapshot, const QString &target)
{
    // The slot is connected before the work starts and the work runs on this thread, so the list
    // is complete when the call returns. The operation is destroyed here; a test that wants to ask
    // it for the cause of a failure has to build its own.
    QList<int> values;
    FykWordOperation operation;
    QObject::connect(&operation, &FykWordOperation::progressPrompt, [&values](int v) { values << v; });
    operation.setSnapshot(snapshot);
    operation.setFileName(target, true);
    operation.createFykNewWordDoWorker();
    return values;
}

// The test's own copy of the header, written before the run reads it.
_file_header_info &edit(DocumentSnapshot &snapshot)
{
    // The snapshot gives out its header as const, so the cast is needed to change it. The
    // reference points into the snapshot's header and must not outlive it.
    return const_cast<_file_header_info &>(*snapshot.header);
}

// The closing 1 is the result, not a percentage. A save that fails breaks off after 90 and sends
// 0; a run that cannot start sends 0 alone.
const QList<int> SUCCESS = {20, 40, 60, 80, 90, 100, 1};

QString valueOf(const QList<QPair<QString, QString>> &values, const QString &name)
{
    // The first match wins. The text returned for a missing name differs from an empty one, so a
    // rule can demand that a bookmark is not written at all.
    for (const auto &v : values) {
        if (v.first == name)
            return v.second;
    }
    return QStringLiteral("<not written>");
}

}

// The static functions for template name, bookmark texts and table edits are tested without a
// server; the other tests run a whole report. m_dir lives as long as the class, so a file written
// by one test is still there in the next. Tests that check that no report appeared therefore use
// file names of their own.
class TestFykWordOperation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFileInfo::exists(templateDir() + QStringLiteral("report_pile.dotm")), qPrintable(templateDir()));
        // The picture is twice as wide as it is high; pileReport relies on that ratio when it
        // checks the size in the saved document.
        QVERIFY(WordFixtures::writePicture(m_dir.filePath(QStringLiteral("images.jpg")), 600, 300, "jpeg", 96));
    }

    void fileNameParts()
    {
        FykWordOperation operation;
        QVERIFY(operation.drawFlag());
        // The base name ends at the first dot, so "ZK-07.v2.docx" gives "ZK-07". With the flag
        // off, folder and base name are taken but the full name stays empty; the second call, with
        // the flag on, stores it.
        operation.setFileName(QStringLiteral("/data/out/ZK-07.v2.docx"), false);
        QCOMPARE(operation.reportDir(), QStringLiteral("/data/out"));
        QCOMPARE(operation.reportBaseName(), QStringLiteral("ZK-07"));
        QCOMPARE(operation.fileName(), QString());
        operation.setFileName(QStringLiteral("/data/out/ZK-07.docx"), true);
        QCOMPARE(operation.fileName(), QStringLiteral("/data/out/ZK-07.docx"));
    }

    void templateNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("reportLanguage");
        QTest::addColumn<QString>("expected");
        // Pairs of file kind and shape, matched by position with the names below. Kind 1 uses the
        // plain report. Four pairs, four languages and two option values make 32 rows.
        const QList<QPair<int, int>> files = {{0, 0}, {0, 1}, {0, 2}, {1, 0}};
        const QStringList names = {"report", "report_slot", "report_pile", "report"};
        const QStringList langs = {"en_US", "EN_us", "zh_CN", ""};
        for (int f = 0; f < files.size(); ++f) {
            for (const QString &lang : langs) {
                for (int language : {0, 1}) {
                    // English needs the exact spelling "en_US" or the report option; either is
                    // enough. "EN_us" with option 0 therefore still expects the Chinese template.
                    const bool english = lang == QLatin1String("en_US") || language != 0;
                    QTest::addRow("kind %d shape %d lang '%s' option %d", files[f].first, files[f].second,
                                  qPrintable(lang), language)
                        << files[f].first << files[f].second << lang << language
                        << names[f] + (english ? "_en.dotm" : ".dotm");
                }
            }
        }
    }

    void templateNames()
    {
        QFETCH(int, kind);
        QFETCH(int, shape);
        QFETCH(QString, lang);
        QFETCH(int, reportLanguage);
        QFETCH(QString, expected);
        DocumentSnapshot snapshot = snapshotFor(shape);
        edit(snapshot).nFileKind = kind;
        snapshot.lang = lang;
        snapshot.reportOptions.bReportLanguage = uint8_t(reportLanguage);
        QCOMPARE(FykWordOperation::templateName(snapshot), expected);
    }

    void templateOpened()
    {
        // The run hands the server the template path in the templates' directory.
        auto log = std::make_shared<RecordingWordLog>();
        // The recording server has to be in place before the run starts Word, and it stays only
        // while this object lives, so later tests meet the real one.
        RecordingWordServer::Install install(log);
        DocumentSnapshot snapshot = snapshotFor(1);
        snapshot.lang = QStringLiteral("en_US");
        QCOMPARE(run(snapshot, m_dir.filePath(QStringLiteral("a.docx"))), SUCCESS);
        // Shape 1 together with en_US gives report_slot_en.dotm. Looking for the full line checks
        // folder, name and the call in one go.
        QVERIFY(log->lines().contains(QStringLiteral("Documents() call Add(QString) ") + templateDir()
                                      + QStringLiteral("report_slot_en.dotm")));
    }

    void values()
    {
        // The lists are compared whole, so the order of the bookmarks counts as well as their
        // texts.
        const DocumentSnapshot snapshot = snapshotFor(2);
        QCOMPARE(FykWordOperation::bookmarkValues(snapshot), ReportFixtures::expectedValues(2));
        // A hole writes no second-axis values; nothing at all without a header.
        const auto hole = FykWordOperation::bookmarkValues(snapshotFor(0));
        QCOMPARE(hole, ReportFixtures::expectedValues(0));
        QCOMPARE(hole.size(), 24);
        QCOMPARE(FykWordOperation::bookmarkValues(DocumentSnapshot()).size(), 0);
    }

    void valueRules_data()
    {
        // The change column holds words that valueRules() picks apart, and one entry may trigger
        // several edits: "sediment depth3" makes a sediment file and asks for three decimals.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("bookmark");
        QTest::addColumn<QString>("expected");
        // Halves go towards the larger number: 1199.5 becomes 1200, but -2.5 becomes -2 and not
        // -3.
        QTest::newRow("half rounds up") << "avg 1199.5" << "dAvgDiameter" << "1200mm";
        QTest::newRow("negative half rounds up") << "avg -2.5" << "dAvgDiameter" << "-2mm";
        // The thickness is set to 1234 and shown in metres, so it reads 1.23m with two decimals
        // and 1.234m with three.
        QTest::newRow("sediment file 2 decimals") << "sediment" << "fCZDepth" << "1.23m";
        QTest::newRow("sediment file 3 decimals") << "sediment depth3" << "fCZDepth" << "1.234m";
        QTest::newRow("sediment file title") << "sediment" << "szTitle" << "沉渣检测报告";
        QTest::newRow("sediment file method") << "sediment" << "szTestMethod" << "探针检测";
        QTest::newRow("other kind: no sediment") << "kind 7" << "fCZDepth" << "0.00m";
        // Without records there is no last depth to show; the text is still written, as zero with
        // the chosen number of decimals.
        QTest::newRow("no records") << "no records" << "nToIndex" << "0.00m";
        QTest::newRow("no records 3 decimals") << "no records depth3" << "nToIndex" << "0.000m";
        // The volume follows the decimals of the depth. The next row raises those of the
        // verticality instead, and the volume must stay at two.
        QTest::newRow("volume by depth decimals") << "depth3" << "fVolume" << QStringLiteral("30.123m³");
        QTest::newRow("volume not by verticality") << "vert3" << "fVolume" << QStringLiteral("30.12m³");
        QTest::newRow("verticality 3 decimals") << "vert3" << "fKBottom" << "0.350%";
        // The same bookmark shows 0.35% by default; the header's flag switches it to the other
        // figure, 0.61%.
        QTest::newRow("verticality by max") << "by max" << "fKBottom" << "0.61%";
        QTest::newRow("sediment off: not written") << "cz off" << "fCZDepth" << "<not written>";
        QTest::newRow("English title") << "en_US" << "szTitle" << "Ultrasonic Drilling Hole (Trench) Testing Report";
        QTest::newRow("English by option") << "option en" << "szTestMethod" << "Ultrasonic Method";
        QTest::newRow("case differs: Chinese") << "EN_us" << "szTitle" << "超声波成孔（成槽）检测报告";
        QTest::newRow("own title as stored") << "own title" << "szTitle" << "某某工程检测报告";
        QTest::newRow("own title in English too") << "own title en" << "szTitle" << "某某工程检测报告";
        // The diameter is stored in metres and shown in millimetres with six significant digits:
        // 1.23456789 becomes 1234.56789 and is cut to 1234.57.
        QTest::newRow("design diameter, 6 digits") << "design 1.23456789" << "nDiameter" << "1234.57mm";
        // An empty change matches none of the edits, so this row checks the fixture as it is.
        QTest::newRow("construction depth of the analysis") << "" << "fBuildDepth" << "26.00m";
    }

    void valueRules()
    {
        QFETCH(QString, change);
        QFETCH(QString, bookmark);
        QFETCH(QString, expected);
        DocumentSnapshot s = snapshotFor(0);
        _fyk_file_header &h = edit(s).fyk;
        if (change == "avg 1199.5")
            h.dAvgDiameter = 1199.5f;
        if (change == "avg -2.5")
            h.dAvgDiameter = -2.5f;
        // A prefix match, so that both sediment rows get the file kind and the thickness; the
        // decimals are added separately below.
        if (change.startsWith("sediment")) {
            edit(s).nFileKind = 1;
            edit(s).cz.nCzThickness = 1234;
        }
        if (change.contains("depth3"))
            s.reportOptions.nDepthDecimalPlaces = 1;
        if (change == "vert3")
            s.reportOptions.nVerticalityDecimalPlaces = 1;
        if (change == "kind 7")
            edit(s).nFileKind = 7;
        if (change.startsWith("no records"))
            s.records.clear();
        if (change == "by max")
            h.bVerticalityByMax = 1;
        if (change == "cz off")
            s.reportOptions.bCzDepth = 0;
        // The change word is itself the language code, so it goes in unaltered, wrong case
        // included.
        if (change == "en_US" || change == "EN_us")
            s.lang = change;
        if (change == "option en")
            s.reportOptions.bReportLanguage = 1;
        if (change.startsWith("own title")) {
            // The header keeps its title as GB18030 bytes in a fixed array. sizeof must see the
            // array itself, not a pointer, to give the encoder the real limit. A stored title is
            // shown unchanged in both languages.
            Gb18030::encodeField(QStringLiteral("某某工程检测报告"), h.szTitle, sizeof h.szTitle);
            if (change.endsWith("en"))
                s.lang = QStringLiteral("en_US");
        }
        if (change == "design 1.23456789")
            h.fDesignDiameter = 1.23456789f;
        QCOMPARE(valueOf(FykWordOperation::bookmarkValues(s), bookmark), expected);
    }

    void tableEdits_data()
    {
        using E = FykWordOperation::TableEdit;
        // Rows and columns count from 1 here, as the server counts them. A deletion concerns a
        // whole row, so its column is 0.
        auto del = [](int r) { return E{false, r, 0}; };
        auto merge = [](int r, int c) { return E{true, r, c}; };
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<QList<E>>("expected");
        QTest::newRow("all on") << 0 << QStringList() << QList<E>();
        // Deletions run from the bottom up. Were row 5 removed first, the old row 6 would move
        // into its place and the following numbers would hit the wrong rows. A pile has a
        // second-axis row more, so its list starts at 8.
        QTest::newRow("no results, hole") << 0 << QStringList{"bResult"} << QList<E>{del(7), del(6), del(5)};
        QTest::newRow("no results, pile") << 2 << QStringList{"bResult"} << QList<E>{del(8), del(7), del(6), del(5)};
        // Once the result rows are gone there is nothing left to merge or delete in them, so the
        // other switches add no edits.
        QTest::newRow("no results ignores the rest")
            << 1 << QStringList{"bResult", "bDMin", "bDAvg", "bCzDepth", "bQuality"} << QList<E>{del(7), del(6), del(5)};
        QTest::newRow("no quality") << 0 << QStringList{"bQuality"} << QList<E>{del(7)};
        // The maximum diameter sits in the offset row. When that row is deleted, no merge may
        // follow for it.
        QTest::newRow("no offsets makes bDMax moot") << 0 << QStringList{"bOffsetMax", "bDMax"} << QList<E>{del(6)};
        QTest::newRow("no maximum, hole") << 0 << QStringList{"bDMax"} << QList<E>{merge(6, 9)};
        QTest::newRow("no maximum, pile") << 2 << QStringList{"bDMax"} << QList<E>{merge(7, 9)};
        // Within a row the merges go from right to left, column 9 before 7 and 4 before 2, because
        // a merge renumbers the cells to its right but not those to its left. The pile needs each
        // merge twice, once for each axis.
        QTest::newRow("no min and avg, pile")
            << 2 << QStringList{"bDMin", "bDAvg"} << QList<E>{merge(6, 4), merge(5, 9), merge(6, 2), merge(5, 7)};
        QTest::newRow("no min and avg, hole") << 0 << QStringList{"bDMin", "bDAvg"} << QList<E>{merge(5, 9), merge(5, 7)};
        QTest::newRow("no verticality") << 0 << QStringList{"bDRMax"} << QList<E>{merge(5, 5)};
        QTest::newRow("no sediment") << 0 << QStringList{"bCzDepth"} << QList<E>{merge(5, 3)};
        // Deletions come first, from the bottom, then the merges in the rows that remain. Rows 5
        // and 6 lie above the deleted ones, so their numbers still hold.
        QTest::newRow("everything but results off, pile")
            << 2 << QStringList{"bQuality", "bOffsetMax", "bDMax", "bDMin", "bDAvg", "bDRMax", "bCzDepth"}
            << QList<E>{del(8), del(7), merge(6, 4), merge(5, 9), merge(6, 2), merge(5, 7), merge(5, 5), merge(5, 3)};
    }

    void tableEdits()
    {
        QFETCH(int, shape);
        QFETCH(QStringList, off);
        QFETCH(QList<FykWordOperation::TableEdit>, expected);
        _report_options options = allOn();
        // Names and pointers stand in the same order, and a name's position picks the field to
        // clear. A name missing from this list would give the index -1, so the data rows may only
        // use these eight.
        const QStringList names = {"bResult", "bQuality", "bOffsetMax", "bDMax", "bDMin", "bDAvg", "bDRMax", "bCzDepth"};
        uint8_t *fields[] = {&options.bResult, &options.bQuality, &options.bOffsetMax, &options.bDMax,
                             &options.bDMin,   &options.bDAvg,    &options.bDRMax,     &options.bCzDepth};
        for (const QString &name : off)
            *fields[names.indexOf(name)] = 0;
        QCOMPARE(FykWordOperation::tableEdits(options, shape), expected);
    }

    void progressAndGuards()
    {
        auto log = std::make_shared<RecordingWordLog>();
        RecordingWordServer::Install install(log);
        const QString target = m_dir.filePath(QStringLiteral("ZK-07.docx"));

        // No file open: one 0, and no server is started.
        QCOMPARE(run(DocumentSnapshot(), target), QList<int>{0});
        // The counter shows that the run gave up before it asked for Word, not that it started
        // Word and closed it again.
        QCOMPARE(log->started.load(), 0);
        QCOMPARE(ComThreadScope::depth(), 0);

        QCOMPARE(run(snapshotFor(2, m_dir.path()), target), SUCCESS);
        const QStringList lines = log->lines();
        // indexOf gives -1 when the save was not recorded; asking for more than 0 rules that out
        // and also wants calls ahead of the save.
        const int saved = lines.indexOf(QStringLiteral("Document() call SaveAs (const QString&) ") + target);
        QVERIFY(saved > 0);
        // Word is closed unsaved and quit after the save, while the component scope still holds.
        QCOMPARE(lines.mid(saved + 1), QStringList({"Application set DisplayAlerts false",
                                                    "Document() call Close(BOOL) false", "Application call Quit()"}));
        // Quit has to reach Word while COM is still initialised on this thread: the depth is 1 at
        // that moment and 0 once the run has returned.
        QCOMPARE(log->comDepthAtQuit.load(), 1);
        QCOMPARE(ComThreadScope::depth(), 0);
        QVERIFY(lines.contains(QStringLiteral("InlineShapes() sub AddPicture(const QString&) ")
                               + m_dir.filePath(QStringLiteral("images.jpg"))));

        // A save the server refuses is a failed export, after 90; Word still closes.
        log->knobs.saveResult = false;
        // The earlier run's lines are dropped, otherwise its own Quit could stand in for the one
        // expected from the failed run.
        log->clear();
        QCOMPARE(run(snapshotFor(0, m_dir.path()), target), (QList<int>{20, 40, 60, 80, 90, 0}));
        QCOMPARE(log->lines().last(), QStringLiteral("Application call Quit()"));
        QCOMPARE(ComThreadScope::depth(), 0);
    }

    // An exception out of the server still closes Word, then releases the component scope.
    void exceptionPassesThroughGuards()
    {
        auto log = std::make_shared<RecordingWordLog>();
        RecordingWordServer::Install install(log);
        // The failure comes at the save, when the document is already built and open, so there is
        // something to close on the way out.
        log->knobs.throwOn = "saveas";
        bool thrown = false;
        try {
            run(snapshotFor(0, m_dir.path()), m_dir.filePath(QStringLiteral("t.docx")));
        } catch (const std::runtime_error &) {
            thrown = true;
        }
        QVERIFY(thrown);
        // The last three lines are the same as after a normal run: the clean-up happens while the
        // exception passes through, before it is caught here.
        QCOMPARE(log->lines().mid(log->lines().size() - 3),
                 QStringList({"Application set DisplayAlerts false", "Document() call Close(BOOL) false",
                              "Application call Quit()"}));
        QCOMPARE(log->comDepthAtQuit.load(), 1);
        QCOMPARE(ComThreadScope::depth(), 0);
    }

    void serverMissing()
    {
        RecordingWordServer::unregisterWord();
        const QList<int> values = run(snapshotFor(0, m_dir.path()), m_dir.filePath(QStringLiteral("x.docx")));
        // Word is registered again before any check. A failing QCOMPARE leaves the function at
        // once, and the later tests would then find no server.
        RecordingWordServer::restoreWord();
        QCOMPARE(values, QList<int>{0});
        QCOMPARE(ComThreadScope::depth(), 0);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x.docx"))));
    }

    void missingTemplate()
    {
        QTemporaryDir empty;
        // The templates are looked up in an empty folder while this object lives. The server
        // itself is available, so the template is the only thing missing.
        ScopedEnv templates("FYK_TEMPLATE_DIR", empty.path().toUtf8());
        QTest::ignoreMessage(QtDebugMsg, "打开word模板失败");
        // A single 0 means that opening the template comes before the first step is reported.
        QCOMPARE(run(snapshotFor(0, m_dir.path()), m_dir.filePath(QStringLiteral("y.docx"))), QList<int>{0});
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("y.docx"))));
    }

    // A report that cannot be written fails after the document was built, and knows why.
    void unwritableTargetSaysWhy_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<platform::WriteFailure>("cause");
        // Each row pairs a target with the cause the operation must name. All three look alike in
        // the progress values, so only writeFailure() tells them apart.
        QTest::newRow("missing folder") << "no/such/folder/ZK-07.docx" << platform::WriteFailure::FolderMissing;
        QTest::newRow("a folder of that name") << "folder.docx" << platform::WriteFailure::TargetIsFolder;
        QTest::newRow("read-only file") << "readonly.docx" << platform::WriteFailure::ReadOnlyTarget;
    }
    void unwritableTargetSaysWhy()
    {
        QFETCH(QString, target);
        QFETCH(platform::WriteFailure, cause);
        const QString path = m_dir.filePath(target);
        const QByteArray earlier = "the user's own report";
        if (target == "folder.docx")
            QVERIFY(QDir(m_dir.path()).mkpath(target));
        if (target == "readonly.docx") {
            QVERIFY(testenv::writeAll(path, earlier));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        }
        // run() is not used here, because its operation is gone when it returns and the cause has
        // to be read from the operation afterwards.
        QList<int> values;
        FykWordOperation operation;
        QObject::connect(&operation, &FykWordOperation::progressPrompt, [&values](int v) { values << v; });
        operation.setSnapshot(snapshotFor(0, m_dir.path()));
        operation.setFileName(path, true);
        operation.createFykNewWordDoWorker();
        // The document was built up to 90 and only the write failed, which gives the same values
        // as a save the server refuses.
        QCOMPARE(values, (QList<int>{20, 40, 60, 80, 90, 0}));
        QCOMPARE(operation.failure(), FykWordOperation::Failure::NotWritten);
        QCOMPARE(operation.writeFailure(), cause);
        // A read-only report must keep its bytes, and a missing folder must not be created with a
        // file in it. The folder row needs no check of contents.
        if (target == "readonly.docx")
            QCOMPARE(testenv::readAll(path), earlier);
        else if (target != "folder.docx")
            QVERIFY(!QFileInfo::exists(path));
    }

    // The whole square-pile report through the real server and the generated template.
    void pileReport()
    {
        const QString target = m_dir.filePath(QStringLiteral("pile.docx"));
        QCOMPARE(run(snapshotFor(2, m_dir.path()), target), SUCCESS);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The checker returns a list of problems, and an empty list means the package passed.
        // Joining them puts every problem into the failure message.
        const QStringList problems = OoxmlChecks::check(saved.readAll());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        const DocxContent::Document doc = DocxContent::read(target);
        QVERIFY(doc.ok);
        QCOMPARE(doc.paragraphs.value(0), QStringLiteral("超声波成孔（成槽）检测报告"));
        QCOMPARE(doc.table.size(), 10);
        // Each entry is the cell's text, a slash and the number of grid columns it spans. The
        // spans of a row add up to ten, here 1 + 4 + 1 + 4.
        QCOMPARE(DocxContent::cellsOf(doc.table[0]),
                 QStringList({"工程名称/1", "滨江大桥桩基工程/4", "方桩编号/1", "ZK-07/4"}));
        QCOMPARE(DocxContent::cellsOf(doc.table[1]), QStringList({"设备型号/1", "FYK-4型/4", "检测方法/1", "超声波法/4"}));
        QCOMPARE(DocxContent::cellsOf(doc.table[2]),
                 QStringList({"设计长宽/1", "1200mm/1", "设计深度/1", "25.80m/1", "施工深度/1", "26.00m/1", "顶部标高/1",
                              "-1.50m/1", "体积/1", QStringLiteral("30.12m³/1")}));
        QCOMPARE(DocxContent::cellsOf(doc.table[4]),
                 QStringList({"检测深度/1", "25.35m/1", "沉渣厚度/1", "0.12m/1", "垂直度/1", "0.35%/1", "平均长宽/1",
                              "1213mm/1", "最小长宽/1", "1188mm/1"}));
        // The second-axis row, present only for a pile. Its first cell is blank and covers the six
        // columns that have no second-axis value: 6 + 4 = 10.
        QCOMPARE(DocxContent::cellsOf(doc.table[5]),
                 QStringList({" /6", "YY'平均长宽/1", "1101mm/1", "YY'最小长宽/1", "1050mm/1"}));
        QCOMPARE(DocxContent::cellsOf(doc.table[6]),
                 QStringList({"XX'最大偏移/1", "12mm/1", "深度位置/1", "3.50m/1", "YY'最大偏移/1", "-8mm/1", "深度位置/1",
                              "4.20m/1", "最大孔径/1", "1236mm/1"}));
        QCOMPARE(DocxContent::cellsOf(doc.table[7]), QStringList({"质量评价/1", "合格，孔壁完整/9"}));
        QCOMPARE(DocxContent::cellsOf(doc.table[8]), QStringList({"检测单位/1", "华东检测中心/9"}));
        QCOMPARE(DocxContent::cellsOf(doc.table[9]), QStringList({"检测人员/1", "张工/5", "检测日期/1", "2026-12-12 09:30/3"}));
        // The picture in row 4: the cell's text width, at 98 %, the picture's proportions kept.
        QCOMPARE(doc.pictures.size(), 1);
        // Two sizes of zero would pass the ratio check below, so the width is tested first.
        QVERIFY(doc.pictures[0].first > 0);
        // The source picture is 600 by 300, so the height must be half the width. Rounding allows
        // for an odd width.
        QCOMPARE(qRound64(doc.pictures[0].first / 2.0), doc.pictures[0].second);
    }

    // Options on the real template: what the table shows after the run's deletes and merges.
    void optionMatrix_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("off");
        // The number of rows left after all edits. The column after it is an index from 0, unlike
        // the row numbers in the edit list: edit row 5 is index 4 here.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        // The depth value takes over the two cells of the sediment, so its span grows from 1 to 3
        // and the row still fills ten columns.
        QTest::newRow("sediment off") << 0 << QStringList{"bCzDepth"} << 9 << 4
                                      << QStringList({"检测孔深/1", "25.35m/3", "垂直度/1", "0.35%/1", "平均孔径/1",
                                                      "1213mm/1", "最小孔径/1", "1188mm/1"});
        // Three neighbouring pairs are merged into the sediment value: 1 + 3 * 2 = 7 columns.
        QTest::newRow("min, avg, verticality off")
            << 0 << QStringList{"bDMin", "bDAvg", "bDRMax"} << 9 << 4
            << QStringList({"检测孔深/1", "25.35m/1", "沉渣厚度/1", "0.12m/7"});
        QTest::newRow("maximum off") << 1 << QStringList{"bDMax"} << 9 << 5
                                     << QStringList({"XX'最大偏移/1", "12mm/1", "深度位置/1", "3.50m/1", "YY'最大偏移/1",
                                                     "-8mm/1", "深度位置/1", "4.20m/3"});
        // With both pairs gone, the blank cell takes the whole second-axis row, 6 + 4 = 10. The
        // row itself stays, so the table still has ten.
        QTest::newRow("pile min and avg off") << 2 << QStringList{"bDMin", "bDAvg"} << 10 << 5 << QStringList({" /10"});
        QTest::newRow("pile min off, row 5") << 2 << QStringList{"bDMin"} << 10 << 4
                                             << QStringList({"检测深度/1", "25.35m/1", "沉渣厚度/1", "0.12m/1", "垂直度/1",
                                                             "0.35%/1", "平均长宽/1", "1213mm/3"});
        QTest::newRow("pile min off, row 6") << 2 << QStringList{"bDMin"} << 10 << 5
                                             << QStringList({" /6", "YY'平均长宽/1", "1101mm/3"});
        // Two of the nine rows are deleted and the rows below move up, so index 5 now shows the
        // testing unit.
        QTest::newRow("no quality, no offsets") << 0 << QStringList{"bQuality", "bOffsetMax"} << 7 << 5
                                                << QStringList({"检测单位/1", "华东检测中心/9"});
        QTest::newRow("no results") << 2 << QStringList{"bResult"} << 6 << 4
                                    << QStringList({"检测单位/1", "华东检测中心/9"});
    }

    void optionMatrix()
    {
        QFETCH(int, shape);
        QFETCH(QStringList, off);
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        DocumentSnapshot snapshot = snapshotFor(shape, m_dir.path());
        const QStringList names = {"bResult", "bQuality", "bOffsetMax", "bDMax", "bDMin", "bDAvg", "bDRMax", "bCzDepth"};
        uint8_t *fields[] = {&snapshot.reportOptions.bResult, &snapshot.reportOptions.bQuality, &snapshot.reportOptions.bOffsetMax,
                             &snapshot.reportOptions.bDMax,   &snapshot.reportOptions.bDMin,    &snapshot.reportOptions.bDAvg,
                             &snapshot.reportOptions.bDRMax,  &snapshot.reportOptions.bCzDepth};
        for (const QString &name : off)
            *fields[names.indexOf(name)] = 0;
        // All rows of this test write to the same file, so each run after the first also replaces
        // an existing report.
        const QString target = m_dir.filePath(QStringLiteral("matrix.docx"));
        QCOMPARE(run(snapshot, target), SUCCESS);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList problems = OoxmlChecks::check(saved.readAll());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        const DocxContent::Document doc = DocxContent::read(target);
        QCOMPARE(doc.table.size(), rows);
        // value() gives an empty row when the index is past the end, so a table that came out too
        // short fails the comparison instead of stopping the program.
        QCOMPARE(DocxContent::cellsOf(doc.table.value(row)), cells);
        // A merged value cell is left-aligned; every row still fills the ten columns.
        for (const DocxContent::Row &r : doc.table) {
            // A merge that lost or doubled a column would show here even in rows whose cells are
            // not compared.
            int spans = 0;
            for (const DocxContent::Cell &c : r)
                spans += c.span;
            QCOMPARE(spans, 10);
        }
        // With the results off, the row checked is one that moved up from below them, not one the
        // run merged, so its alignment is not asked for.
        if (!off.contains("bResult")) {
            for (const DocxContent::Cell &c : doc.table.value(row)) {
                if (c.span > 1 && row >= 4)
                    QCOMPARE(c.align, QStringLiteral("left"));
            }
        }
    }

    // No picture file: the report is written without one (the "Image" cell stays empty).
    void withoutPicture()
    {
        // The folder exists but holds no images.jpg, so adding the picture fails while the rest of
        // the report goes on.
        QTemporaryDir emptyDir;
        const QString target = m_dir.filePath(QStringLiteral("nopicture.docx"));
        QTest::ignoreMessage(QtDebugMsg, "Failed to add picture.");
        // The missing picture is logged but does not count as a failure: the run still ends in 100
        // and 1.
        QCOMPARE(run(snapshotFor(0, emptyDir.path()), target), SUCCESS);
        const DocxContent::Document doc = DocxContent::read(target);
        QVERIFY(doc.ok);
        QCOMPARE(doc.pictures.size(), 0);
        // Index 3 is the picture row. Its cell must hold no leftover text; QString compares a null
        // and an empty string as equal, so either passes.
        QCOMPARE(doc.table.value(3).value(0).text, QString());
    }
};

QTEST_GUILESS_MAIN(TestFykWordOperation)
#include "tst_fykwordoperation.moc"
