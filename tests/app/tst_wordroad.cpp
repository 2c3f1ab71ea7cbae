// 输出到Word from the real main window on generated recordings: the proposed name and the
// written .docx, the overlay's outcome, the file handed to the desktop only after a written
// report, the template by shape and language, a cancel followed by closing the window or by
// opening another file (the report is finished on what it took, and its thread is joined), the
// report page's picture, which never comes from an earlier export, and its 3D column, which is
// the export's own even beside an export of another recording of the same hole; the folders
// killed exports leave go with the next export.
#include "common/TestEnv.h"
#include "DocxContent.h"
#include "WordFixtures.h"
#include "app/AppStart.h"
#include "app/ExportController.h"
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "app/DocumentController.h"
#include "common/ScopedEnv.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/SysConfig.h"
#include "dialogs/ShowProgressDialog.h"
#include "platform/DataDirs.h"
#include "platform/ScratchFolder.h"
#include "platform/office/AutomationRegistry.h"
#include "platform/office/OpcPackage.h"
#include "platform/office/WordApplication.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDesktopServices>
#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <QPainter>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <functional>
#include <thread>

namespace {

// Receives what the program hands to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Our Word server, held at its first step until the test lets it go: a slow export.
class GatedApplication : public AutomationDispatch
{
public:
    explicit GatedApplication(QSemaphore *gate)
        : m_inner(WordApplication::create())
        , m_gate(gate)
    {
    }
    QString kind() const override { return m_inner->kind(); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override
    {
        if (member.is("documents"))
            m_gate->tryAcquire(1, 30000);
        return m_inner->subObject(member, args, object);
    }
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override
    {
        return m_inner->call(member, args, result);
    }
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override { return m_inner->get(member, value); }
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override
    {
        return m_inner->set(member, value);
    }

private:
    AutomationDispatchPtr m_inner;
    QSemaphore *m_gate;
};

// The 3D snapshot the tests' hole page takes of a recording (the model needs OpenGL, which the
// offscreen platform lacks): a column whose colour and bands follow the recording's file name,
// so that two recordings of one hole give two columns.
bool drawColumnOf(const QString &path, const QString &recording)
{
    // A hash that is the same in every process (qHash is seeded per process).
    const QByteArray digest =
        QCryptographicHash::hash(QFileInfo(recording).fileName().toUtf8(), QCryptographicHash::Sha1);
    uint key = 0;
    std::memcpy(&key, digest.constData(), sizeof key);
    QImage image(240, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(60, 20, 120, 560), QColor::fromHsv(int(key % 360), 220, 160));
    for (int band = 0; band < 8; ++band)
        painter.fillRect(QRect(60, 20 + band * 70 + int((key >> band) % 40), 120, 12), Qt::black);
    painter.end();
    return image.save(path, "JPEG", 95);
}

}

class TstWordRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_out;  // the data folder ("fileDir") and the reports' folder
    UrlRecorder m_urls;
    QList<Modal::FileRequest> m_requests;
    QString m_answerName;        // the file name "typed" into the save dialog
    QStringList m_overlayEnds;   // the overlay's last text each time it ran
    QStringList m_boxes;         // message boxes shown, "title|text"
    bool m_cancel = false;
    std::function<void()> m_whileOverlay;   // runs while an overlay waits, before its outcome
    QSemaphore m_gate;
    _report_options m_savedOptions{};

    QString writeHole(const QString &name, synth::Shape shape, const QString &number, double radius = 0.0)
    {
        synth::HolePlan plan = synth::smallPlan(12, 120);
        if (radius > 0.0)
            plan.radius = radius;
        plan.shape = shape;
        plan.number = number;
        plan.project = QStringLiteral("滨江大桥");
        // Opening a file makes its folder the data folder ("fileDir").
        const QString path = QDir(m_out).filePath(name);
        return synth::writeFyk(path, plan, synth::FileVersion::Ana20) ? path : QString();
    }

    void answerDialogs()
    {
        Modal::setFileHandler([this](const Modal::FileRequest &request, QString *) {
            m_requests << request;
            return m_answerName.isEmpty() ? QString() : QDir(m_out).filePath(m_answerName);
        });
        Modal::setHandler([this](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                m_boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                return int(QMessageBox::Ok);
            }
            if (!qobject_cast<ShowProgressDialog *>(dialog))
                return int(QDialog::Rejected);
            if (m_whileOverlay)
                m_whileOverlay();
            if (m_cancel)
                return int(QDialog::Rejected);
            // The user waits for the outcome and confirms a failure with the button.
            m_overlayEnds << WindowTestEnv::outcomeOf(dialog);
            return int(QDialog::Accepted);
        });
    }

private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        QVERIFY(m_dir.isValid());
        m_out = m_dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(m_out));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        QVERIFY(writeConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR), m_out + "/"));
        m_urls.urls.clear();
        m_requests.clear();
        m_overlayEnds.clear();
        m_boxes.clear();
        m_cancel = false;
        m_whileOverlay = nullptr;
        m_answerName = QStringLiteral("ZK-07.docx");
        // Every result item shown, Chinese.
        m_savedOptions = ReportOptions;
        for (uint8_t *b : {&ReportOptions.bResult, &ReportOptions.bQuality, &ReportOptions.bOffsetMax, &ReportOptions.bDMax,
                           &ReportOptions.bDMin, &ReportOptions.bDAvg, &ReportOptions.bDRMax, &ReportOptions.bCzDepth})
            *b = 1;
        ReportOptions.bReportLanguage = 0;
        answerDialogs();
    }

    void cleanup()
    {
        ReportOptions = m_savedOptions;
        Modal::setHandler({});
        Modal::setFileHandler({});
        AutomationRegistry::registerServer(QString::fromLatin1(WordApplication::PROG_ID), &WordApplication::create);
        QFile::remove(configFilePath());
    }

    void writtenAndOpened_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("docx") << "ZK-07.docx" << "ZK-07.docx";
        QTest::newRow("doc becomes docx") << "ZK-07.doc" << "ZK-07.docx";
        QTest::newRow("no suffix") << "ZK-07" << "ZK-07.docx";
        QTest::newRow("dot in the number") << "ZK.7" << "ZK.7.docx";
    }

    void writtenAndOpened()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString hole = writeHole(QStringLiteral("a.fyk"), synth::Shape::Round, QStringLiteral("ZK-07"));
        MainWindow window(hole);
        m_answerName = typed;
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();

        QCOMPARE(m_requests.size(), 1);
        QVERIFY(m_requests[0].save);
        QCOMPARE(m_requests[0].caption, MainWindow::tr("另存为"));
        QCOMPARE(m_requests[0].directory, m_out + QStringLiteral("/ZK-07.docx"));
        QCOMPARE(m_requests[0].filter, MainWindow::tr("保存Word文件(*.docx)"));
        QCOMPARE(m_overlayEnds, QStringList{MainWindow::tr("导出完毕")});
        const QString path = QDir(m_out).filePath(written);
        QCOMPARE(m_urls.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QCOMPARE(window.exportController()->pendingExports(), 0);
        const DocxContent::Document doc = DocxContent::read(path);
        QVERIFY(doc.ok);
        QCOMPARE(DocxContent::cellsOf(doc.table.value(0)), QStringList({"工程名称/1", "滨江大桥/4", "桩孔编号/1", "ZK-07/4"}));
        if (written != typed)
            QVERIFY(!QFileInfo::exists(QDir(m_out).filePath(typed)));
        QFile::remove(path);
    }

    void templateByShapeAndLanguage_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("numberTitle");
        QTest::newRow("trench") << 1 << false << "槽段编号";
        QTest::newRow("pile") << 2 << false << "方桩编号";
        QTest::newRow("hole, English option") << 0 << true << "Hole Number";
    }

    void templateByShapeAndLanguage()
    {
        QFETCH(int, shape);
        QFETCH(bool, english);
        QFETCH(QString, numberTitle);
        const QString hole = writeHole(QStringLiteral("b.fyk"), synth::Shape(shape), QStringLiteral("ZK-07"));
        MainWindow window(hole);
        ReportOptions.bReportLanguage = english ? 1 : 0;
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        const DocxContent::Document doc = DocxContent::read(QDir(m_out).filePath(QStringLiteral("ZK-07.docx")));
        QVERIFY(doc.ok);
        QCOMPARE(doc.table.value(0).value(2).text, numberTitle);
        QCOMPARE(doc.table.size(), shape == 2 ? 10 : 9);
    }

    // A template that is missing or is no template: nothing written, nothing opened, and the
    // overlay says which it was.
    void templateFailureSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("templateBytes");  // empty: no template at all
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << QByteArray() << MainWindow::tr("找不到报告模板");
        QTest::newRow("damaged") << QByteArray("PK\x03\x04 not a package") << MainWindow::tr("报告模板已损坏");
    }

    void templateFailureSaysWhy()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(QString, cause);
        const QString hole = writeHole(QStringLiteral("c.fyk"), synth::Shape::Round, QStringLiteral("ZK-09"));
        MainWindow window(hole);
        QTemporaryDir templates;
        if (!templateBytes.isEmpty()) {
            QFile file(templates.filePath(QStringLiteral("report.dotm")));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(templateBytes) == templateBytes.size());
        }
        ScopedEnv env("FYK_TEMPLATE_DIR", templates.path().toUtf8());
        m_answerName = QStringLiteral("ZK-09.docx");
        const QStringList cacheBefore = testenv::entries(cacheDir());
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QCOMPARE(m_overlayEnds, QStringList{MainWindow::tr("导出失败") + QLatin1Char('\n') + cause});
        QCOMPARE(testenv::entries(cacheDir()), cacheBefore);   // the picture went with the export
        QVERIFY(m_urls.urls.isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(m_out).filePath(m_answerName)));
        QCOMPARE(window.exportController()->pendingExports(), 0);
    }

    // A template without the project's bookmark: the report is written and kept (without the
    // project's name), and the message after it names the bookmark it lacks.
    void templateLackingABookmark()
    {
        const QString hole = writeHole(QStringLiteral("c.fyk"), synth::Shape::Round, QStringLiteral("ZK-09"));
        MainWindow window(hole);
        QTemporaryDir templates;
        OpcPackage package;
        QVERIFY(package.load(templateDir() + QStringLiteral("report.dotm")));
        QByteArray body = package.part(QStringLiteral("word/document.xml"));
        QVERIFY(body.contains("w:name=\"szProject\""));
        body.replace("w:name=\"szProject\"", "w:name=\"szElsewhere\"");
        package.setPart(QStringLiteral("word/document.xml"), body);
        QVERIFY(package.saveAs(templates.filePath(QStringLiteral("report.dotm"))));
        ScopedEnv env("FYK_TEMPLATE_DIR", templates.path().toUtf8());
        m_answerName = QStringLiteral("ZK-09.docx");
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QCOMPARE(m_overlayEnds, QStringList{MainWindow::tr("导出完毕")});
        QCOMPARE(m_boxes, QStringList{MainWindow::tr("提示") + "|" + MainWindow::tr("模板缺少书签: %1").arg("szProject")});
        QCOMPARE(m_urls.urls.size(), 1);
        const DocxContent::Document doc = DocxContent::read(QDir(m_out).filePath(m_answerName));
        QVERIFY(doc.ok);
        QVERIFY(!DocxContent::cellsOf(doc.table.value(0)).contains(QStringLiteral("滨江大桥/4")));
        QCOMPARE(doc.pictures.size(), 1);
    }

    void nothingWithoutFileOrName()
    {
        {
            MainWindow window{QString()};
            window.action(QStringLiteral("actionFileExportToWord"))->trigger();
            QVERIFY(m_requests.isEmpty());
        }
        const QString hole = writeHole(QStringLiteral("d.fyk"), synth::Shape::Round, QStringLiteral("ZK-10"));
        MainWindow window(hole);
        m_answerName.clear();
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QCOMPARE(m_requests.size(), 1);
        QVERIFY(m_overlayEnds.isEmpty());
        QVERIFY(m_urls.urls.isEmpty());
    }

    // Cancelled while Word is busy, then the window closes: the report still gets written on
    // what it took, and the window waits for its thread.
    void cancelThenCloseWindow()
    {
        AutomationRegistry::registerServer(QString::fromLatin1(WordApplication::PROG_ID),
                                           [this] { return std::make_shared<GatedApplication>(&m_gate); });
        const QString hole = writeHole(QStringLiteral("e.fyk"), synth::Shape::Round, QStringLiteral("ZK-11"));
        m_answerName = QStringLiteral("ZK-11.docx");
        m_cancel = true;
        std::thread releaser;
        {
            MainWindow window(hole);
            window.action(QStringLiteral("actionFileExportToWord"))->trigger();
            QCOMPARE(window.exportController()->pendingExports(), 1);
            releaser = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                m_gate.release();
            });
        }
        releaser.join();
        QVERIFY(QFileInfo::exists(QDir(m_out).filePath(m_answerName)));
        QVERIFY(m_urls.urls.isEmpty());
    }

    // Cancelled, then another file opened while the report is still being written: the report
    // is the first file's, the second file is untouched, and the thread is joined once it ends.
    void cancelThenOpenAnotherFile()
    {
        AutomationRegistry::registerServer(QString::fromLatin1(WordApplication::PROG_ID),
                                           [this] { return std::make_shared<GatedApplication>(&m_gate); });
        const QString first = writeHole(QStringLiteral("f.fyk"), synth::Shape::SquarePile, QStringLiteral("ZK-12"));
        const QString second = writeHole(QStringLiteral("g.fyk"), synth::Shape::Round, QStringLiteral("ZK-13"));
        const QByteArray secondBytes = testenv::readAll(second);
        m_answerName = QStringLiteral("ZK-12.docx");
        m_cancel = true;
        MainWindow window(first);
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QCOMPARE(window.exportController()->pendingExports(), 1);
        window.document()->loadFykFile(m_out, second);
        QCOMPARE(getHoleNumber(CurrentFileInfo::instance()->fileHeader()), QStringLiteral("ZK-13"));
        m_gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(window.exportController()->pendingExports(), 0, 30000);
        const DocxContent::Document doc = DocxContent::read(QDir(m_out).filePath(m_answerName));
        QVERIFY(doc.ok);
        QCOMPARE(DocxContent::cellsOf(doc.table.value(0)), QStringList({"工程名称/1", "滨江大桥/4", "方桩编号/1", "ZK-12/4"}));
        QCOMPARE(testenv::readAll(second), secondBytes);
        QVERIFY(!window.isModified());
        QVERIFY(m_urls.urls.isEmpty());
    }

    // The report's picture is the program's own file in its cache folder: a user's images.jpg
    // and 3D picture beside the recordings are neither read, overwritten nor removed. A picture
    // that cannot be drawn now leaves the report without one (never an earlier export's), and
    // the written report says so.
    void pictureInTheCacheOnly()
    {
        const QString hole = writeHole(QStringLiteral("h.fyk"), synth::Shape::Round, QStringLiteral("ZK-14"));
        const QStringList users = {QDir(m_out).filePath(QStringLiteral("images.jpg")),
                                   QDir(m_out).filePath(QStringLiteral("滨江大桥_ZK-14_histo.jpg"))};
        for (const QString &user : users)
            QVERIFY(WordFixtures::writePicture(user, 300, 200, "jpeg", 96));
        QList<QByteArray> userBytes;
        for (const QString &user : users)
            userBytes << testenv::readAll(user);
        ReportOptions.bPnt3D = 1;
        MainWindow window(hole);
        m_answerName = QStringLiteral("ZK-14.docx");
        window.exportController()->setReportPictureWriter([](FileHeaderPtr, const QString &, const QString &) { return false; });
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        DocxContent::Document doc = DocxContent::read(QDir(m_out).filePath(m_answerName));
        QVERIFY(doc.ok);
        QCOMPARE(doc.pictures.size(), 0);
        QCOMPARE(m_overlayEnds, QStringList{MainWindow::tr("导出完毕")});
        QCOMPARE(m_boxes, QStringList{MainWindow::tr("提示") + "|" + MainWindow::tr("报告中缺少剖面图片")});
        QCOMPARE(m_urls.urls.size(), 1);

        QString writtenTo;
        window.exportController()->setReportPictureWriter([&writtenTo](FileHeaderPtr header, const QString &path,
                                                                       const QString &) {
            writtenTo = path;
            return header && WordFixtures::writePicture(path, 600, 300, "jpeg", 96);
        });
        m_boxes.clear();
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        // In a folder of the export's own in the cache folder, gone with the export.
        const QFileInfo written(writtenTo);
        QCOMPARE(written.fileName(), QStringLiteral("images.jpg"));
        QCOMPARE(QFileInfo(written.absolutePath()).absolutePath() + QLatin1Char('/'), cacheDir());
        QVERIFY(!QFileInfo::exists(written.absolutePath()));
        doc = DocxContent::read(QDir(m_out).filePath(m_answerName));
        QCOMPARE(doc.pictures.size(), 1);
        QVERIFY(m_boxes.isEmpty());
        for (int i = 0; i < users.size(); ++i)
            QCOMPARE(testenv::readAll(users[i]), userBytes[i]);
    }

    void defaultPictureIsTheImagesRow()
    {
        const QString hole = writeHole(QStringLiteral("h.fyk"), synth::Shape::Round, QStringLiteral("ZK-15"));
        QFile::remove(QDir(m_out).filePath(QStringLiteral("images.jpg")));
        MainWindow window(hole);
        m_answerName = QStringLiteral("ZK-15.docx");
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QVERIFY(!QFileInfo::exists(QDir(m_out).filePath(QStringLiteral("images.jpg"))));
        const DocxContent::Document doc = DocxContent::read(QDir(m_out).filePath(m_answerName));
        QVERIFY(doc.ok);
        QCOMPARE(doc.pictures.size(), 1);
        QByteArray part = DocxContent::pictureParts(QDir(m_out).filePath(m_answerName)).value(0);
        QBuffer buffer(&part);
        QCOMPARE(QImageReader(&buffer).size(), QSize(2030, 1944));
    }

    // Two Word exports at once, of two recordings with different walls: a cancelled export of
    // this window still on its way while another file's export runs, and an export of this
    // window waiting before it places its picture while a second instance of the program (this
    // test started again, sharing the cache folder) writes the other report whole. Each report
    // holds the picture its own recording gives alone, and no intermediate picture is left.
    void eachExportPlacesItsOwnPicture()
    {
        const QString first = writeHole(QStringLiteral("at-once-1.fyk"), synth::Shape::Round, QStringLiteral("ZK-21"));
        const QString second = writeHole(QStringLiteral("at-once-2.fyk"), synth::Shape::Round, QStringLiteral("ZK-22"), 0.3);
        const auto reportOf = [this](const QString &name) { return QDir(m_out).filePath(name); };
        const auto pictureOf = [](const QString &report) {
            return QCryptographicHash::hash(DocxContent::pictureParts(report).value(0), QCryptographicHash::Sha1);
        };
        // The section images and offset curves in the picture (they show the walls), kept in
        // the print options' file, which the second instance loads as the program does.
        QVERIFY(loadSysConfig(sysConfigFilePath()));
        ReportOptions.bGray = 1;
        ReportOptions.bPYLines = 1;
        ReportOptions.bPnt3D = 0;
        QVERIFY(saveSysConfig(0xFFFF));
        // What each recording gives, exported alone.
        MainWindow window(first);
        m_answerName = QStringLiteral("alone-1.docx");
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        window.document()->loadFykFile(m_out, second);
        m_answerName = QStringLiteral("alone-2.docx");
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        const QByteArray picture1 = pictureOf(reportOf(QStringLiteral("alone-1.docx")));
        const QByteArray picture2 = pictureOf(reportOf(QStringLiteral("alone-2.docx")));
        QVERIFY(DocxContent::pictureParts(reportOf(QStringLiteral("alone-1.docx"))).value(0).size() > 1000);
        QVERIFY(picture1 != picture2);
        // The cache folder as the two files shown leave it.
        const QStringList cacheBefore = testenv::entries(cacheDir());

        // One instance: the first file's export is cancelled and held before its picture is
        // placed; the second file's export writes its own picture, then both go on.
        AutomationRegistry::registerServer(QString::fromLatin1(WordApplication::PROG_ID),
                                           [this] { return std::make_shared<GatedApplication>(&m_gate); });
        window.document()->loadFykFile(m_out, first);
        m_answerName = QStringLiteral("cancelled-1.docx");
        m_cancel = true;
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QCOMPARE(window.exportController()->pendingExports(), 1);
        window.document()->loadFykFile(m_out, second);
        m_cancel = false;
        m_answerName = QStringLiteral("meanwhile-2.docx");
        m_whileOverlay = [this] { m_gate.release(2); };
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window.exportController()->pendingExports(), 0, 30000);
        QCOMPARE(pictureOf(reportOf(QStringLiteral("cancelled-1.docx"))), picture1);
        QCOMPARE(pictureOf(reportOf(QStringLiteral("meanwhile-2.docx"))), picture2);

        // Two instances: the second runs its whole export while this one's waits.
        window.document()->loadFykFile(m_out, first);
        m_answerName = QStringLiteral("instance-1.docx");
        QByteArray childOutput;
        m_whileOverlay = [this, &childOutput, &second, &reportOf] {
            QProcess child;
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--export-word"), second, reportOf(QStringLiteral("instance-2.docx"))});
            child.waitForFinished(30000);
            childOutput = child.readAll();
            m_gate.release();
        };
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QCOMPARE(m_overlayEnds.value(m_overlayEnds.size() - 1), MainWindow::tr("导出完毕"));
        QVERIFY2(childOutput.contains("report written"), childOutput.constData());
        QCOMPARE(pictureOf(reportOf(QStringLiteral("instance-1.docx"))), picture1);
        QCOMPARE(pictureOf(reportOf(QStringLiteral("instance-2.docx"))), picture2);

        QCOMPARE(testenv::entries(cacheDir()), cacheBefore);
    }

    // Two recordings of one hole (the same project and number, other walls: a re-test), each
    // exported while the other's export runs, over and over: in this window (the first export
    // cancelled and held on its thread while the second is written) and in two instances (the
    // second instance writes its whole report, 3D snapshot first, between this export's
    // snapshot and its picture). Each report's picture, whose images row shows the 3D column
    // alone, is the one its recording's export gives alone; nothing is left in the cache folder.
    void eachExportTakesItsOwn3DColumn()
    {
        const QString first = writeHole(QStringLiteral("retest-1.fyk"), synth::Shape::Round, QStringLiteral("ZK-31"));
        const QString second = writeHole(QStringLiteral("retest-2.fyk"), synth::Shape::Round, QStringLiteral("ZK-31"), 0.3);
        const auto reportOf = [this](const QString &name) { return QDir(m_out).filePath(name); };
        const auto pictureOf = [](const QString &report) {
            return QCryptographicHash::hash(DocxContent::pictureParts(report).value(0), QCryptographicHash::Sha1);
        };
        // The window takes the print options as the program starts it; then the 3D column alone
        // in the images row, kept in the print options' file for the second instance.
        MainWindow window(first);
        QVERIFY(loadSysConfig(sysConfigFilePath()));
        ReportOptions.bGray = 0;
        ReportOptions.bPYLines = 0;
        ReportOptions.bPnt3D = 1;
        QVERIFY(saveSysConfig(0xFFFF));
        const auto ownColumn = [&window](const QString &path) { return drawColumnOf(path, window.ckPage()->filePath()); };
        window.exportController()->setSnapshotWriter(ownColumn);
        m_answerName = QStringLiteral("column-alone-1.docx");
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        window.document()->loadFykFile(m_out, second);
        m_answerName = QStringLiteral("column-alone-2.docx");
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        const QByteArray picture1 = pictureOf(reportOf(QStringLiteral("column-alone-1.docx")));
        const QByteArray picture2 = pictureOf(reportOf(QStringLiteral("column-alone-2.docx")));
        QVERIFY(DocxContent::pictureParts(reportOf(QStringLiteral("column-alone-1.docx"))).value(0).size() > 1000);
        QVERIFY(picture1 != picture2);
        const QStringList cacheBefore = testenv::entries(cacheDir());

        AutomationRegistry::registerServer(QString::fromLatin1(WordApplication::PROG_ID),
                                           [this] { return std::make_shared<GatedApplication>(&m_gate); });
        for (int round = 0; round < 3; ++round) {
            const QString tag = QString::number(round);
            // One instance, two documents in turn.
            window.document()->loadFykFile(m_out, first);
            m_answerName = QStringLiteral("held-1-%1.docx").arg(tag);
            m_cancel = true;
            m_whileOverlay = nullptr;
            window.action(QStringLiteral("actionFileExportToWord"))->trigger();
            QCOMPARE(window.exportController()->pendingExports(), 1);
            window.document()->loadFykFile(m_out, second);
            m_cancel = false;
            m_answerName = QStringLiteral("beside-2-%1.docx").arg(tag);
            m_whileOverlay = [this] { m_gate.release(2); };
            window.action(QStringLiteral("actionFileExportToWord"))->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(window.exportController()->pendingExports(), 0, 30000);
            QCOMPARE(pictureOf(reportOf(QStringLiteral("held-1-%1.docx").arg(tag))), picture1);
            QCOMPARE(pictureOf(reportOf(QStringLiteral("beside-2-%1.docx").arg(tag))), picture2);

            // Two instances: the other recording's whole export between this one's snapshot
            // and its picture.
            window.document()->loadFykFile(m_out, round % 2 == 0 ? first : second);
            const QString other = round % 2 == 0 ? second : first;
            m_answerName = QStringLiteral("instance-this-%1.docx").arg(tag);
            m_whileOverlay = [this] { m_gate.release(); };
            QByteArray childOutput;
            window.exportController()->setSnapshotWriter([&](const QString &path) {
                const bool written = ownColumn(path);
                QProcess child;
                child.setProcessChannelMode(QProcess::MergedChannels);
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--export-word"), other, reportOf(QStringLiteral("instance-other-%1.docx").arg(tag))});
                child.waitForFinished(30000);
                childOutput = child.readAll();
                return written;
            });
            window.action(QStringLiteral("actionFileExportToWord"))->trigger();
            window.exportController()->setSnapshotWriter(ownColumn);
            QVERIFY2(childOutput.contains("report written"), childOutput.constData());
            QCOMPARE(m_overlayEnds.value(m_overlayEnds.size() - 1), MainWindow::tr("导出完毕"));
            QCOMPARE(pictureOf(reportOf(QStringLiteral("instance-this-%1.docx").arg(tag))),
                     round % 2 == 0 ? picture1 : picture2);
            QCOMPARE(pictureOf(reportOf(QStringLiteral("instance-other-%1.docx").arg(tag))),
                     round % 2 == 0 ? picture2 : picture1);
        }
        QCOMPARE(testenv::entries(cacheDir()), cacheBefore);
    }

    // The folder an export killed on its way leaves in the cache folder goes with the next
    // export; a live export's (another instance's) stays until that instance is killed too,
    // and folders of other names stay.
    void killedExportsFoldersGoWithTheNextExport()
    {
        const QString hole = writeHole(QStringLiteral("k.fyk"), synth::Shape::Round, QStringLiteral("ZK-41"));
        const auto holder = [](QProcess *process) {
            process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-export-folder")});
            return process->waitForReadyRead(30000) ? QString::fromLocal8Bit(process->readLine().trimmed()) : QString();
        };
        QProcess killed;
        const QString killedFolder = holder(&killed);
        QVERIFY2(platform::ScratchFolder::isScratchName(QFileInfo(killedFolder).fileName()), qPrintable(killedFolder));
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(killedFolder + QStringLiteral("/images.jpg")));
        QProcess live;
        const QString liveFolder = holder(&live);
        QVERIFY(QFileInfo::exists(liveFolder + QStringLiteral("/images.jpg")));
        const QStringList others = {cacheDir() + QStringLiteral("word-notes"), cacheDir() + QStringLiteral("word-ABC1234")};
        for (const QString &other : others) {
            QVERIFY(QDir().mkpath(other));
            QVERIFY(testenv::writeAll(other + QStringLiteral("/.lock"), QByteArray()));
            QVERIFY(testenv::writeAll(other + QStringLiteral("/images.jpg"), QByteArray("mine")));
        }

        MainWindow window(hole);
        m_answerName = QStringLiteral("ZK-41.docx");
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QCOMPARE(m_overlayEnds, QStringList{MainWindow::tr("导出完毕")});
        QVERIFY(!QFileInfo::exists(killedFolder));
        QVERIFY(QFileInfo::exists(liveFolder + QStringLiteral("/images.jpg")));
        for (const QString &other : others)
            QCOMPARE(testenv::readAll(other + QStringLiteral("/images.jpg")), QByteArray("mine"));

        live.kill();
        QVERIFY(live.waitForFinished(10000));
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QVERIFY(!QFileInfo::exists(liveFolder));
        for (const QString &other : others) {
            QCOMPARE(testenv::readAll(other + QStringLiteral("/images.jpg")), QByteArray("mine"));
            QVERIFY(QDir(other).removeRecursively());
        }
    }
};

// The second instance of eachExportPlacesItsOwnPicture: one Word export of a recording to a
// report, by the program's window, as a user of another display would run it.
int exportInSecondInstance(const QString &recording, const QString &report)
{
    if (!WindowTestEnv::prepare() || !loadSysConfig(sysConfigFilePath()))
        return 2;
    UrlRecorder urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
    Modal::setFileHandler([report](const Modal::FileRequest &, QString *) { return report; });
    QString outcome;
    Modal::setHandler([&outcome](QDialog *dialog) {
        if (!qobject_cast<ShowProgressDialog *>(dialog))
            return int(QMessageBox::Ok);
        outcome = WindowTestEnv::outcomeOf(dialog);
        return int(QDialog::Accepted);
    });
    {
        MainWindow window(recording);
        // The print options as the user keeps them.
        if (!loadSysConfig(sysConfigFilePath()))
            return 2;
        window.exportController()->setSnapshotWriter(
            [&window](const QString &path) { return drawColumnOf(path, window.ckPage()->filePath()); });
        window.action(QStringLiteral("actionFileExportToWord"))->trigger();
    }
    const bool written = outcome == MainWindow::tr("导出完毕");
    printf("%s\n", written ? "report written" : qPrintable(QStringLiteral("report not written: ") + outcome));
    return written ? 0 : 1;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--export-word") == 0)
        return exportInSecondInstance(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 2 && qstrcmp(argv[1], "--hold-export-folder") == 0) {
        // An export's folder with its picture, held until this instance is killed.
        if (!WindowTestEnv::prepare())
            return 2;
        platform::ScratchFolder folder(cacheDir());
        if (!folder.isValid() || !WordFixtures::writePicture(folder.filePath(QStringLiteral("images.jpg")), 60, 40, "jpeg", 96))
            return 1;
        printf("%s\n", qPrintable(folder.path()));
        fflush(stdout);
        for (;;)
            pause();
    }
    TstWordRoad test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wordroad.moc"
