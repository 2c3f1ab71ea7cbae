// One instance at a time: a second start is refused with the message and exit code 0, and a
// segment left behind by a killed instance does not refuse the next start.
#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QtTest>

class TstSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;  // private key space: the segment's key file lives in TMPDIR
    QTemporaryDir m_work;

    static QString program()
    {
        const QString fromEnv = qEnvironmentVariable("FYK_APP_BINARY");
        if (!fromEnv.isEmpty())
            return fromEnv;
        return QDir(QCoreApplication::applicationDirPath()).filePath("../app/FykAnalysis");
    }

    // Starts the program with its own data and config folders under m_work/name.
    QProcess *start(const QString &name, const QByteArray &lang = "zh_CN")
    {
        const QString base = m_work.filePath(name);
        QDir().mkpath(base + "/config");
        QFile ini(base + "/config/config.ini");
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[setting]\nlang=" + lang + "\n");
        ini.close();
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("FYK_DATA_DIR", base + "/data/");
        env.insert("FYK_CONFIG_DIR", base + "/config/");
        env.insert("FYK_AUTO_ANSWER_DIALOGS", "1");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        process->setProcessEnvironment(env);
        process->start(program(), QStringList());
        return process;
    }

    QString logOf(const QString &name) const { return m_work.filePath(name) + "/data/localDataDir/log.txt"; }

    static bool segmentInUse()
    {
        QSharedMemory probe(SingleInstanceGuard::defaultKey());
        if (!probe.attach())
            return false;
        probe.detach();
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY(m_work.isValid());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
    }

    void secondGuardInTheSameProcessIsRefused()
    {
        auto first = std::make_unique<SingleInstanceGuard>();
        QVERIFY(first->tryAcquire());
        SingleInstanceGuard second;
        QVERIFY(!second.tryAcquire());
        first.reset(); // the segment goes with its holder
        QVERIFY(second.tryAcquire());
    }

    void secondProcessIsRefusedWithTheMessage_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("message");
        QTest::newRow("Chinese") << QByteArray("zh_CN") << QStringLiteral("警告: 已经有一个实例正在运行!");
        QTest::newRow("English") << QByteArray("en_US") << QStringLiteral("Warning: One instance is already running!");
    }
    void secondProcessIsRefusedWithTheMessage()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, message);
        SingleInstanceGuard running;
        QVERIFY(running.tryAcquire());

        const QString name = QStringLiteral("second_") + QString::fromLatin1(lang);
        QProcess *second = start(name, lang);
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(QString::fromUtf8(second->readAllStandardError()).contains(message), qPrintable(message));
        // Refused before any directory or log file was made.
        QVERIFY(!QFileInfo::exists(m_work.filePath(name) + "/data"));
    }

    void staleSegmentOfAKilledInstanceDoesNotBlockTheNextStart()
    {
        QProcess *first = start("killed");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(logOf("killed")), 30000); // past the guard
        QVERIFY(segmentInUse());
        first->kill(); // no clean-up: the segment stays behind
        QVERIFY(first->waitForFinished(10000));

        QProcess *next = start("next");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(logOf("next")) || next->state() == QProcess::NotRunning, 30000);
        QVERIFY2(next->state() == QProcess::Running, next->readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(logOf("next")));
        next->kill();
        QVERIFY(next->waitForFinished(10000));

        // Leave no segment behind for later runs.
        SingleInstanceGuard cleanup;
        QVERIFY(cleanup.tryAcquire());
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
