#include "common/TestEnv.h"
#include "common/ScopedEnv.h"
#include "core/ConfigIni.h"
#include "platform/DataDirs.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Every test gets a fresh, empty config folder.
class TestConfigIni : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<ScopedEnv> m_env;

    QString iniPath() const { return m_dir->filePath(QStringLiteral("config.ini")); }

private slots:
    void init()
    {
        m_env.reset();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_env.reset(new ScopedEnv("FYK_CONFIG_DIR", m_dir->path().toUtf8()));
    }

    void cleanup()
    {
        m_env.reset();
        m_dir.reset();
    }

    void freshStartGivesDefaults()
    {
        QCOMPARE(configFilePath(), iniPath());
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("zh_CN"));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT_LOCKED, false).toBool(), false);
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::REPORT_TITLE, ConfigKey::DEFAULT_REPORT_TITLE)
                     .toString(),
                 QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report"));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_METHOD, ConfigKey::DEFAULT_TEST_METHOD)
                     .toString(),
                 QStringLiteral("Ultrasonic Method"));
        // Reading creates nothing.
        QVERIFY(!QFile::exists(iniPath()));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("asText");
        QTest::newRow("lang") << "setting" << "lang" << QVariant("en_US") << "en_US";
        QTest::newRow("chinese unit") << "setting" << "testUnit" << QVariant(QStringLiteral("中建检测")) << "中建检测";
        QTest::newRow("lock flag") << "setting" << "testUnitLocked" << QVariant(true) << "true";
        QTest::newRow("title with separators") << "setting" << "reportTitle"
                                               << QVariant(QStringLiteral("A, B; \"C\" = D\\E"))
                                               << QStringLiteral("A, B; \"C\" = D\\E");
        QTest::newRow("directory") << "App" << "fileDir" << QVariant(QStringLiteral("/data/孔 1/")) << "/data/孔 1/";
        QTest::newRow("view switch") << "View" << "showFocusWave" << QVariant(1) << "1";
    }

    void roundTrip()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, asText);
        QVERIFY(writeConfig(group, key, value));
        QVERIFY(QFile::exists(iniPath()));
        const QVariant back = readConfig(group, key, QStringLiteral("default"));
        QCOMPARE(back.toString(), asText);
        if (value.type() == QVariant::Bool)
            QCOMPARE(back.toBool(), value.toBool());
        if (value.type() == QVariant::Int)
            QCOMPARE(back.toInt(), value.toInt());
        // The same key in another group is a different key.
        QCOMPARE(readConfig(QStringLiteral("Other"), key, QStringLiteral("none")).toString(), QStringLiteral("none"));
    }

    void groupsAndKeysOnDisk()
    {
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_EN));
        QVERIFY(writeConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/tmp/x")));
        QVERIFY(writeConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 0));
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::DEVICE_TYPE_LOCKED, false));
        const QByteArray text = testenv::readAll(iniPath());
        for (const char *line : {"[setting]", "lang=en_US", "deviceTypeLocked=false", "[App]", "fileDir=/tmp/x",
                                 "[View]", "showFocusWave=0"})
            QVERIFY2(text.contains(line), line);
    }

    void emptyValueIsNotTheDefault()
    {
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_METHOD, QString()));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_METHOD, ConfigKey::DEFAULT_TEST_METHOD).toString(),
                 QString());
    }

    void latestWriteWins()
    {
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_EN));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("en_US"));
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_ZH));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("zh_CN"));
        // Other keys stay as they were.
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_PERSON, QStringLiteral("张三")));
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_EN));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_PERSON).toString(), QStringLiteral("张三"));
        // Files of the same size written in quick turns: each read sees the last one.
        for (int i = 0; i < 6; ++i) {
            const char *lang = i % 2 ? ConfigKey::LANG_EN : ConfigKey::LANG_ZH;
            QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, lang));
            QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, QString()).toString(), QString::fromLatin1(lang));
        }
    }

    void fileWrittenByHandIsRead()
    {
        // A file edited outside the program (or carried over from another installation).
        QVERIFY(testenv::writeAll(iniPath(), "[setting]\r\nlang=en_US\r\ntestDateLocked=true\r\n[View]\r\nshowFocusWave=1\r\n"));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("en_US"));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_DATE_LOCKED, false).toBool(), true);
        QCOMPARE(readConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 0).toInt(), 1);
    }

    void garbledFileGivesDefaults()
    {
        QByteArray junk;
        for (int i = 0; i < 512; ++i)
            junk.append(char((i * 37 + 11) & 0xFF));
        QVERIFY(testenv::writeAll(iniPath(), junk));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("zh_CN"));
    }

    void missingFolderIsCreated()
    {
        ScopedEnv nested("FYK_CONFIG_DIR", m_dir->filePath(QStringLiteral("a/b")).toUtf8());
        QVERIFY(writeConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/x")));
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a/b/config.ini"))));
    }

    // Without the override each user's settings live in that user's configuration folder, never
    // beside the program, and one user's values never show up for another.
    void settingsArePerUser()
    {
        ScopedEnv noOverride("FYK_CONFIG_DIR", QByteArray());
        const QString first = m_dir->filePath(QStringLiteral("first"));
        const QString second = m_dir->filePath(QStringLiteral("second"));
        {
            ScopedEnv user("XDG_CONFIG_HOME", first.toUtf8());
            QCOMPARE(configFilePath(), first + QStringLiteral("/KAROVLIN/FYK_ANALYSIS/config.ini"));
            QVERIFY(writeConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/home/first/holes")));
            QVERIFY(QFile::exists(configFilePath()));
        }
        ScopedEnv user("XDG_CONFIG_HOME", second.toUtf8());
        QCOMPARE(readConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("desktop")).toString(),
                 QStringLiteral("desktop"));
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini")));
    }

    // A config.ini beside the program (a site's locked report defaults) gives a user without
    // settings the first values; it is never written, and a user with settings keeps them.
    void siteSettingsSeedOnlyAUserWithout()
    {
        ScopedEnv noOverride("FYK_CONFIG_DIR", QByteArray());
        const QString site = QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini");
        const QByteArray siteText = "[setting]\ntestUnitLocked=true\ntestUnit=Site unit\n";
        QVERIFY(testenv::writeAll(site, siteText));
        struct Remove {
            QString path;
            ~Remove() { QFile::remove(path); }
        } removeSite{site};
        QCOMPARE(siteConfigFilePath(), site);

        {
            ScopedEnv user("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("new")).toUtf8());
            QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT).toString(), QStringLiteral("Site unit"));
            QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT, QStringLiteral("Own unit")));
            QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT).toString(), QStringLiteral("Own unit"));
            QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT_LOCKED, false).toBool(), true);
        }
        QCOMPARE(testenv::readAll(site), siteText);

        const QString existing = m_dir->filePath(QStringLiteral("existing"));
        ScopedEnv user("XDG_CONFIG_HOME", existing.toUtf8());
        QVERIFY(QDir().mkpath(existing + QStringLiteral("/KAROVLIN/FYK_ANALYSIS")));
        QVERIFY(testenv::writeAll(configFilePath(), "[setting]\nlang=en_US\n"));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT, QStringLiteral("none")).toString(),
                 QStringLiteral("none"));

        // With the override (tests, scripted runs) the site file plays no part.
        ScopedEnv overridden("FYK_CONFIG_DIR", m_dir->filePath(QStringLiteral("scratch")).toUtf8());
        QVERIFY(siteConfigFilePath().isEmpty());
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT, QStringLiteral("none")).toString(),
                 QStringLiteral("none"));
    }

    void failedWriteIsReported_data()
    {
        QTest::addColumn<QString>("blocker");
        // Paths that cannot hold the file whoever runs the test (permissions do not stop root).
        QTest::newRow("config.ini is a folder") << QStringLiteral("config.ini/");
        QTest::newRow("folder is a file") << QStringLiteral("notADir");
    }

    void failedWriteIsReported()
    {
        QFETCH(QString, blocker);
        QString configFolder = m_dir->path();
        if (blocker.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(m_dir->path()).mkpath(blocker));
        } else {
            QVERIFY(testenv::writeAll(m_dir->filePath(blocker), "plain file"));
            configFolder = m_dir->filePath(blocker);
        }
        ScopedEnv env("FYK_CONFIG_DIR", configFolder.toUtf8());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("writeConfig: cannot write setting/lang .*"));
        QVERIFY(!writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_EN));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("zh_CN"));
    }
};

QTEST_GUILESS_MAIN(TestConfigIni)
#include "tst_configini.moc"
