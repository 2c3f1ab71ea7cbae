// One instance per user and display: a second start is refused with the message and exit code 0,
// also when it names the same display otherwise (its screen, "unix" as the host); a lock left
// behind by a killed instance does not refuse the next start, and another display or another
// user's runtime folder starts normally.
#include "common/ScopedEnv.h"
#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TstSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime; // this user's runtime folder, as a login session sets it
    QTemporaryDir m_work;

    static QString program()
    {
        const QString fromEnv = qEnvironmentVariable("FYK_APP_BINARY");
        if (!fromEnv.isEmpty())
            return fromEnv;
        return QDir(QCoreApplication::applicationDirPath()).filePath("../app/FykAnalysis");
    }

    // Starts the program with its own data and config folders under m_work/name.
    QProcess *start(const QString &name, const QByteArray &lang = "zh_CN",
                    const QList<QPair<QString, QString>> &extraEnv = {})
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
        for (const auto &pair : extraEnv)
            env.insert(pair.first, pair.second);
        process->setProcessEnvironment(env);
        process->start(program(), QStringList());
        return process;
    }

    QString logOf(const QString &name) const { return m_work.filePath(name) + "/data/localDataDir/log.txt"; }

    // Waits until the program is past the guard (its log exists) and checks it keeps running.
    static bool startedAndRunning(QProcess *process, const QString &log)
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(log) && process->state() != QProcess::NotRunning && timer.elapsed() < 30000)
            QTest::qWait(50);
        if (process->state() != QProcess::Running) {
            qWarning("not running: %s", process->readAllStandardError().constData());
            return false;
        }
        return QFileInfo::exists(log);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QVERIFY(m_work.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        QVERIFY(SingleInstanceGuard::defaultLockPath().startsWith(m_runtime.path() + QLatin1Char('/')));
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
    }

    void secondGuardInTheSameProcessIsRefused()
    {
        auto first = std::make_unique<SingleInstanceGuard>();
        QVERIFY(first->tryAcquire());
        SingleInstanceGuard second;
        QVERIFY(!second.tryAcquire());
        first.reset(); // the lock goes with its holder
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

    // X display names: a missing host and "unix" are the local server's socket, the screen is
    // part of its display, host names do not depend on case; any named host is reached over the
    // network (ssh forwards "localhost:10") and is another display than the local one.
    void sameXDisplayByItsHostAndNumber_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("screen 0 of :106") << ":106" << ":106.0" << true;
        QTest::newRow("screen 1 of :106") << ":106.0" << ":106.1" << true;
        QTest::newRow("unix host") << ":106" << "unix:106" << true;
        QTest::newRow("unix host, screen") << "unix:106.0" << ":106" << true;
        QTest::newRow("unix protocol") << "unix/:106" << ":106" << true;
        QTest::newRow("leading zero") << ":06" << ":6" << true;
        QTest::newRow("host name case") << "Site-PC:0" << "site-pc:0.0" << true;
        QTest::newRow("ssh forwarding") << "localhost:10" << ":10" << false;
        QTest::newRow("ssh forwarding, screen") << "localhost:10.0" << "localhost:10" << true;
        QTest::newRow("another number") << ":10" << ":11" << false;
        QTest::newRow("another host") << "alpha:0" << "beta:0" << false;
        QTest::newRow("tcp to the local host") << "tcp/:0" << ":0" << false;
        QTest::newRow("IPv6 host") << "::1:0" << "::1:0.0" << true;
        QTest::newRow("socket path") << "/tmp/launch-x/org.x:0" << "/tmp/launch-x/org.x:0.0" << true;
        QTest::newRow("socket path is no local number") << "/tmp/launch-x/org.x:0" << ":0" << false;
    }
    void sameXDisplayByItsHostAndNumber()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(SingleInstanceGuard::xDisplayKey(a) == SingleInstanceGuard::xDisplayKey(b), same);
    }

    // A Wayland socket named by its full path in the runtime folder is the socket of that name.
    void waylandSocketByNameOrPath()
    {
        QCOMPARE(SingleInstanceGuard::waylandDisplayKey(m_runtime.filePath("wayland-1")),
                 SingleInstanceGuard::waylandDisplayKey("wayland-1"));
        QVERIFY(SingleInstanceGuard::waylandDisplayKey("/elsewhere/wayland-1")
                != SingleInstanceGuard::waylandDisplayKey("wayland-1"));
    }

    // With an instance on DISPLAY=:106, a start on the same display spelt otherwise is refused;
    // the same number over the network starts.
    void sameDisplaySpeltOtherwise_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("refused");
        QTest::newRow(":106.0") << ":106.0" << true;
        QTest::newRow("unix:106") << "unix:106" << true;
        QTest::newRow("localhost:106") << "localhost:106" << false;
    }
    void sameDisplaySpeltOtherwise()
    {
        QFETCH(QString, display);
        QFETCH(bool, refused);
        ScopedEnv noWayland("WAYLAND_DISPLAY", QByteArray());
        ScopedEnv x("DISPLAY", ":106");
        SingleInstanceGuard running;
        QVERIFY(running.tryAcquire());

        const QString name = QStringLiteral("display_")
                             + QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        QProcess *other = start(name, "en_US", {{"DISPLAY", display}});
        if (refused) {
            QVERIFY(other->waitForFinished(30000));
            QCOMPARE(other->exitCode(), 0);
            QVERIFY(QString::fromUtf8(other->readAllStandardError()).contains("One instance is already running!"));
            QVERIFY(!QFileInfo::exists(m_work.filePath(name) + "/data"));
        } else {
            QVERIFY(startedAndRunning(other, logOf(name)));
            other->kill();
            QVERIFY(other->waitForFinished(10000));
        }
    }

    void staleLockOfAKilledInstanceDoesNotBlockTheNextStart()
    {
        QProcess *first = start("killed");
        QVERIFY(startedAndRunning(first, logOf("killed")));
        QVERIFY(QFileInfo::exists(SingleInstanceGuard::defaultLockPath()));
        first->kill(); // no clean-up: the lock file stays behind
        QVERIFY(first->waitForFinished(10000));
        QVERIFY(QFileInfo::exists(SingleInstanceGuard::defaultLockPath()));

        QProcess *next = start("next");
        QVERIFY(startedAndRunning(next, logOf("next")));
        next->kill();
        QVERIFY(next->waitForFinished(10000));
        SingleInstanceGuard cleanup; // takes the dead lock over and removes it
        QVERIFY(cleanup.tryAcquire());
    }

    // The lock is the user's and the display's: the same user on another display, and another
    // user (another runtime folder), start while this instance runs.
    void anotherDisplayOrUserStartsNormally_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("another display") << "WAYLAND_DISPLAY" << "fyk-other-display";
        QTest::newRow("another user's runtime folder") << "XDG_RUNTIME_DIR" << "other-user";
    }
    void anotherDisplayOrUserStartsNormally()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        SingleInstanceGuard running;
        QVERIFY(running.tryAcquire());
        if (variable == QLatin1String("XDG_RUNTIME_DIR")) {
            value = m_work.filePath(value);
            QVERIFY(QDir().mkpath(value));
            QVERIFY(QFile::setPermissions(value, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
        }
        const QString name = QStringLiteral("other_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        QProcess *other = start(name, "zh_CN", {{variable, value}});
        QVERIFY(startedAndRunning(other, logOf(name)));
        other->kill();
        QVERIFY(other->waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
