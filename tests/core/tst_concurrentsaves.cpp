#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "common/DocumentChecks.h"
#include "common/TestEnv.h"
#include "core/DocumentWriter.h"
#include "tools/synth/Synth.h"

// Two saves of one file at the same moment (two users, or one user on two displays): two
// processes save different documents to one target, again and again. Whenever the target is
// looked at it is one whole file (the earlier one or either document as saved alone), every
// save reports what it did, and nothing is left beside the target.
namespace {

// ---- the child: saves the recording at source to target `times` times; prints how many
// saves reported success.
int probeSaves(const QString &source, const QString &target, int version, int times)
{
    DocumentWriter::Document doc;
    if (!documentchecks::openForSaving(source, &doc))
        return 3;
    int saved = 0;
    for (int i = 0; i < times; ++i) {
        const DocumentWriter::Status st = version == 0
                                              ? DocumentWriter::write(target, doc)
                                              : DocumentWriter::saveAs(target, DocumentWriter::Version(version), doc);
        if (st == DocumentWriter::Status::Saved)
            ++saved;
        else
            std::fprintf(stderr, "save %d of %d: status %d\n", i + 1, times, int(st));
    }
    std::printf("%d\n", saved);
    return 0;
}

int probeMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The log of a save that failed goes to the parent's error output, the rest nowhere.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const QStringList a = app.arguments();
    if (a.size() >= 6)
        return probeSaves(a.at(2), a.at(3), a.at(4).toInt(), a.at(5).toInt());
    return 2;
}

// ---- the parent

void startSaves(QProcess &p, const QString &source, const QString &target, int version, int times)
{
    // What a failed save logged shows with the test's own output.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--probe"), source, target, QString::number(version), QString::number(times)});
}

// The file a save of source alone writes in version.
QByteArray savedAlone(const QString &source, const QString &target, int version)
{
    QProcess p;
    startSaves(p, source, target, version, 1);
    if (!p.waitForFinished(60000) || p.exitCode() != 0 || p.readAllStandardOutput().trimmed() != "1")
        return QByteArray();
    return testenv::readAll(target);
}

} // namespace

class TestConcurrentSaves : public QObject
{
    Q_OBJECT

    QTemporaryDir m_sources;
    QString m_a;
    QString m_b;

private slots:
    void initTestCase()
    {
        QVERIFY(m_sources.isValid());
        // Two different documents, of different lengths: a mix of the two cannot pass for either.
        synth::HolePlan a = synth::smallPlan(24, 64);
        synth::HolePlan b = synth::smallPlan(31, 64);
        b.firstDepthIndex = 7;
        m_a = m_sources.filePath(QStringLiteral("a.fyk"));
        m_b = m_sources.filePath(QStringLiteral("b.fyk"));
        QVERIFY(synth::writeFyk(m_a, a, synth::FileVersion::Ana20));
        QVERIFY(synth::writeFyk(m_b, b, synth::FileVersion::Ana20));
    }

    void twoSavesOfOneTarget_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("Save (analysis 2.0)") << 0;
        QTest::newRow("Save As analysis 1.0") << 1;
        QTest::newRow("Save As raw") << 2;
    }
    void twoSavesOfOneTarget()
    {
        QFETCH(int, version);
        const int times = 25;
        QTemporaryDir dir;
        const QByteArray alone[] = {savedAlone(m_a, dir.filePath(QStringLiteral("alone-a.fyk")), version),
                                    savedAlone(m_b, dir.filePath(QStringLiteral("alone-b.fyk")), version)};
        QVERIFY(!alone[0].isEmpty() && !alone[1].isEmpty() && alone[0] != alone[1]);
        QFile::remove(dir.filePath(QStringLiteral("alone-a.fyk")));
        QFile::remove(dir.filePath(QStringLiteral("alone-b.fyk")));

        const QString target = dir.filePath(QStringLiteral("hole.fyk"));
        const QByteArray earlier("an earlier file of the user");
        QVERIFY(testenv::writeAll(target, earlier));

        QProcess first;
        QProcess second;
        startSaves(first, m_a, target, version, times);
        startSaves(second, m_b, target, version, times);
        // While both write, the target is always one whole file.
        int looks = 0;
        while (first.state() != QProcess::NotRunning || second.state() != QProcess::NotRunning) {
            const QByteArray now = testenv::readAll(target);
            QVERIFY2(now == earlier || now == alone[0] || now == alone[1],
                     qPrintable(QStringLiteral("look %1: %2 bytes, neither file").arg(looks).arg(now.size())));
            ++looks;
            first.waitForFinished(2);
            second.waitForFinished(2);
        }
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        // Every save reported success, and each did write a whole file.
        QCOMPARE(first.readAllStandardOutput().trimmed(), QByteArray::number(times));
        QCOMPARE(second.readAllStandardOutput().trimmed(), QByteArray::number(times));
        const QByteArray last = testenv::readAll(target);
        QVERIFY(last == alone[0] || last == alone[1]);
        // Nothing beside it: no temporary, no intermediate copy.
        QCOMPARE(testenv::entries(dir.path()), QStringList{QStringLiteral("hole.fyk")});
        qInfo("%d looks at the target while it was saved", looks);
    }
};

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--probe") == 0)
        return probeMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestConcurrentSaves test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrentsaves.moc"
