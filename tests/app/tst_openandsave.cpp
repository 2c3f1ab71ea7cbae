// Opening and saving through the real main window: the questions and messages around the
// document roads, the title, the modified state, the command sets and the folder list, on
// files made by the synthetic recorder. Every dialog is answered through the modal seam.
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "common/DocumentChecks.h"
#include "common/TestEnv.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/FykFileConverter.h"
#include "core/FykGlobals.h"
#include "platform/DataDirs.h"
#include "platform/MemoryInfo.h"
#include "platform/MemoryReuse.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCzWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(synth::FileVersion)

namespace {

const QString kTitle = QStringLiteral("Merivo 成孔成槽数据分析软件");

// Answers the window's message boxes and file dialogs; records what was asked.
struct Answers
{
    QStringList texts;          // message box texts, in order
    QList<QMessageBox::StandardButton> replies; // answers to give, in order; then `fallback`
    QMessageBox::StandardButton fallback = QMessageBox::Ok;
    QStringList files;          // paths the file dialogs return, in order; then cancel
    int filterIndex = 0;        // the save dialog's chosen entry
    QList<Modal::FileRequest> fileRequests;

    void install()
    {
        Modal::setHandler([this](QDialog *dialog) -> int {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box)
                return QDialog::Rejected;
            texts << box->text();
            return replies.isEmpty() ? fallback : replies.takeFirst();
        });
        Modal::setFileHandler([this](const Modal::FileRequest &request, QString *selectedFilter) {
            fileRequests << request;
            if (selectedFilter)
                *selectedFilter = request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts).value(filterIndex);
            return files.isEmpty() ? QString() : files.takeFirst();
        });
    }
};

synth::HolePlan small(int points = 10, int samples = 64)
{
    return WindowTestEnv::recordingPlan(points, samples);
}

using documentchecks::FileSizeLimit;
using documentchecks::sameRecord;

QList<_ana_data_info> shownRecords()
{
    return documentchecks::currentRecords();
}

// For its life, this thread may not give files away (CAP_CHOWN dropped from its effective
// set; the system asks the calling thread), as any user but root.
class ChownScope
{
public:
    ChownScope()
    {
        m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        std::memcpy(lowered, m_saved, sizeof lowered);
        lowered[CAP_TO_INDEX(CAP_CHOWN)].effective &= ~CAP_TO_MASK(CAP_CHOWN);
        m_dropped = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ChownScope()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    bool dropped() const { return m_dropped; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3] = {};
    bool m_dropped = false;
};

// A machine of 8 GB on which other programs leave 1 GB free, as /proc/meminfo tells it.
QByteArray eightGigabytesOneFree()
{
    return QByteArrayLiteral("MemTotal:        8388608 kB\nMemFree:          204800 kB\nMemAvailable:    1048576 kB\n");
}

QColor itemColour(MainWindow &w, const QString &name)
{
    auto *list = w.ckPage()->findChild<QListWidget *>();
    for (int i = 0; list && i < list->count(); ++i) {
        if (list->item(i)->text() == name)
            return list->item(i)->foreground().color();
    }
    return QColor();
}

} // namespace

class TstOpenAndSave : public QObject
{
    Q_OBJECT

private:
    Answers m_answers;

private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::prepare());
    }

    void init()
    {
        QFile::remove(configFilePath());
        m_answers = Answers();
        m_answers.install();
    }

    void cleanupTestCase()
    {
        Modal::setHandler({});
        Modal::setFileHandler({});
    }

    // A raw recording named on the command line opens as a modified analysis 2.0 document; the
    // folder list shows its analysis sibling in blue.
    void rawFileFromCommandLine()
    {
        QTemporaryDir dir;
        const QString raw = dir.filePath("R.fyk");
        QVERIFY(synth::writeFyk(raw, small(), synth::FileVersion::Raw16));
        QVERIFY(synth::writeFyk(dir.filePath("A.fyk"), small(), synth::FileVersion::Ana20));

        MainWindow w{raw};
        QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("  ★R.fyk"));
        QVERIFY(w.isModified());
        QVERIFY(m_answers.texts.isEmpty());
        const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
        QCOMPARE(header.data(), w.fileHeader().data());
        QCOMPARE(QByteArray(header->fyk.szVersion, 24), QByteArray("KAROVLIN FYK VER20240101"));
        QCOMPARE(int(header->bConverted), 1);
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 10);
        for (const AnaDataConstPtr &r : *CurrentFileInfo::instance()->anaDataList())
            QCOMPARE(int(r->bFromRaw), 1);
        QCOMPARE(w.ckPage()->waveCount(), 10);
        QCOMPARE(w.ckPage()->filePath(), raw);
        QVERIFY(w.action(QStringLiteral("actionFileSaveAs"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("autoAdjust"))->isEnabled());
        QCOMPARE(readConfig("App", "fileDir").toString(), dir.path());
        QTRY_COMPARE(itemColour(w, "A.fyk"), QColor(Qt::blue));
        QVERIFY(itemColour(w, "R.fyk") != QColor(Qt::blue));
    }

    void eachVersionOpensFromFileOpen_data()
    {
        QTest::addColumn<synth::FileVersion>("version");
        QTest::addColumn<bool>("modified");
        QTest::newRow("raw 16-bit") << synth::FileVersion::Raw16 << true;
        QTest::newRow("raw 14-bit") << synth::FileVersion::Raw14 << true;
        QTest::newRow("analysis 2.0") << synth::FileVersion::Ana20 << false;
    }
    void eachVersionOpensFromFileOpen()
    {
        QFETCH(synth::FileVersion, version);
        QFETCH(bool, modified);
        QTemporaryDir dir;
        const QString path = dir.filePath("H.FYK");
        QVERIFY(synth::writeFyk(path, small(7), version));
        MainWindow w{QString()};
        m_answers.files << path;
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        QCOMPARE(m_answers.fileRequests.size(), 1);
        QCOMPARE(m_answers.fileRequests.first().filter, QStringLiteral("成孔成渣数据文件 (*.fyk *.tcz)"));
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 7);
        QCOMPARE(w.isModified(), modified);
        QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("  ★H.FYK"));
        QCOMPARE(w.findChild<QStackedWidget *>()->currentIndex(), 0);
        QCOMPARE(int(w.fileHeader()->fyk.b16BitSample), version == synth::FileVersion::Raw14 ? 0 : 1);
    }

    // A version 1.0 file is upgraded in place after the question, with a backup; opening it again
    // asks nothing. Declining loads nothing.
    void oldAnalysisFileIsUpgradedOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.fyk");
        QVERIFY(synth::writeFyk(path, small(), synth::FileVersion::Ana10));
        const QByteArray original = testenv::readAll(path);
        MainWindow w{QString()};

        m_answers.replies << QMessageBox::Cancel;
        w.ckPage()->setFile(path);
        QCOMPARE(m_answers.texts.size(), 1);
        QVERIFY(m_answers.texts.first().startsWith(QStringLiteral("检测到旧版本数据分析文件")));
        QCOMPARE(w.windowTitle(), kTitle);
        QCOMPARE(testenv::readAll(path), original);

        m_answers.texts.clear();
        w.ckPage()->setFile(path);
        QCOMPARE(m_answers.texts.size(), 1);
        QCOMPARE(getFykFileVersion(path), int(FykVersionAna20));
        const QStringList backups = QDir(dir.path()).entryList({"old*"}, QDir::Files).filter("bak");
        QCOMPARE(backups.size(), 1);
        QCOMPARE(testenv::readAll(dir.filePath(backups.first())), original);
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 10);
        QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("  ★old.fyk"));

        m_answers.texts.clear();
        w.ckPage()->setFile(path);
        QVERIFY(m_answers.texts.isEmpty());
    }

    // Files the program cannot read are refused with a message; the open document, its title and
    // its modified state stay, and the refused file is not touched.
    void unreadableFilesLeaveTheDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QByteArray valid = synth::fykBytes(small(6), synth::FileVersion::Ana20);
        QByteArray wrongText = valid;
        std::memcpy(wrongText.data(), "SOMETHING ELSE ENTIRELY", 23);
        QTest::newRow("analysis file without a whole point") << valid.left(valid.size() - 6 * ANA_DATA_SIZE + 100) << "bad.fyk";
        QTest::newRow("header cut") << valid.left(5000) << "bad.fyk";
        QTest::newRow("wrong version text") << wrongText << "bad.fyk";
        QTest::newRow("empty") << QByteArray() << "bad.fyk";
        const QByteArray sediment = synth::tczBytes(synth::TczPlan{});
        QTest::newRow("sediment header cut") << sediment.left(100) << "bad.tcz";
    }
    void unreadableFilesLeaveTheDocument()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString good = dir.filePath("good.fyk");
        const QString bad = dir.filePath(name);
        QVERIFY(synth::writeFyk(good, small(), synth::FileVersion::Raw16));
        QVERIFY(testenv::writeAll(bad, bytes));
        MainWindow w{good};
        const QList<_ana_data_info> before = shownRecords();

        m_answers.replies << QMessageBox::Ok << QMessageBox::Ok; // discard changes, then the message
        if (name.endsWith(".tcz"))
            w.czPage()->setFile(bad);
        else
            w.ckPage()->setFile(bad);
        QCOMPARE(m_answers.texts.size(), 2);
        QCOMPARE(m_answers.texts.last(), QStringLiteral("文件不完整或者格式不正确！"));
        QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("  ★good.fyk"));
        QVERIFY(w.isModified());
        QCOMPARE(w.ckPage()->filePath(), good);
        const QList<_ana_data_info> after = shownRecords();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            QVERIFY(sameRecord(after.at(i), before.at(i)));
        QCOMPARE(testenv::readAll(bad), bytes);
    }

    // A file cut short opens with the points it holds whole, and a message says how many of how
    // many; the file itself stays as it is, and the document has no unsaved changes.
    void cutFileOpensWithAWarning_data()
    {
        QTest::addColumn<synth::FileVersion>("version");
        QTest::addColumn<int>("cut");
        QTest::newRow("analysis 2.0") << synth::FileVersion::Ana20 << 100;
        QTest::newRow("raw") << synth::FileVersion::Raw16 << 30;
    }
    void cutFileOpensWithAWarning()
    {
        QFETCH(synth::FileVersion, version);
        QFETCH(int, cut);
        QTemporaryDir dir;
        const QString good = dir.filePath("good.fyk");
        const QString path = dir.filePath("cut.fyk");
        QVERIFY(synth::writeFyk(good, small(), synth::FileVersion::Ana20));
        QByteArray bytes = synth::fykBytes(small(6), version);
        bytes.chop(cut);
        QVERIFY(testenv::writeAll(path, bytes));
        MainWindow w{good};
        m_answers.texts.clear();
        w.ckPage()->setFile(path);
        QCOMPARE(m_answers.texts, QStringList{QStringLiteral("文件不完整：只读取了 5 个测点，共 6 个。文件本身没有改动。")});
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 5);
        QCOMPARE(w.ckPage()->filePath(), path);
        QCOMPARE(w.isModified(), version == synth::FileVersion::Raw16);
        QCOMPARE(testenv::readAll(path), bytes);
    }

    // A raw recording whose size holds more groups than its header counts opens with all of them
    // and says so, as a cut file does; the file stays as it is.
    void moreGroupsThanCountedOpensWithAWarning()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.fyk");
        const QString path = dir.filePath("more.fyk");
        QVERIFY(synth::writeFyk(good, small(), synth::FileVersion::Ana20));
        synth::HolePlan plan = small(6);
        plan.headerCountOverride = 4;
        const QByteArray bytes = synth::fykBytes(plan, synth::FileVersion::Raw16);
        QVERIFY(testenv::writeAll(path, bytes));
        MainWindow w{good};
        m_answers.texts.clear();
        w.ckPage()->setFile(path);
        QCOMPARE(m_answers.texts,
                 QStringList{QStringLiteral("文件与文件头不符：文件头记录了 4 个测点，文件中有 6 个，已全部读取。文件本身没有改动。")});
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 6);
        QCOMPARE(w.ckPage()->filePath(), path);
        QCOMPARE(testenv::readAll(path), bytes);
    }

    // A sediment file holding 200 points whose header counts 150 opens with all 200 and says so
    // as the raw recording does; the file stays as it is, and Save writes every point with a
    // header that counts them: reopened, the same 200 points.
    void morePointsThanCountedInASedimentFileAreKept()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.fyk");
        const QString path = dir.filePath("more.tcz");
        QVERIFY(synth::writeFyk(good, small(), synth::FileVersion::Ana20));
        synth::TczPlan plan;
        plan.points = 200;
        plan.countField = 150;
        const QByteArray bytes = synth::tczBytes(plan);
        QVERIFY(testenv::writeAll(path, bytes));
        const QByteArray points = bytes.mid(FILE_HEAD_SIZE);
        QCOMPARE(points.size(), 200 * CZ_POINT_SIZE);
        MainWindow w{good};
        m_answers.texts.clear();
        w.czPage()->setFile(path);
        QCOMPARE(m_answers.texts,
                 QStringList{QStringLiteral("文件与文件头不符：文件头记录了 150 个测点，文件中有 200 个，已全部读取。文件本身没有改动。")});
        QCOMPARE(w.czPage()->filePath(), path);
        QCOMPARE(CurrentFileInfo::instance()->czData()->size(), 200);
        QCOMPARE(w.fileHeader()->cz.nCzPointCount, 200);
        QCOMPARE(testenv::readAll(path), bytes);
        QList<CzPointPtr> shown;
        for (const CzPointPtr &p : *CurrentFileInfo::instance()->czData())
            shown << CzPointPtr(new _cz_point_info(*p));

        m_answers.texts.clear();
        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(m_answers.texts.isEmpty());
        const QByteArray saved = testenv::readAll(path);
        QCOMPARE(saved.size(), FILE_HEAD_SIZE + 200 * CZ_POINT_SIZE);
        QCOMPARE(saved.mid(FILE_HEAD_SIZE), points);
        qint32 count = 0;
        std::memcpy(&count, saved.constData() + 128, sizeof count);
        QCOMPARE(count, 200);

        // Reopened without a word, it shows the points it showed before the save.
        w.czPage()->setFile(path);
        QVERIFY(m_answers.texts.isEmpty());
        const CzDataPtr reopened = CurrentFileInfo::instance()->czData();
        QCOMPARE(reopened->size(), 200);
        for (int i = 0; i < 200; ++i)
            QVERIFY2(std::memcmp(reopened->at(i).data(), shown.at(i).data(), CZ_POINT_SIZE) == 0, qPrintable(QString::number(i)));
    }

    // A sediment file of the older form (256-byte header) whose count is below or above the
    // points it holds opens with every point the recorder wrote and says how the file and its
    // count differ; Save writes them all with a header that counts them, and the reopened file
    // shows the same points without a word.
    void olderSedimentFormKeepsEveryPoint_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("warning");
        QTest::newRow("count 900 of 1,000")
            << 900 << QStringLiteral("文件与文件头不符：文件头记录了 900 个测点，文件中有 1000 个，已全部读取。文件本身没有改动。");
        QTest::newRow("count 100 of 1,000")
            << 100 << QStringLiteral("文件与文件头不符：文件头记录了 100 个测点，文件中有 1000 个，已全部读取。文件本身没有改动。");
        QTest::newRow("count 1,200 of 1,000")
            << 1200 << QStringLiteral("文件不完整：只读取了 1000 个测点，共 1200 个。文件本身没有改动。");
    }
    void olderSedimentFormKeepsEveryPoint()
    {
        QFETCH(int, count);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        const QString good = dir.filePath("good.fyk");
        const QString path = dir.filePath("old.tcz");
        QVERIFY(synth::writeFyk(good, small(), synth::FileVersion::Ana20));
        synth::TczPlan plan;
        plan.points = 1000;
        plan.oldHeader = true;
        plan.countField = count;
        const QByteArray bytes = synth::tczBytes(plan);
        QVERIFY(testenv::writeAll(path, bytes));
        const QByteArray points = bytes.mid(CZ_OLD_HEAD_SIZE);
        QCOMPARE(points.size(), 1000 * CZ_POINT_SIZE);
        MainWindow w{good};
        m_answers.texts.clear();
        w.czPage()->setFile(path);
        QCOMPARE(m_answers.texts, QStringList{warning});
        QCOMPARE(w.czPage()->filePath(), path);
        QCOMPARE(CurrentFileInfo::instance()->czData()->size(), 1000);
        QCOMPARE(w.fileHeader()->cz.nCzPointCount, 1000);
        QCOMPARE(w.fileHeader()->cz.fCzStep, plan.step);
        QCOMPARE(testenv::readAll(path), bytes);
        // Point i of the recorder holds value i.
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(CurrentFileInfo::instance()->czData()->at(i)->nValue, i);

        m_answers.texts.clear();
        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY2(m_answers.texts.isEmpty(), qPrintable(m_answers.texts.join('\n')));
        const QByteArray saved = testenv::readAll(path);
        QCOMPARE(saved.size(), FILE_HEAD_SIZE + 1000 * CZ_POINT_SIZE);
        QCOMPARE(saved.mid(FILE_HEAD_SIZE), points);
        QCOMPARE(saved.left(CZ_OLD_HEAD_SIZE).mid(0, 128), bytes.left(128));
        qint32 written = 0;
        std::memcpy(&written, saved.constData() + 128, sizeof written);
        QCOMPARE(written, 1000);

        w.czPage()->setFile(path);
        QVERIFY2(m_answers.texts.isEmpty(), qPrintable(m_answers.texts.join('\n')));
        const CzDataPtr reopened = CurrentFileInfo::instance()->czData();
        QCOMPARE(reopened->size(), 1000);
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(reopened->at(i)->nValue, i);
    }

    // More than 10,000 points, in either form, is no sediment file: refused with a message that
    // names the limit, and the open document stays.
    void tooManySedimentPointsRefused_data()
    {
        QTest::addColumn<bool>("oldHeader");
        QTest::newRow("older form") << true;
        QTest::newRow("full form") << false;
    }
    void tooManySedimentPointsRefused()
    {
        QFETCH(bool, oldHeader);
        QTemporaryDir dir;
        const QString good = dir.filePath("good.fyk");
        const QString path = dir.filePath("many.tcz");
        QVERIFY(synth::writeFyk(good, small(), synth::FileVersion::Ana20));
        synth::TczPlan plan;
        plan.points = 10001;
        plan.oldHeader = oldHeader;
        plan.countField = 3;
        const QByteArray bytes = synth::tczBytes(plan);
        QVERIFY(testenv::writeAll(path, bytes));
        MainWindow w{good};
        const QList<_ana_data_info> before = shownRecords();
        m_answers.texts.clear();
        w.czPage()->setFile(path);
        QCOMPARE(m_answers.texts,
                 QStringList{QStringLiteral("文件 %1 中有 10001 个测点，沉渣文件最多只能有 10000 个测点，文件没有打开。").arg(path)});
        QCOMPARE(CurrentFileInfo::instance()->fileHeader()->nFileKind, 0);
        QCOMPARE(shownRecords().size(), before.size());
        QCOMPARE(testenv::readAll(path), bytes);
    }

    // On a machine of 8 GB with 1 GB free, a recording that needs 2 GB is refused before it is
    // read: the message says why and gives both figures, in the user's language; the open
    // document stays.
    void tooLargeForTheFreeMemorySaysBothFigures_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("pattern");   // %1 the path
        QTest::newRow("Chinese") << false << QStringLiteral("文件 %1 太大，本机现在的内存不够打开它：需要约 2\\.0 GB，现在可用 ([0-9.]+) GB。");
        QTest::newRow("English") << true
                                 << QStringLiteral("The file %1 is too large for the memory this computer has free now: it "
                                                   "needs about 2\\.0 GB, and ([0-9.]+) GB is available\\.");
    }
    void tooLargeForTheFreeMemorySaysBothFigures()
    {
        QFETCH(bool, english);
        QFETCH(QString, pattern);
        QTemporaryDir dir;
        const QString good = dir.filePath("good.fyk");
        const QString large = dir.filePath("large.fyk");
        QVERIFY(synth::writeFyk(good, small(), synth::FileVersion::Ana20));
        QVERIFY(documentchecks::writeSparseRaw(large, 8154));
        MainWindow w{good};
        if (english) {
            w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
            QCoreApplication::processEvents();
        }
        m_answers.texts.clear();
        platform::setMeminfoReader(eightGigabytesOneFree);
        w.ckPage()->setFile(large);
        platform::setMeminfoReader(nullptr);
        if (english) {
            w.action(QStringLiteral("actionLanguageChinese"))->trigger();
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_answers.texts.size(), 1);
        const QRegularExpression expected(QRegularExpression::anchoredPattern(pattern.arg(QRegularExpression::escape(large))));
        const QRegularExpressionMatch match = expected.match(m_answers.texts.first());
        QVERIFY2(match.hasMatch(), qPrintable(m_answers.texts.first()));
        // Available: the 1 GB the system has free and the freed memory the program keeps for reuse.
        const double availableGB = match.captured(1).toDouble();
        const double keptGB = double(platform::freedMemoryKept()) / (1024.0 * 1024.0 * 1024.0);
        QVERIFY2(availableGB >= 1.0 - 0.05 && availableGB <= 1.0 + keptGB + 0.05, qPrintable(match.captured(1)));
        QCOMPARE(w.ckPage()->filePath(), good);
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 10);
        QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("  ★good.fyk"));
    }

    // The modified state survives every way of not loading another file.
    void unsavedChangesAreNeverDroppedSilently()
    {
        QTemporaryDir dir;
        const QString raw = dir.filePath("R.fyk");
        const QString other = dir.filePath("O.fyk");
        QVERIFY(synth::writeFyk(raw, small(), synth::FileVersion::Raw16));
        QVERIFY(synth::writeFyk(other, small(4), synth::FileVersion::Ana20));
        MainWindow w{raw};
        QVERIFY(w.isModified());

        // Declined question: no file dialog at all.
        m_answers.replies << QMessageBox::Cancel;
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        QVERIFY(m_answers.fileRequests.isEmpty());
        QVERIFY(w.isModified());

        // Confirmed, then the file dialog is cancelled: still modified.
        m_answers.replies << QMessageBox::Ok;
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        QCOMPARE(m_answers.fileRequests.size(), 1);
        QVERIFY(w.isModified());
        QCOMPARE(m_answers.texts.size(), 2);

        // Declined from the folder list: the document stays.
        m_answers.replies << QMessageBox::Cancel;
        w.ckPage()->setFile(other);
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 10);
        QVERIFY(w.isModified());
        QCOMPARE(m_answers.texts.last(), QStringLiteral("当前文件未保存，确实要打开新文件吗?"));

        // Confirmed once in File > Open: the load does not ask a second time.
        m_answers.texts.clear();
        m_answers.replies << QMessageBox::Ok;
        m_answers.files << other;
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        QCOMPARE(m_answers.texts.size(), 1);
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 4);
        QVERIFY(!w.isModified());

        // An edit of the records marks the document again; a stroke's notification alone does not.
        emit w.ckPage()->sigManualAdjustedWaveData();
        QCoreApplication::processEvents();
        QVERIFY(!w.isModified());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        model->pushUndoState();
        model->setFirstWavePos(1, 2, model->anaData(2)->nFirstWavePos[1] == 10 ? 11 : 10);
        QVERIFY(w.isModified());
    }

    // Save replaces a raw recording by an analysis 2.0 file with the same groups and records,
    // marks it blue in the list and clears the modified state; reopening shows the same records.
    void saveAndReopen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("S.fyk");
        const synth::HolePlan plan = small(8, 128);
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Raw16));
        MainWindow w{path};
        const QList<_ana_data_info> shown = shownRecords();
        QVERIFY(itemColour(w, "S.fyk") != QColor(Qt::blue));

        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(m_answers.texts.isEmpty());
        QVERIFY(!w.isModified());
        QCOMPARE(getFykFileVersion(path), int(FykVersionAna20));
        QCOMPARE(itemColour(w, "S.fyk"), QColor(Qt::blue));
        QCOMPARE(testenv::readAll(path).size(), FILE_HEAD_SIZE + plan.points * (groupSizeFor(128) + ANA_DATA_SIZE));

        w.ckPage()->setFile(path);
        QVERIFY(!w.isModified());
        const QList<_ana_data_info> reopened = shownRecords();
        QCOMPARE(reopened.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY(sameRecord(reopened.at(i), shown.at(i)));
    }

    // After deleting depth points the saved file holds as many groups as records.
    void saveAfterDeletingPoints()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("D.fyk");
        QVERIFY(synth::writeFyk(path, small(8, MAX_SAMPLE_LEN), synth::FileVersion::Ana20));
        MainWindow w{path};
        QVERIFY(CurrentFileInfo::instance()->deleteGroups(2, 3));
        emit w.ckPage()->sigManualAdjustedWaveData();
        QTRY_VERIFY(w.isModified());
        const QList<_ana_data_info> shown = shownRecords();
        QCOMPARE(shown.size(), 6);

        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w.isModified());
        QCOMPARE(testenv::readAll(path).size(), FILE_HEAD_SIZE + 6 * (groupSizeFor(MAX_SAMPLE_LEN) + ANA_DATA_SIZE));
        w.ckPage()->setFile(path);
        QCOMPARE(w.fileHeader()->fyk.nGroupCount, 6);
        const QList<_ana_data_info> reopened = shownRecords();
        QCOMPARE(reopened.size(), 6);
        for (int i = 0; i < 6; ++i)
            QVERIFY(sameRecord(reopened.at(i), shown.at(i)));
    }

    // A save that cannot complete says so, keeps the document modified and the file as it was.
    void failedSaveKeepsFileAndModifiedState()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("F.fyk");
        QVERIFY(synth::writeFyk(path, small(10, MAX_SAMPLE_LEN), synth::FileVersion::Raw16));
        const QByteArray original = testenv::readAll(path);
        MainWindow w{path};
        {
            FileSizeLimit limit(FILE_HEAD_SIZE + 3 * groupSizeFor(MAX_SAMPLE_LEN));
            w.action(QStringLiteral("actionFileSave"))->trigger();
        }
        // The message says why: the file-size limit (the write failed with EFBIG).
        QCOMPARE(m_answers.texts, QStringList{QStringLiteral("保存文件失败\n文件超过了允许的最大大小。")});
        QVERIFY(w.isModified());
        QCOMPARE(testenv::readAll(path), original);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"F.fyk"});
    }

    // A save shows that it works from before its first byte until its last: the busy cursor and
    // "正在保存…" in the status bar; both are gone once it ends, a failed one before its message
    // (which the user answers with the ordinary cursor). Save As shows it the same way.
    void saveShowsThatItWorks_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("save") << false << false << false << QStringLiteral("正在保存…");
        QTest::newRow("save, English") << false << false << true << QStringLiteral("Saving…");
        QTest::newRow("failed save") << false << true << false << QStringLiteral("正在保存…");
        QTest::newRow("save as 1.0") << true << false << false << QStringLiteral("正在保存…");
    }
    void saveShowsThatItWorks()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, fails);
        QFETCH(bool, english);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("F.fyk");
        const QString target = saveAs ? dir.filePath("out.fyk") : path;
        QVERIFY(synth::writeFyk(path, small(10, MAX_SAMPLE_LEN), synth::FileVersion::Raw16));
        const QByteArray original = testenv::readAll(path);
        MainWindow w{path};
        if (english) {
            w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
            QCoreApplication::processEvents();
        }
        // What the user saw at each change of the status bar's text and at each message box: the
        // text, the cursor, the target's bytes and the folder's files.
        struct Seen {
            QString what;
            bool busy;
            QByteArray bytes;
            QStringList files;
        };
        QList<Seen> seen;
        const auto note = [&](const QString &what) {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            seen << Seen{what, cursor && cursor->shape() == Qt::WaitCursor, testenv::readAll(target),
                         QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)};
        };
        const QMetaObject::Connection changes = connect(w.statusBar(), &QStatusBar::messageChanged, note);
        Modal::setHandler([&](QDialog *) {
            note(QStringLiteral("message box, status: ") + w.statusBar()->currentMessage());
            return int(QMessageBox::Ok);
        });
        m_answers.files << target;
        m_answers.filterIndex = 1;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fails)
                limit = std::make_unique<FileSizeLimit>(FILE_HEAD_SIZE + 3 * groupSizeFor(MAX_SAMPLE_LEN));
            w.action(saveAs ? QStringLiteral("actionFileSaveAs") : QStringLiteral("actionFileSave"))->trigger();
        }
        disconnect(changes);
        if (english) {
            w.action(QStringLiteral("actionLanguageChinese"))->trigger();
            QCoreApplication::processEvents();
        }
        const QByteArray after = testenv::readAll(target);
        QVERIFY2(seen.size() == (fails ? 3 : 2), qPrintable(QString::number(seen.size())));
        // Shown and busy before anything was written: the target as it was, no temporary yet.
        QCOMPARE(seen[0].what, text);
        QVERIFY(seen[0].busy);
        QCOMPARE(seen[0].bytes, saveAs ? QByteArray() : original);
        QCOMPARE(seen[0].files, QStringList{"F.fyk"});
        // Still busy when the text goes, and by then the file is complete (or, failed, as it was)
        // and no temporary is left.
        QCOMPARE(seen[1].what, QString());
        QVERIFY(seen[1].busy);
        QCOMPARE(seen[1].bytes, after);
        QCOMPARE(seen[1].files, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
        if (fails) {
            QCOMPARE(after, original);
            QCOMPARE(seen[2].what, QStringLiteral("message box, status: "));
            QVERIFY(!seen[2].busy);
        } else {
            QVERIFY(after != original);
            QCOMPARE(getFykFileVersion(target), int(saveAs ? FykVersionAna10 : FykVersionAna20));
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(w.statusBar()->currentMessage(), QString());
    }

    // An open shows that it works, as a save does: the busy cursor and "正在打开…" in the status
    // bar before the file is read, until the shown window has drawn the recording; a refused
    // file's sign is gone before its message. A sediment file the same.
    void openShowsThatItWorks_data()
    {
        QTest::addColumn<QString>("kind"); // "fyk", "tcz", "refused", "tcz refused"
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("hole") << "fyk" << false << QStringLiteral("正在打开…");
        QTest::newRow("hole, English") << "fyk" << true << QStringLiteral("Opening…");
        QTest::newRow("sediment") << "tcz" << false << QStringLiteral("正在打开…");
        QTest::newRow("refused") << "refused" << false << QStringLiteral("正在打开…");
        QTest::newRow("sediment, too many points") << "tcz refused" << false << QStringLiteral("正在打开…");
    }
    void openShowsThatItWorks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, english);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString first = dir.filePath("A.fyk");
        QVERIFY(synth::writeFyk(first, small(10), synth::FileVersion::Ana20));
        QString path;
        if (kind == QLatin1String("tcz")) {
            path = dir.filePath("C.tcz");
            QVERIFY(synth::writeTcz(path, synth::TczPlan{}));
        } else if (kind == QLatin1String("tcz refused")) {
            path = dir.filePath("many.tcz");
            // More points than its count says and than a sediment file holds.
            synth::TczPlan plan;
            plan.points = 10001;
            plan.countField = 3;
            QVERIFY(synth::writeTcz(path, plan));
        } else if (kind == QLatin1String("refused")) {
            path = dir.filePath("bad.fyk");
            QVERIFY(testenv::writeAll(path, synth::fykBytes(small(6), synth::FileVersion::Ana20).left(5000)));
        } else {
            path = dir.filePath("B.fyk");
            QVERIFY(synth::writeFyk(path, small(120, 1024), synth::FileVersion::Ana20));
        }
        MainWindow w{first};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (english) {
            w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        QCOMPARE(model->groupCount(), 10);
        QWidget *page = kind == QLatin1String("tcz") ? static_cast<QWidget *>(w.czPage()) : w.ckPage();

        // Paints of the page's widgets once the document is the opened one.
        struct PaintCounter : QObject {
            QWidget *page = nullptr;
            std::function<bool()> opened;
            int paints = 0;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && o->isWidgetType() && opened()
                    && (o == page || page->isAncestorOf(static_cast<QWidget *>(o))))
                    ++paints;
                return false;
            }
        } counter;
        counter.page = page;
        counter.opened = [&] {
            return kind == QLatin1String("tcz") ? w.czPage()->filePath() == path : model->groupCount() == 120;
        };
        qApp->installEventFilter(&counter);
        struct Seen {
            QString what;
            bool busy;
            bool opened;
            int paints;
        };
        QList<Seen> seen;
        const auto note = [&](const QString &what) {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            seen << Seen{what, cursor && cursor->shape() == Qt::WaitCursor, counter.opened(), counter.paints};
        };
        const QMetaObject::Connection changes = connect(w.statusBar(), &QStatusBar::messageChanged, note);
        Modal::setHandler([&](QDialog *) {
            note(QStringLiteral("message box"));
            return int(QMessageBox::Ok);
        });
        m_answers.files << path;
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        QTest::qWait(50);
        disconnect(changes);
        qApp->removeEventFilter(&counter);
        if (english) {
            w.action(QStringLiteral("actionLanguageChinese"))->trigger();
            QCoreApplication::processEvents();
        }

        QVERIFY2(seen.size() >= 2, qPrintable(QString::number(seen.size())));
        // Shown and busy before anything of the file was read.
        QCOMPARE(seen[0].what, text);
        QVERIFY(seen[0].busy);
        QVERIFY(!seen[0].opened);
        if (kind.endsWith(QLatin1String("refused"))) {
            // Gone before the message, which the user answers with the ordinary cursor.
            QCOMPARE(seen.size(), 3);
            QCOMPARE(seen[1].what, QString());
            QVERIFY(seen[1].busy);
            QCOMPARE(seen[2].what, QStringLiteral("message box"));
            QVERIFY(!seen[2].busy);
            QCOMPARE(model->groupCount(), 10);
        } else {
            // Still busy when the text goes, and by then the page has drawn the opened file.
            QCOMPARE(seen[1].what, QString());
            QVERIFY(seen[1].busy);
            QVERIFY(seen[1].opened);
            QVERIFY2(seen[1].paints > 0, qPrintable(QString::number(seen[1].paints)));
        }
        QCOMPARE(w.statusBar()->currentMessage(), QString());
    }

    // Failures say what happened: a read-only file is refused as such; a down-conversion that
    // fails names the analysis 2.0 copy it kept; a command-line name of no file (a dangling
    // link) is said, not passed over in silence.
    void failuresSayWhatHappened()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("RO.fyk");
        QVERIFY(synth::writeFyk(path, small(), synth::FileVersion::Raw16));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        MainWindow w{path};
        w.action(QStringLiteral("actionFileSave"))->trigger();
        QCOMPARE(m_answers.texts, QStringList{QStringLiteral("保存文件失败\n文件是只读的。")});
        QVERIFY(w.isModified());

        // The target of the conversion cannot be a file (a folder of that name stands there).
        m_answers.texts.clear();
        QVERIFY(QDir(dir.path()).mkdir("out.fyk"));
        m_answers.files << dir.filePath("out.fyk");
        m_answers.filterIndex = 2;
        w.action(QStringLiteral("actionFileSaveAs"))->trigger();
        const QString kept = dir.filePath("out_V2.fyk");
        QCOMPARE(m_answers.texts, QStringList{QStringLiteral("保存文件失败\n格式转换失败，分析 2.0 版本的文件保存在 %1。").arg(kept)});
        QCOMPARE(getFykFileVersion(kept), int(FykVersionAna20));

        m_answers.texts.clear();
        const QString link = dir.filePath("gone.fyk");
        QVERIFY(QFile::link(dir.filePath("no-such-file.fyk"), link));
        MainWindow w2{link};
        QCOMPARE(m_answers.texts, QStringList{QStringLiteral("未检测到文件 ") + link + QStringLiteral(" ！")});
    }

    // Save of another user's recording is refused with its cause, in either language, and
    // offers Save As: answered so, the document goes to a file of the user's own and the other
    // user's file stays hers. Run as root, this thread first gives up giving files away.
    void anotherUsersFileIsLeftAndSaveAsOffered_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("told");
        QTest::newRow("Chinese") << false
                                 << QStringLiteral("保存文件失败\n文件属于另一个用户，保存会使其失去对该文件的权限。\n"
                                                   "可以用“另存为”保存为自己的文件。");
        QTest::newRow("English") << true
                                 << QStringLiteral("File Saved Failed\nThe file belongs to another user; saving it would "
                                                   "take their access to it away.\nUse Save As to save a file of your own.");
    }
    void anotherUsersFileIsLeftAndSaveAsOffered()
    {
        QFETCH(bool, english);
        QFETCH(QString, told);
        if (::geteuid() != 0)
            QSKIP("a file of another user is made by root");
        QTemporaryDir dir;
        const QString path = dir.filePath("theirs.fyk");
        QVERIFY(synth::writeFyk(path, small(), synth::FileVersion::Ana20));
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 4201, 4201), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        const QByteArray original = testenv::readAll(path);
        const ChownScope mayNotGiveAway;
        QVERIFY(mayNotGiveAway.dropped());
        MainWindow w{path};
        if (english) {
            w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
            QCoreApplication::processEvents();
        }
        const QString mine = dir.filePath("mine.fyk");
        m_answers.replies << QMessageBox::Save;
        m_answers.files << mine;
        w.action(QStringLiteral("actionFileSave"))->trigger();
        if (english) {
            w.action(QStringLiteral("actionLanguageChinese"))->trigger();
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_answers.texts, QStringList{told});
        QCOMPARE(testenv::readAll(path), original);
        QCOMPARE(m_answers.fileRequests.size(), 1);
        QVERIFY(m_answers.fileRequests.first().save);
        QCOMPARE(getFykFileVersion(mine), int(FykVersionAna20));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_uid), 4201);
    }

    // Save As writes the version of the chosen entry, by its position, in either language;
    // it proposes the source's name with "_new" and changes neither the title nor the state.
    void saveAsEachVersion_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("detected");
        QTest::newRow("2.0") << 0 << false << int(FykVersionAna20);
        QTest::newRow("1.0") << 1 << false << int(FykVersionAna10);
        QTest::newRow("raw") << 2 << false << int(FykVersionRaw);
        QTest::newRow("raw, English") << 2 << true << int(FykVersionRaw);
        QTest::newRow("1.0, English") << 1 << true << int(FykVersionAna10);
    }
    void saveAsEachVersion()
    {
        QFETCH(int, entry);
        QFETCH(bool, english);
        QFETCH(int, detected);
        QTemporaryDir dir;
        const QString path = dir.filePath("src.fyk");
        QVERIFY(synth::writeFyk(path, small(), synth::FileVersion::Ana20));
        const QByteArray original = testenv::readAll(path);
        MainWindow w{path};
        if (english) {
            w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
            QCoreApplication::processEvents();
        }
        const QList<_ana_data_info> shown = shownRecords();
        const QString target = dir.filePath("out.fyk");
        m_answers.files << target;
        m_answers.filterIndex = entry;
        w.action(QStringLiteral("actionFileSaveAs"))->trigger();
        if (english) {
            w.action(QStringLiteral("actionLanguageChinese"))->trigger();
            QCoreApplication::processEvents();
        }
        QVERIFY2(m_answers.texts.isEmpty(), qPrintable(m_answers.texts.join('|')));
        QVERIFY(m_answers.fileRequests.first().directory.endsWith(QStringLiteral("/src_new.fyk")));
        QCOMPARE(getFykFileVersion(target), detected);
        QCOMPARE(testenv::readAll(path), original);
        QVERIFY(!w.isModified());
        QCOMPARE(w.ckPage()->filePath(), path);
        QCOMPARE(QDir(dir.path()).entryList({"*_V2*"}, QDir::Files), QStringList());

        if (detected == FykVersionAna10)
            m_answers.replies << QMessageBox::Ok; // the upgrade question
        w.ckPage()->setFile(target);
        const QList<_ana_data_info> reopened = shownRecords();
        QCOMPARE(reopened.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(reopened.at(i).nDepthIndex, shown.at(i).nDepthIndex);
    }

    // A sediment file opens on its page with its command set; saving it writes the instrument's
    // points back, not the smoothed and shortened ones the chart shows.
    void sedimentOpensAndSavesItsOwnPoints()
    {
        QTemporaryDir dir;
        const QString fyk = dir.filePath("H.fyk");
        const QString tcz = dir.filePath("C.tcz");
        QVERIFY(synth::writeFyk(fyk, small(), synth::FileVersion::Ana20));
        // Pressures 1000 + 10 i rising: make point 5 collapse so that the display keeps five points.
        QByteArray bytes = synth::tczBytes(synth::TczPlan{});
        const int pointsAt = int(bytes.size()) - 200 * 12;
        const qint32 collapsed = 10;
        std::memcpy(bytes.data() + pointsAt + 5 * 12 + 4, &collapsed, 4);
        QVERIFY(testenv::writeAll(tcz, bytes));

        MainWindow w{fyk};
        m_answers.files << tcz;
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        QCOMPARE(w.findChild<QStackedWidget *>()->currentIndex(), 1);
        QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("  ★C.tcz"));
        QVERIFY(!w.isModified());
        QVERIFY(!w.action(QStringLiteral("autoAdjust"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("actionFileSaveAs"))->isEnabled());
        QCOMPARE(CurrentFileInfo::instance()->czData()->size(), 5);
        QCOMPARE(w.fileHeader()->cz.nCzPointCount, 5);
        QCOMPARE(w.czPage()->filePath(), tcz);

        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(m_answers.texts.isEmpty());
        const QByteArray saved = testenv::readAll(tcz);
        QCOMPARE(saved.size(), bytes.size());
        QCOMPARE(saved.mid(pointsAt), bytes.mid(pointsAt));
        qint32 count = 0;
        std::memcpy(&count, saved.constData() + 128, 4);
        QCOMPARE(count, 200);
        // The hole file opened before was not written.
        QCOMPARE(getFykFileVersion(fyk), int(FykVersionAna20));
    }

    // An open holds no memory for a smart adjust nobody asked for; 增强自动判读 takes it, a
    // sediment file opened next lets it go, and the hole opened again holds none until its own
    // search.
    void smartAdjustMemoryIsTakenByTheSearchAlone()
    {
        QTemporaryDir dir;
        const QString hole = dir.filePath("H.fyk");
        const QString tcz = dir.filePath("C.tcz");
        QVERIFY(synth::writeFyk(hole, small(100, 400), synth::FileVersion::Ana20));
        QVERIFY(testenv::writeAll(tcz, synth::tczBytes(synth::TczPlan{})));
        CurrentFileInfo *model = CurrentFileInfo::instance();
        MainWindow w{hole};
        QTest::qWait(300);
        QCOMPARE(model->smartAdjustBytesHeld(), qint64(0));
        w.action(QStringLiteral("smartAdjust"))->trigger();
        QVERIFY(model->smartAdjustBytesHeld() > 0);

        model->markSaved();
        m_answers.files << tcz;
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        QCOMPARE(w.czPage()->filePath(), tcz);
        QCOMPARE(model->smartAdjustBytesHeld(), qint64(0));

        w.ckPage()->setFile(hole);
        QTest::qWait(300);
        QCOMPARE(model->smartAdjustBytesHeld(), qint64(0));
    }

    // A trench stays a trench through an edit notification, a save and a reopen.
    void trenchKeepsItsShape()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("T.fyk");
        synth::HolePlan plan = small();
        plan.shape = synth::Shape::Trench;
        plan.trenchType = 4;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
        MainWindow w{path};
        QCOMPARE(int(w.fileHeader()->fyk.nHoleShape), 1);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        emit w.ckPage()->sigManualAdjustedWaveData();
        model->pushUndoState();
        model->undo();
        model->pushUndoState();
        model->setFirstWavePos(0, 1, model->anaData(1)->nFirstWavePos[0] == 10 ? 11 : 10);
        emit w.ckPage()->sigManualAdjustedWaveData();
        QCOMPARE(int(w.fileHeader()->fyk.nHoleShape), 1);
        QCOMPARE(int(w.fileHeader()->fyk.nTrenchType), 4);
        QVERIFY(w.isModified());
        w.action(QStringLiteral("actionFileSave"))->trigger();
        w.ckPage()->setFile(path);
        QCOMPARE(int(w.fileHeader()->fyk.nHoleShape), 1);
        QCOMPARE(int(w.fileHeader()->fyk.nTrenchType), 4);
        QCOMPARE(sectionMode(), 2);
    }

    // The first-depth repair reports each outcome with its own message.
    void fixupFirstDepthMessages()
    {
        QTemporaryDir dir;
        const QString raw = dir.filePath("R.fyk");
        const QString ana = dir.filePath("A.fyk");
        const QString normal = dir.filePath("N.fyk");
        const QString backedUp = dir.filePath("B.fyk");
        synth::HolePlan plan = small(6);
        plan.firstDepthIndex = -3; // negative first depths
        QVERIFY(synth::writeFyk(raw, plan, synth::FileVersion::Raw16));
        QVERIFY(synth::writeFyk(backedUp, plan, synth::FileVersion::Raw16));
        QVERIFY(testenv::writeAll(dir.filePath("B_org.fyk"), "an earlier backup"));
        const QByteArray backedUpBytes = testenv::readAll(backedUp);
        QVERIFY(synth::writeFyk(ana, plan, synth::FileVersion::Ana20));
        plan.firstDepthIndex = 0;
        QVERIFY(synth::writeFyk(normal, plan, synth::FileVersion::Raw16));
        const QByteArray anaBytes = testenv::readAll(ana);
        const QByteArray normalBytes = testenv::readAll(normal);

        MainWindow w{QString()};
        m_answers.files << raw << raw << backedUp << ana << normal;
        for (int i = 0; i < 5; ++i)
            w.action(QStringLiteral("actionFileFixupFirstDepth"))->trigger();
        QCOMPARE(m_answers.texts,
                 QStringList({QStringLiteral("成功修复文件：R.fyk"), QStringLiteral("首测点正常无需处理！"),
                              QStringLiteral("备份文件失败！"),
                              QStringLiteral("检测到该文件是分析后的数据，请先保存为原始数据再执行本操作!"),
                              QStringLiteral("首测点正常无需处理！")}));
        QVERIFY(QFileInfo::exists(dir.filePath("R_org.fyk")));
        QCOMPARE(testenv::readAll(ana), anaBytes);
        QCOMPARE(testenv::readAll(backedUp), backedUpBytes);
        QCOMPARE(testenv::readAll(dir.filePath("B_org.fyk")), QByteArray("an earlier backup"));
        QCOMPARE(testenv::readAll(normal), normalBytes);
        QCOMPARE(m_answers.fileRequests.first().caption, QStringLiteral("打开需修复文件"));
    }
};

QTEST_MAIN(TstOpenAndSave)
#include "tst_openandsave.moc"
