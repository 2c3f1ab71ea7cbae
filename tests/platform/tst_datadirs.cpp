#include "common/ScopedEnv.h"
#include "platform/DataDirs.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class TestDataDirs : public QObject
{
    Q_OBJECT

private slots:
    void dataDirFollowsOverride_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with slash") << QByteArray("/tmp/fyk-a/") << QStringLiteral("/tmp/fyk-a/");
        QTest::newRow("without slash") << QByteArray("/tmp/fyk-b") << QStringLiteral("/tmp/fyk-b/");
    }

    void dataDirFollowsOverride()
    {
        QFETCH(QByteArray, env);
        QFETCH(QString, expected);
        ScopedEnv guard("FYK_DATA_DIR", env);
        QCOMPARE(dataDir(), expected);
        QCOMPARE(etcDir(), expected + QStringLiteral("etc/"));
        QCOMPARE(localDataDir(), expected + QStringLiteral("localDataDir/"));
        QCOMPARE(sDataDir(), expected + QStringLiteral("sDataDir/"));
        QCOMPARE(uDataDir(), expected + QStringLiteral("uDataDir/"));
    }

    void dataDirWithoutOverride()
    {
        // Only the path is computed: nothing is created in the user's home.
        ScopedEnv guard("FYK_DATA_DIR", QByteArray());
        const QString dir = dataDir();
#ifdef Q_OS_WIN
        QCOMPARE(dir, QStringLiteral("C://KAROVLIN/FYK_ANALYSIS/"));
#else
        QVERIFY(dir.endsWith(QStringLiteral("/KAROVLIN/FYK_ANALYSIS/")));
        QVERIFY(QDir::isAbsolutePath(dir));
        QVERIFY(!dir.contains(QStringLiteral("//")));
#endif
    }

    void emptyOverrideIsIgnored()
    {
        ScopedEnv guard("FYK_DATA_DIR", QByteArray(""));
        QVERIFY(dataDir().endsWith(QStringLiteral("KAROVLIN/FYK_ANALYSIS/")));
    }

    void createDataDirsMakesAllFour()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        ScopedEnv guard("FYK_DATA_DIR", (tmp.path() + "/nested/data").toUtf8());
        QVERIFY(createDataDirs());
        for (const QString &d : {etcDir(), localDataDir(), sDataDir(), uDataDir()})
            QVERIFY2(QFileInfo(d).isDir(), qPrintable(d));
        // A second call finds them in place.
        QVERIFY(createDataDirs());
    }

    void createDataDirsReportsFailure()
    {
        // A regular file where the data directory should be: no directory can be made below it,
        // whoever runs the test.
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString blocker = tmp.filePath("blocker");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ScopedEnv guard("FYK_DATA_DIR", (blocker + "/data").toUtf8());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("createDataDirs: cannot create .*"));
        QVERIFY(!createDataDirs());
    }

    void configFileFollowsOverride()
    {
        ScopedEnv guard("FYK_CONFIG_DIR", QByteArray("/tmp/fyk-conf"));
        QCOMPARE(configDir(), QStringLiteral("/tmp/fyk-conf/"));
        QCOMPARE(configFilePath(), QStringLiteral("/tmp/fyk-conf/config.ini"));
    }

    void configFileIsPerUser()
    {
        // Even where the executable's folder is writable, each user's settings are that user's.
        ScopedEnv guard("FYK_CONFIG_DIR", QByteArray());
        ScopedEnv user("XDG_CONFIG_HOME", QByteArray("/tmp/fyk-user/config"));
        QCOMPARE(configFilePath(), QStringLiteral("/tmp/fyk-user/config/KAROVLIN/FYK_ANALYSIS/config.ini"));
        QCOMPARE(siteConfigFilePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini"));
    }

    void templateDirFollowsOverride()
    {
        {
            ScopedEnv guard("FYK_TEMPLATE_DIR", QByteArray("/tmp/fyk-templates"));
            QCOMPARE(templateDir(), QStringLiteral("/tmp/fyk-templates/"));
        }
        // Without it: "template/" beside the executable, with forward slashes only.
        ScopedEnv guard("FYK_TEMPLATE_DIR", QByteArray());
        QCOMPARE(templateDir(), QCoreApplication::applicationDirPath() + QStringLiteral("/template/"));
    }

    // Built, the templates lie beside the program; installed, in the prefix's share folder.
    void templatesOfABuiltAndAnInstalledProgram()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString root = tmp.path();
        QVERIFY(QDir().mkpath(root + "/build/app/template"));
        QVERIFY(QDir().mkpath(root + "/prefix/bin"));
        QVERIFY(QDir().mkpath(root + "/prefix/share/fykanalysis/template"));
        QCOMPARE(templateDirOf(root + "/build/app"), root + "/build/app/template/");
        QCOMPARE(templateDirOf(root + "/prefix/bin"), root + "/prefix/share/fykanalysis/template/");
        // Neither: the place beside the program, where the missing file is reported.
        QCOMPARE(templateDirOf(root), root + "/template/");
    }
};

QTEST_GUILESS_MAIN(TestDataDirs)
#include "tst_datadirs.moc"
