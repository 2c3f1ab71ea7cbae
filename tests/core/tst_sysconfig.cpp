/*
 * Exercises loadSysConfig and saveSysConfig on a real file in a temporary folder, mostly by
 * comparing the file byte for byte with a text built here. One table of expected items feeds the
 * helpers that build file texts and value lists, so the position in that table serves as the
 * item's key everywhere. Results are observed in two places, the file and the globals
 * strLastOpenFilePath and ReportOptions. Those globals are shared by the tests, so they are filled
 * with wrong values before each one. A test first loads, which also sets the path a later save
 * writes to, then changes globals or the file and checks what follows.
 */
#include "common/TestEnv.h"
#include "core/SysConfig.h"

#include <QtTest>

#include <QDomDocument>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cstring>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The file's items as users and other programs know them: element, label, default.
struct ExpectedItem {
    const char *element;
    const char *comment;
    const char *defaultText; // nullptr: the desktop directory
};

// Row order is the key order of the file. Row 0 is the path and row k is option byte k - 1, so
// nLineWidth has key 5 and byte offset 4. Tests index value lists with these keys as plain
// numbers, so a moved row means changing them too.
const ExpectedItem kExpected[] = {
    {"strLastOpenFilePath", "上一次打开文件路径", nullptr},
    {"bHeader", "表头", "1"},
    {"bFooter", "表尾", "1"},
    {"bGray", "影像图", "1"},
    {"bLine", "剖面线", "0"},
    {"nLineWidth", "线宽", "3"},
    {"bHGrid", "水平网络", "1"},
    {"bVGrid", "垂直网络", "1"},
    {"bResult", "结果", "1"},
    {"bDMax", "最大孔径", "1"},
    {"bDMin", "最小孔径", "1"},
    {"bDAvg", "平均孔径", "1"},
    {"bDRMax", "最大垂直度", "1"},
    {"bVGridSub", "垂直子网格", "1"},
    {"bCzDepth", "沉渣厚度", "1"},
    {"bPYLines", "偏移曲线", "1"},
    {"bReportLanguage", "报告语言", "0"},
    {"bQuality", "质量评价", "1"},
    {"bPXYCenterLines", "XY中心线", "1"},
    {"bPnt3D", "3D柱状图", "0"},
    {"bOffsetMax", "通道最大偏移", "0"},
    {"nDepthDecimalPlaces", "孔深精确位数", "0"},
    {"nVerticalityDecimalPlaces", "垂直度精确位数", "0"},
};

// Asked at run time because the folder depends on the user running the test, so the table holds
// nullptr instead of a text.
QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QByteArray escaped(const QString &value)
{
    QString text = value;
    // The ampersand goes first: in the other order "<" would become "&lt;" and then "&amp;lt;". A
    // ">" stays as it is, which is also what the saved file is expected to hold.
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return text.toUtf8();
}

// The whole text of a file holding the given values, items in key order.
QByteArray fileText(const QStringList &values)
{
    // Indentation and line ends count, since the tests compare complete files. The list needs all
    // 23 values; an empty one gives an element with nothing between its tags.
    QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n    <sysconfig>\n";
    for (int k = 0; k < 23; ++k) {
        text += QByteArray("        <!--") + kExpected[k].comment + "-->\n";
        text += QByteArray("        <") + kExpected[k].element + ">" + escaped(values.at(k)) + "</"
            + kExpected[k].element + ">\n";
    }
    text += "    </sysconfig>\n</config>\n";
    return text;
}

QStringList defaultValues()
{
    QStringList values;
    for (const ExpectedItem &item : kExpected)
        values << (item.defaultText ? QString::fromLatin1(item.defaultText) : desktop());
    return values;
}

QStringList currentValues()
{
    QStringList values{strLastOpenFilePath};
    for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
        values << QString::number(ReportOptions.bytes()[i]);
    return values;
}

// Removes the element of one item and the comment before it.
QByteArray withoutItem(const QByteArray &text, int key)
{
    QByteArray out = text;
    const QByteArray comment = QByteArray("        <!--") + kExpected[key].comment + "-->\n";
    const int at = out.indexOf(comment);
    // The end is the line break after the closing tag. Removing it along with the rest leaves no
    // blank line, so the neighbouring items stay as they were.
    const int end = out.indexOf('\n', out.indexOf(QByteArray("</") + kExpected[key].element + ">"));
    // An empty result tells the caller that the item was not found, and the test stops there
    // instead of running on an unchanged file.
    if (at < 0 || end < 0)
        return QByteArray();
    out.remove(at, end + 1 - at);
    return out;
}

}

class TestSysConfig : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;
    // Only a name after init(): the file does not exist until a test writes it or a load creates
    // it.
    QString m_path;

    // Globals as something else has left them.
    static void scrambleGlobals()
    {
        strLastOpenFilePath = QStringLiteral("stale");
        // No default and no value stored by a test equals a byte of 0xEE, so an option that the
        // load forgets to set shows up in the comparison.
        std::memset(&ReportOptions, 0xEE, sizeof ReportOptions);
    }

    // A file with values that differ from the defaults in every item.
    QStringList userValues() const
    {
        QStringList values{QStringLiteral("/数据/孔 & 槽")};
        // A default of "1" becomes 0 and every other becomes 7, so bHeader is 0 and nLineWidth is
        // 7. The i + 1 skips row 0, whose default is nullptr and must not be read.
        for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
            values << QString::number(kExpected[i + 1].defaultText[0] == '1' ? 0 : 7);
        return values;
    }

private slots:
    // Qt Test runs this before every test function and every data row, so no row sees the file or
    // values of another.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("param_config.xml"));
        scrambleGlobals();
    }

    void cleanup()
    {
        // No operation may leave the file lock taken.
        QVERIFY(g_mutexSysConfig.tryLock());
        g_mutexSysConfig.unlock();
        m_dir.reset();
    }

    void namesAndLabels()
    {
        QCOMPARE(g_listSysConfigKeys.size(), 23);
        for (int k = 0; k < 23; ++k) {
            QCOMPARE(g_listSysConfigKeys.at(k), QString::fromLatin1(kExpected[k].element));
            QCOMPARE(sysConfigComment(k), QString::fromUtf8(kExpected[k].comment));
        }
        QCOMPARE(g_strSysConfigNode, QStringLiteral("sysconfig"));
        QCOMPARE(g_strReportTemplate, QStringLiteral("report.dotm"));
        // The option bytes in file order, as the header copy uses them.
        QCOMPARE(int(offsetof(_report_options, bHeader)), 0);
        // Each offset is the item's key minus one; the last, 21 for key 22, fixes the length at 22
        // option bytes.
        QCOMPARE(int(offsetof(_report_options, nLineWidth)), 4);
        QCOMPARE(int(offsetof(_report_options, bVGridSub)), 12);
        QCOMPARE(int(offsetof(_report_options, bReportLanguage)), 15);
        QCOMPARE(int(offsetof(_report_options, bOffsetMax)), 19);
        QCOMPARE(int(offsetof(_report_options, nVerticalityDecimalPlaces)), 21);
    }

    void createdWhenMissing()
    {
        QVERIFY(loadSysConfig(m_path));
        // saveSysConfig takes no path, so the load has to remember it.
        QCOMPARE(g_strSysConfigPath, m_path);
        QCOMPARE(testenv::readAll(m_path), fileText(defaultValues()));
        QCOMPARE(currentValues(), defaultValues());
    }

    void writtenAsUtf8()
    {
        QVERIFY(loadSysConfig(m_path));
        const QByteArray bytes = testenv::readAll(m_path);
        QVERIFY(bytes.contains("<!--\xE4\xB8\x8A\xE4\xB8\x80\xE6\xAC\xA1")); // 上一次 in UTF-8
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // The converter counts malformed sequences over the whole file, while the check above
        // looks at one label only.
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        QCOMPARE(state.invalidChars, 0);
    }

    void roundTripThroughFile()
    {
        QVERIFY(loadSysConfig(m_path));
        strLastOpenFilePath = QStringLiteral("/数据/孔 & <槽>");
        ReportOptions.nLineWidth = 4;
        ReportOptions.bPnt3D = 1;
        // Together with the last option set below, this covers both ends of the option bytes,
        // where an index shifted by one would show.
        ReportOptions.bHeader = 0;
        ReportOptions.nVerticalityDecimalPlaces = 1;
        const QStringList saved = currentValues();
        QVERIFY(saveSysConfig(unsigned(-1)));

        // Without this the comparison would pass even if the load read nothing, as the globals
        // would still hold the saved values.
        scrambleGlobals();
        QVERIFY(loadSysConfig(m_path));
        QCOMPARE(currentValues(), saved);
        // Loading a complete file does not rewrite it.
        QCOMPARE(testenv::readAll(m_path), fileText(saved));
    }

    void saveSelectsItems_data()
    {
        QTest::addColumn<uint>("item");
        QTest::addColumn<bool>("lineWidthWritten");
        QTest::addColumn<bool>("pathWritten");
        QTest::newRow("item 5") << 5u << true << false;
        QTest::newRow("item 0") << 0u << false << true;
        // One past the last key, 22. The save still returns true, and the file keeps its old text.
        QTest::newRow("item 23") << 23u << false << false;
        QTest::newRow("0xFFFE") << 0xFFFEu << false << false;
        // Only the low 16 bits select: 0x10005 leaves 5, the key of nLineWidth. In the same way -1
        // leaves 0xFFFF, which stands for all items.
        QTest::newRow("high bits ignored") << 0x10005u << true << false;
        QTest::newRow("all (-1)") << uint(-1) << true << true;
        QTest::newRow("all (0xFFFF)") << 0xFFFFu << true << true;
    }

    void saveSelectsItems()
    {
        QFETCH(uint, item);
        QFETCH(bool, lineWidthWritten);
        QFETCH(bool, pathWritten);
        QVERIFY(loadSysConfig(m_path));
        ReportOptions.nLineWidth = 4;
        strLastOpenFilePath = QStringLiteral("/new");
        QVERIFY(saveSysConfig(item));

        // Both globals were changed before the save, so a value outside the selection must still
        // appear with its old text.
        QStringList expected = defaultValues();
        if (lineWidthWritten)
            expected[5] = QStringLiteral("4");
        if (pathWritten)
            expected[0] = QStringLiteral("/new");
        QCOMPARE(testenv::readAll(m_path), fileText(expected));
    }

    void missingItemKeepsTheOthers_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("bPnt3D") << 19;
        QTest::newRow("path") << 0;
        QTest::newRow("first option") << 1;
        QTest::newRow("last option") << 22;
    }

    void missingItemKeepsTheOthers()
    {
        QFETCH(int, missing);
        // Every stored value differs from its default, so an item wrongly reset along with the
        // missing one is noticed.
        const QStringList stored = userValues();
        const QByteArray text = withoutItem(fileText(stored), missing);
        QVERIFY(!text.isEmpty());
        QVERIFY(testenv::writeAll(m_path, text));

        // Must come before the load. Qt Test also fails the test if the announced message never
        // arrives, so the warning itself is checked.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*is missing, it takes its default"));
        QVERIFY(loadSysConfig(m_path));
        QStringList expected = stored;
        expected[missing] = defaultValues().at(missing);
        QCOMPARE(currentValues(), expected);

        // The missing item is added back, with its label, after the others.
        const QByteArray after = testenv::readAll(m_path);
        // The closing ">" keeps a longer name from matching, as bVGrid would match bVGridSub. A
        // count of 1 rules out a duplicate element.
        QCOMPARE(after.count(QByteArray("<") + kExpected[missing].element + ">"), 1);
        const QByteArray tail = QByteArray("        <!--") + kExpected[missing].comment + "-->\n        <"
            + kExpected[missing].element + ">" + escaped(expected.at(missing)) + "</" + kExpected[missing].element
            + ">\n    </sysconfig>";
        QVERIFY2(after.contains(tail), after.constData());

        // A second start reads everything back unchanged.
        scrambleGlobals();
        // The file may now be out of key order: a path that was missing stands after key 22.
        // Reading by position would mix up the values here.
        QVERIFY(loadSysConfig(m_path));
        QCOMPARE(currentValues(), expected);
    }

    void unreadableFileIsRebuilt_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config><sysc");
        QTest::newRow("empty") << QByteArray("");
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end and leave an empty array.
        QTest::newRow("binary") << QByteArray("\x00\xFF\x13\x88garbage\x01", 12);
        QTest::newRow("two roots") << QByteArray("<config/><config/>");
    }

    void unreadableFileIsRebuilt()
    {
        QFETCH(QByteArray, content);
        QVERIFY(testenv::writeAll(m_path, content));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("loadXml: .*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("loadSysConfig: .* cannot be read.*"));
        // The load counts as successful although the old content is lost, because a complete
        // default file has taken its place.
        QVERIFY(loadSysConfig(m_path));
        QCOMPARE(currentValues(), defaultValues());
        QCOMPARE(testenv::readAll(m_path), fileText(defaultValues()));

        // Options chosen afterwards are kept.
        ReportOptions.bReportLanguage = 1;
        QVERIFY(saveSysConfig(unsigned(-1)));
        scrambleGlobals();
        QVERIFY(loadSysConfig(m_path));
        QCOMPARE(int(ReportOptions.bReportLanguage), 1);
    }

    void wrongFirstChildIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("root");
        // The later sysconfig holds bHeader 0, yet the default 1 is expected: only the root's
        // first child is considered, and the rest is dropped.
        QTest::newRow("other element first")
            << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config><foo>1</foo><sysconfig><bHeader>0</bHeader>"
                          "</sysconfig></config>")
            << QByteArray("config");
        QTest::newRow("empty root") << QByteArray("<config/>") << QByteArray("config");
        QTest::newRow("other root kept") << QByteArray("<settings><foo/></settings>") << QByteArray("settings");
    }

    void wrongFirstChildIsReplaced()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, root);
        QVERIFY(testenv::writeAll(m_path, content));
        QVERIFY(loadSysConfig(m_path));
        QCOMPARE(currentValues(), defaultValues());
        QByteArray expected = fileText(defaultValues());
        // Only the root's tags change. "<config>" does not occur within "<sysconfig>", so the
        // inner element keeps its name.
        expected.replace("<config>", "<" + root + ">").replace("</config>", "</" + root + ">");
        QCOMPARE(testenv::readAll(m_path), expected);
    }

    void itemTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << "2" << 2;
        QTest::newRow("spaces around") << " 5 " << 5;
        // Text that is no number gives 0, not the default 3; the same holds for an empty element,
        // which counts as present.
        QTest::newRow("not a number") << "yes" << 0;
        QTest::newRow("empty") << "" << 0;
        // Values are limited to 0..255, not wrapped: a plain cast to a byte would turn 300 into 44
        // and -1 into 255.
        QTest::newRow("above a byte") << "300" << 255;
        QTest::newRow("negative") << "-1" << 0;
    }

    void itemTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QStringList values = defaultValues();
        values[5] = text; // nLineWidth
        QVERIFY(testenv::writeAll(m_path, fileText(values)));
        QVERIFY(loadSysConfig(m_path));
        QCOMPARE(int(ReportOptions.nLineWidth), value);
    }

    void declarationWithoutQuotesIsNormalised()
    {
        // A file saved by another tool: no declaration, other indentation, markup in the path.
        QStringList values = userValues();
        QByteArray text = fileText(values);
        text.remove(0, text.indexOf('\n') + 1);
        // Eight spaces occur only before items and their labels, so the sysconfig lines keep their
        // four and the indentation ends up mixed.
        text.replace("        ", "\t");
        QVERIFY(testenv::writeAll(m_path, text));
        QVERIFY(loadSysConfig(m_path));
        QCOMPARE(currentValues(), values);
        // The load accepts the foreign layout, and the save then writes the file in the standard
        // one, declaration included.
        QVERIFY(saveSysConfig(unsigned(-1)));
        QCOMPARE(testenv::readAll(m_path), fileText(values));
    }

    void saveWithoutSysconfigWritesNothing()
    {
        QVERIFY(loadSysConfig(m_path));
        const QByteArray foreign("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config/>\n");
        QVERIFY(testenv::writeAll(m_path, foreign));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("saveSysConfig: .* has no sysconfig element.*"));
        // A load would replace such content with defaults, but a save refuses and leaves the file
        // untouched.
        QVERIFY(!saveSysConfig(unsigned(-1)));
        QCOMPARE(testenv::readAll(m_path), foreign);
    }

    void saveAfterFileVanishedRebuildsIt()
    {
        QVERIFY(loadSysConfig(m_path));
        QVERIFY(QFile::remove(m_path));
        ReportOptions.bDMax = 0;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("loadXml: .*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("saveSysConfig: .* rebuilt"));
        // Only item 5 is asked for, but with no file to update everything is written from the
        // globals. That is why bDMax, key 9, arrives as 0.
        QVERIFY(saveSysConfig(5));
        QStringList expected = defaultValues();
        expected[9] = QStringLiteral("0");
        QCOMPARE(testenv::readAll(m_path), fileText(expected));
    }

    void unwritableLocation()
    {
        // The folder is a plain file: nothing can be created there, even by root.
        QVERIFY(testenv::writeAll(m_dir->filePath(QStringLiteral("etc")), "file"));
        const QString path = m_dir->filePath(QStringLiteral("etc/param_config.xml"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("saveXml: cannot open .*"));
        QVERIFY(!loadSysConfig(path));
        QVERIFY(!QFileInfo(path).exists());
        // Even when the load fails, the globals hold usable defaults instead of what was there
        // before.
        QCOMPARE(currentValues(), defaultValues());
    }

    void saveCutShortKeepsTheOldFile()
    {
        QVERIFY(loadSysConfig(m_path));
        const QByteArray before = testenv::readAll(m_path);
        // Ensures that the limit of 300 bytes set below really falls inside the write.
        QVERIFY(before.size() > 400);

        // In a child process, a file-size limit makes the write stop half-way.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // By default, exceeding the limit raises SIGXFSZ and ends the process. With the signal
            // ignored the write returns an error, which the save has to handle.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 300;
            setrlimit(RLIMIT_FSIZE, &limit);
            ReportOptions.nLineWidth = 9;
            // _exit() skips destructors and exit handlers, so the child does not delete the
            // parent's temporary folder or finish its test run. Code 0 means the save returned
            // false.
            _exit(saveSysConfig(unsigned(-1)) ? 1 : 0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // Tells a normal exit from death by a signal, for which the exit code below would mean
        // nothing.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0); // the save reported its failure
        QCOMPARE(testenv::readAll(m_path), before);
        // The failed save must not leave a partly written helper file beside the old one either.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("param_config.xml")});
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSysConfig)
#include "tst_sysconfig.moc"
