/*
 * Checks how settings travel between callers and config.ini through readConfig, writeConfig and
 * the path functions beside them. A test points FYK_CONFIG_DIR at a temporary folder, fills the
 * file through writeConfig or as raw bytes, then compares what readConfig returns or what the file
 * holds. Two tests blank that variable and use XDG_CONFIG_HOME to play different users. Others
 * make the file impossible to write and look at the warning, the notice callback and the value
 * that still holds in memory. Environment, callback and message handler belong to the whole
 * process, so each is set for a limited scope.
 */
#include "common/TestEnv.h"
#include "common/ScopedEnv.h"
#include "core/ConfigIni.h"
#include "platform/DataDirs.h"

#include <QtTest>

#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Every test gets a fresh, empty config folder.
class TestConfigIni : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is also destroyed first if the object goes away with both still
    // set.
    QScopedPointer<ScopedEnv> m_env;

    // Built from the temporary folder alone, so comparing it with configFilePath() tests that
    // function rather than repeating it.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("config.ini")); }

private slots:
    // Runs before each test function, and before each data row of the data-driven ones, so no row
    // sees a file left by another.
    void init()
    {
        // The old override goes before the folder it names; resetting m_dir deletes the previous
        // QTemporaryDir and its contents.
        m_env.reset();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // Comes after the validity check: a failed QVERIFY returns from init, so the override is
        // never set to the path of a folder that was not created.
        m_env.reset(new ScopedEnv("FYK_CONFIG_DIR", m_dir->path().toUtf8()));
    }

    // Runs even after a failed check, since QtTest calls cleanup whatever the result of the test
    // function.
    void cleanup()
    {
        // Same order as in init: the variable must stop naming the folder before the folder is
        // deleted.
        m_env.reset();
        m_dir.reset();
    }

    void freshStartGivesDefaults()
    {
        // The other tests rest on this: if the override were ignored, they would read and write a
        // different file from the one they inspect.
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

    // asText is what toString() must give after the trip through the file. INI values are text, so
    // the bool true is expected back as "true" and the int 1 as "1".
    void roundTrip_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("asText");
        QTest::newRow("lang") << "setting" << "lang" << QVariant("en_US") << "en_US";
        QTest::newRow("chinese unit") << "setting" << "testUnit" << QVariant(QStringLiteral("中建检测")) << "中建检测";
        QTest::newRow("lock flag") << "setting" << "testUnitLocked" << QVariant(true) << "true";
        // Comma, semicolon, quote, equals sign and backslash have a meaning of their own in
        // QSettings' INI format. An unquoted comma, for one, splits a value into a string list,
        // and toString() on a list of several entries gives an empty string.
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
        // No row stores the text "default", so a value lost on the way cannot pass for one that
        // was read.
        const QVariant back = readConfig(group, key, QStringLiteral("default"));
        QCOMPARE(back.toString(), asText);
        // The text form alone would not show that callers can still use the value as a flag or
        // number, so these two types are converted back as well.
        if (value.type() == QVariant::Bool)
            QCOMPARE(back.toBool(), value.toBool());
        if (value.type() == QVariant::Int)
            QCOMPARE(back.toInt(), value.toInt());
        // The same key in another group is a different key.
        QCOMPARE(readConfig(QStringLiteral("Other"), key, QStringLiteral("none")).toString(), QStringLiteral("none"));
    }

    // Pins the names and spellings in the file itself, which a round trip cannot do: a key renamed
    // in both directions would still read back. The search is by substring, so the order of
    // sections and the line endings are left open.
    void groupsAndKeysOnDisk()
    {
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_EN));
        QVERIFY(writeConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/tmp/x")));
        QVERIFY(writeConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 0));
        // A false flag must be written out as text, just like the 0 above, and not be left out as
        // if it were unset.
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::DEVICE_TYPE_LOCKED, false));
        const QByteArray text = testenv::readAll(iniPath());
        for (const char *line : {"[setting]", "lang=en_US", "deviceTypeLocked=false", "[App]", "fileDir=/tmp/x",
                                 "[View]", "showFocusWave=0"})
            QVERIFY2(text.contains(line), line);
    }

    // The default is for a missing key only. A user who clears the test method must get an empty
    // text back, not "Ultrasonic Method".
    void emptyValueIsNotTheDefault()
    {
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_METHOD, QString()));
        // QString() equals any empty QString in a comparison, so it does not matter whether the
        // result is null or merely empty.
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_METHOD, ConfigKey::DEFAULT_TEST_METHOD).toString(),
                 QString());
    }

    // Reads follow writes at once, both for one key changed repeatedly and for a key that a later
    // write does not touch.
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
            // Even turns write zh_CN and odd turns en_US. The value before the loop is en_US, so
            // every turn changes it. Both texts have five characters, so a reader that noticed
            // changes by file size, or by a coarse time stamp, would return the previous language.
            const char *lang = i % 2 ? ConfigKey::LANG_EN : ConfigKey::LANG_ZH;
            QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, lang));
            QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, QString()).toString(), QString::fromLatin1(lang));
        }
    }

    void fileWrittenByHandIsRead()
    {
        // A file edited outside the program (or carried over from another installation).
        QVERIFY(testenv::writeAll(iniPath(), "[setting]\r\nlang=en_US\r\ntestDateLocked=true\r\n[View]\r\nshowFocusWave=1\r\n"));
        // The file has CRLF line ends. Were the carriage return kept as part of the value, this
        // would read "en_US" plus one character and fail.
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("en_US"));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_DATE_LOCKED, false).toBool(), true);
        QCOMPARE(readConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 0).toInt(), 1);
    }

    // A file that is no settings file at all must act like a missing one: no crash, and the
    // caller's default comes back.
    void garbledFileGivesDefaults()
    {
        QByteArray junk;
        // 37 is odd, so the low byte runs through all 256 values before repeating, and 512 bytes
        // hold each value twice: zero bytes, line breaks, brackets and equals signs included. The
        // pattern is fixed, so a failure can be repeated.
        for (int i = 0; i < 512; ++i)
            junk.append(char((i * 37 + 11) & 0xFF));
        QVERIFY(testenv::writeAll(iniPath(), junk));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("zh_CN"));
    }

    void missingFolderIsCreated()
    {
        // Replaces the override from init for the rest of this function. Neither a nor a/b exists
        // yet, so writeConfig has to create two levels.
        ScopedEnv nested("FYK_CONFIG_DIR", m_dir->filePath(QStringLiteral("a/b")).toUtf8());
        QVERIFY(writeConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/x")));
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a/b/config.ini"))));
    }

    // Without the override each user's settings live in that user's configuration folder, never
    // beside the program, and one user's values never show up for another.
    void settingsArePerUser()
    {
        // An empty value counts as no override, which brings the per-user path into play.
        ScopedEnv noOverride("FYK_CONFIG_DIR", QByteArray());
        const QString first = m_dir->filePath(QStringLiteral("first"));
        const QString second = m_dir->filePath(QStringLiteral("second"));
        {
            // The inner scope ends the first user's turn before the second one starts. Both run in
            // one process, so configFilePath() has to follow the variable and cannot keep its
            // first answer.
            ScopedEnv user("XDG_CONFIG_HOME", first.toUtf8());
            QCOMPARE(configFilePath(), first + QStringLiteral("/KAROVLIN/FYK_ANALYSIS/config.ini"));
            QVERIFY(writeConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/home/first/holes")));
            QVERIFY(QFile::exists(configFilePath()));
        }
        ScopedEnv user("XDG_CONFIG_HOME", second.toUtf8());
        // "/home/first/holes" here would mean that a value was carried over in memory from the
        // first user.
        QCOMPARE(readConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("desktop")).toString(),
                 QStringLiteral("desktop"));
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini")));
    }

    // A config.ini beside the program (a site's locked report defaults) gives a user without
    // settings the first values; it is never written, and a user with settings keeps them.
    void siteSettingsSeedOnlyAUserWithout()
    {
        // The site file is looked for only without the override, so it has to be blanked before
        // anything else.
        ScopedEnv noOverride("FYK_CONFIG_DIR", QByteArray());
        const QString site = QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini");
        const QByteArray siteText = "[setting]\ntestUnitLocked=true\ntestUnit=Site unit\n";
        QVERIFY(testenv::writeAll(site, siteText));
        // A failed QVERIFY or QCOMPARE returns from the function at once. The destructor removes
        // the file on that road too; left behind, it would seed the settings of other tests that
        // run without the override.
        struct Remove {
            QString path;
            ~Remove() { QFile::remove(path); }
        } removeSite{site};
        QCOMPARE(siteConfigFilePath(), site);

        {
            ScopedEnv user("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("new")).toUtf8());
            // This user has no file yet, so the value can only come from the site file.
            QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT).toString(), QStringLiteral("Site unit"));
            QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT, QStringLiteral("Own unit")));
            QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT).toString(), QStringLiteral("Own unit"));
            // The write above stored testUnit alone. The lock set by the site must survive it: a
            // user's first write may not cost the other seeded values.
            QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT_LOCKED, false).toBool(), true);
        }
        // Compared byte for byte, because the user's write must have gone to the user's own file.
        QCOMPARE(testenv::readAll(site), siteText);

        const QString existing = m_dir->filePath(QStringLiteral("existing"));
        ScopedEnv user("XDG_CONFIG_HOME", existing.toUtf8());
        // Here the file is placed by hand rather than by writeConfig, so its folder is made by
        // hand too.
        QVERIFY(QDir().mkpath(existing + QStringLiteral("/KAROVLIN/FYK_ANALYSIS")));
        QVERIFY(testenv::writeAll(configFilePath(), "[setting]\nlang=en_US\n"));
        // This file holds only lang, yet testUnit is not filled in from the site file. Seeding
        // goes by whole file, not key by key: having one's own file is what shuts the site's
        // values out.
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT, QStringLiteral("none")).toString(),
                 QStringLiteral("none"));

        // With the override (tests, scripted runs) the site file plays no part.
        ScopedEnv overridden("FYK_CONFIG_DIR", m_dir->filePath(QStringLiteral("scratch")).toUtf8());
        QVERIFY(siteConfigFilePath().isEmpty());
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT, QStringLiteral("none")).toString(),
                 QStringLiteral("none"));
    }

    // The ending of blocker picks the obstacle: with a slash a folder takes the place of
    // config.ini, without one a plain file takes the place of the folder around it.
    void failedWriteIsReported_data()
    {
        QTest::addColumn<QString>("blocker");
        // Paths that cannot hold the file whoever runs the test (permissions do not stop root).
        QTest::newRow("config.ini is a folder") << QStringLiteral("config.ini/");
        QTest::newRow("folder is a file") << QStringLiteral("notADir");
    }

    // The log names the file and why; the value holds for this run all the same.
    void failedWriteIsReported()
    {
        QFETCH(QString, blocker);
        QString configFolder = m_dir->path();
        // For "config.ini/" the override stays on the temporary folder. For "notADir" it moves to
        // the plain file, so the path becomes notADir/config.ini, which no file system can create.
        if (blocker.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(m_dir->path()).mkpath(blocker));
        } else {
            QVERIFY(testenv::writeAll(m_dir->filePath(blocker), "plain file"));
            configFolder = m_dir->filePath(blocker);
        }
        ScopedEnv env("FYK_CONFIG_DIR", configFolder.toUtf8());
        // QVERIFY inside the lambda returns from the lambda only, but the failure is still
        // recorded for this test.
        const QStringList lines = warningsOf([] {
            QVERIFY(!writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_EN));
        });
        // Exactly one warning for one failed write, so the log is not filled with repeats from
        // inner steps.
        QCOMPARE(lines.size(), 1);
        const QString prefix = QStringLiteral("writeConfig: cannot write setting/lang to %1: ").arg(configFilePath());
        QVERIFY2(lines[0].startsWith(prefix), qPrintable(lines[0]));
        // A cause follows: more than a bare failure.
        QVERIFY2(lines[0].size() > prefix.size() + 8, qPrintable(lines[0]));
        // Nothing could be stored, so en_US comes from memory; the default would be zh_CN.
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::DEFAULT_LANG).toString(),
                 QStringLiteral("en_US"));
    }

    // A settings file as Windows editors save it: a byte-order mark first, UTF-8 text. Read
    // and written; the first write drops the mark and keeps every other key and its text.
    void byteOrderMarkIsReadAndWritten()
    {
        // The three bytes stand directly before "[setting]". A reader that left them there would
        // not recognise the first section line, and lang and testUnit would come back as "absent".
        const QByteArray bom("\xEF\xBB\xBF");
        QVERIFY(testenv::writeAll(iniPath(), bom + "[setting]\r\nlang=en_US\r\ntestUnit=\xE4\xB8\xAD\xE5\xBB\xBA\xE6\xA3\x80"
                                                  "\xE6\xB5\x8B\r\ntestUnitLocked=true\r\n[App]\r\nfileDir=/data/holes\r\n"));
        const auto expectRead = [](const char *group, const char *key, const QString &value) {
            QCOMPARE(readConfig(group, key, QStringLiteral("absent")).toString(), value);
        };
        expectRead(ConfigKey::GROUP_SETTING, ConfigKey::LANG, QStringLiteral("en_US"));
        expectRead(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT, QStringLiteral("中建检测"));

        // Neither write may log a warning: the mark is an accepted form of the file, not damage.
        const QStringList lines = warningsOf([] {
            QVERIFY(writeConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 1));
            QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_PERSON, QStringLiteral("张三")));
        });
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(!testenv::readAll(iniPath()).startsWith(bom));
        // Any reader of the format takes the text alike, whatever encoding it assumes.
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("setting/testUnit")).toString(),
                 QStringLiteral("中建检测"));
        expectRead(ConfigKey::GROUP_SETTING, ConfigKey::LANG, QStringLiteral("en_US"));
        expectRead(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT, QStringLiteral("中建检测"));
        // Asked for as text, since "absent" as a default would not be a usable bool.
        expectRead(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT_LOCKED, QStringLiteral("true"));
        expectRead(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/data/holes"));
        expectRead(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, QStringLiteral("1"));
        expectRead(ConfigKey::GROUP_SETTING, ConfigKey::TEST_PERSON, QStringLiteral("张三"));
    }

    // A file saved by a plain editor in UTF-8 without the mark reads as the same text.
    void utf8WithoutTheMarkIsRead()
    {
        // The nine bytes are three characters in UTF-8. Decoded one byte at a time they would give
        // nine characters, which is what this comparison rules out.
        QVERIFY(testenv::writeAll(iniPath(), "[setting]\nreportTitle=\xE8\xB6\x85\xE5\xA3\xB0\xE6\xB3\xA2\n"));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::REPORT_TITLE).toString(), QStringLiteral("超声波"));
    }

    // What the user is told: each value that cannot be kept once (the same value failing again
    // is no news), and once more when a write keeps them again; that write stores the values
    // not kept before, the last one chosen of each key.
    void notKeptValuesAreToldAndStoredOnceWritable()
    {
        QStringList told;
        setConfigWriteNotice([&told](const QString &group, const QString &key, bool kept) {
            told << QStringLiteral("%1/%2 %3").arg(group, key, kept ? QStringLiteral("kept") : QStringLiteral("not kept"));
        });
        // The callback refers to the local list told. The guard is declared later and so runs
        // first, which removes the callback before the list is gone, also when a check fails
        // midway.
        const auto noNotice = qScopeGuard([] { setConfigWriteNotice({}); });
        // A folder in the place of the file makes each of the following writes fail.
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("config.ini")));
        warningsOf([] {
            QVERIFY(!writeConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 1));
            QVERIFY(!writeConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 1));
            QVERIFY(!writeConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 0));
            QVERIFY(!writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_EN));
        });
        // Four failed writes give three notices. The repeated 1 is silent, the 0 is a new value
        // and is told again, and the language is told for the first time.
        QCOMPARE(told, QStringList({"View/showFocusWave not kept", "View/showFocusWave not kept", "setting/lang not kept"}));
        // The last choice, 0, is what holds; 5 would mean that nothing was held, 1 that the first
        // failed value stayed.
        QCOMPARE(readConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 5).toInt(), 0);

        told.clear();
        QVERIFY(QDir(iniPath()).removeRecursively());
        // This writes a third key. It must carry along the two held values as well, yet the notice
        // names only the key being written.
        QVERIFY(writeConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/data")));
        QCOMPARE(told, QStringList({"App/fileDir kept"}));
        const QByteArray text = testenv::readAll(iniPath());
        for (const char *line : {"lang=en_US", "showFocusWave=0", "fileDir=/data"})
            QVERIFY2(text.contains(line), line);
        // Nothing is held any more: another program's change to the file is read.
        QVERIFY(testenv::writeAll(iniPath(), "[View]\nshowFocusWave=1\n"));
        QCOMPARE(readConfig(ConfigKey::GROUP_VIEW, ConfigKey::SHOW_FOCUS_WAVE, 5).toInt(), 1);
        told.clear();
        QVERIFY(writeConfig(ConfigKey::GROUP_APP, ConfigKey::FILE_DIR, QStringLiteral("/data2")));
        // With nothing left waiting, a write that succeeds is no news and the callback stays
        // silent.
        QVERIFY(told.isEmpty());
    }

    // The language this run speaks holds whatever another instance stores; a write of it here
    // changes it.
    void heldValueOutlastsTheFile()
    {
        // Comes before the file exists, so the held value cannot have been taken from it.
        holdForThisRun(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_EN);
        QVERIFY(testenv::writeAll(iniPath(), "[setting]\nlang=zh_CN\ntestUnit=x\n"));
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG).toString(), QStringLiteral("en_US"));
        // Holding is per key: testUnit in the same group is still read from the file.
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::TEST_UNIT).toString(), QStringLiteral("x"));
        QVERIFY(writeConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG, ConfigKey::LANG_ZH));
        QVERIFY(testenv::writeAll(iniPath(), "[setting]\nlang=en_US\n"));
        // The file says en_US again, so zh_CN shows that the write replaced the held value and did
        // not end the holding.
        QCOMPARE(readConfig(ConfigKey::GROUP_SETTING, ConfigKey::LANG).toString(), QStringLiteral("zh_CN"));
    }

private:
    // The warnings logged while body runs.
    static QStringList warningsOf(const std::function<void()> &body)
    {
        // A Qt message handler is a plain function pointer, so the lambda cannot capture the list
        // and reaches it through this static pointer. Calls must therefore not be nested: the
        // inner one would leave the pointer null for the outer one.
        static QStringList *s_lines = nullptr;
        QStringList lines;
        s_lines = &lines;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                *s_lines << text;
        });
        body();
        // The old handler returns before the pointer is cleared; the other way round a warning in
        // between would write through null.
        qInstallMessageHandler(previous);
        s_lines = nullptr;
        return lines;
    }
};

// Makes a QCoreApplication without a GUI; applicationDirPath() in the site-file tests needs one.
QTEST_GUILESS_MAIN(TestConfigIni)
#include "tst_configini.moc"
