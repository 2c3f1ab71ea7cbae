// The print content options dialog against the process-wide option bytes and param_config.xml:
// which item each control edits, found by its text in either language, how stored bytes are
// shown, the live enabling, what "确定" stores and writes (read back from the file and shown
// again by a new dialog), what "取消" and the close button leave alone, and the line-width
// field's range.
#include "common/TestEnv.h"
#include "common/UiResources.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/DataDirs.h"
#include "reports/PrintOptionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <array>
#include <cstring>

using Bytes = std::array<uint8_t, REPORT_OPTION_COUNT>;
Q_DECLARE_METATYPE(Bytes)

namespace {

// Byte indexes of the block, in file order.
enum Item {
    Header, Footer, Gray, Line, LineWidth, HGrid, VGrid, Result, DMax, DMin, DAvg, DRMax, VGridSub,
    CzDepth, PYLines, Language, Quality, PXYCenter, Pnt3D, OffsetMax, DepthDP, VertDP
};

Bytes current()
{
    Bytes b;
    std::memcpy(b.data(), ReportOptions.bytes(), b.size());
    return b;
}

void install(const Bytes &b)
{
    std::memcpy(ReportOptions.bytes(), b.data(), b.size());
}

Bytes defaults()
{
    Bytes b;
    for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
        b[i] = defaultReportOption(i);
    return b;
}

QString describe(const Bytes &b)
{
    QStringList parts;
    for (uint8_t v : b)
        parts << QString::number(v);
    return parts.join(QLatin1Char(' '));
}

// Each check box and the byte it stands for.
QList<QPair<QCheckBox *, int>> boxes(PrintOptionDialog &d)
{
    return {{d.headerBox(), Header},         {d.footerBox(), Footer},           {d.offsetCurveBox(), PYLines},
            {d.centerCurveBox(), PXYCenter}, {d.imageBox(), Gray},              {d.profileLineBox(), Line},
            {d.histogramBox(), Pnt3D},       {d.resultBox(), Result},           {d.sedimentBox(), CzDepth},
            {d.verticalityBox(), DRMax},     {d.averageBox(), DAvg},            {d.minimumBox(), DMin},
            {d.maximumBox(), DMax},          {d.offsetMaxBox(), OffsetMax},     {d.qualityBox(), Quality},
            {d.horizontalGridBox(), HGrid},  {d.verticalGridBox(), VGrid},      {d.verticalSubGridBox(), VGridSub}};
}

QList<QCheckBox *> resultItems(PrintOptionDialog &d)
{
    return {d.sedimentBox(), d.verticalityBox(), d.averageBox(), d.minimumBox(),
            d.maximumBox(), d.offsetMaxBox(), d.qualityBox()};
}

// The items of the file's "sysconfig" element, element name -> text, in file order.
QList<QPair<QString, QString>> fileItems(const QString &path)
{
    QDomDocument doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {};
    QList<QPair<QString, QString>> items;
    const QDomElement sysconfig = doc.documentElement().firstChildElement(QStringLiteral("sysconfig"));
    for (QDomElement e = sysconfig.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        items << qMakePair(e.tagName(), e.text());
    return items;
}

// Sets the form to show b, as a user would (clicks and list choices).
void enter(PrintOptionDialog &d, const Bytes &b)
{
    for (const auto &pair : boxes(d))
        pair.first->setChecked(b[pair.second] != 0);
    d.lineWidthEdit()->setEnabled(true);
    d.lineWidthEdit()->setText(QString::number(b[LineWidth]));
    d.lineWidthEdit()->setEnabled(b[Line] != 0);
    d.depthDecimalsCombo()->setCurrentIndex(b[DepthDP]);
    d.verticalityDecimalsCombo()->setCurrentIndex(b[VertDP]);
    d.languageCombo()->setCurrentIndex(b[Language]);
}

} // namespace

class TstPrintOptionDialog : public QObject
{
    Q_OBJECT

    QString m_path;

    // The file written fresh from the given bytes.
    void resetFile(const Bytes &b)
    {
        QFile::remove(m_path);
        install(b);
        QVERIFY(loadSysConfig(m_path));
        install(b);
        QVERIFY(saveSysConfig(SYS_CONFIG_ALL_ITEMS));
    }

    // The same items without indentation: a file the dialog would only reproduce by writing it.
    QByteArray compactFile()
    {
        QByteArray text = testenv::readAll(m_path);
        text.replace("\n", "");
        text.replace("    ", "");
        return text;
    }

private slots:
    void initTestCase()
    {
        initUiResources();
        QVERIFY(createDataDirs());
        m_path = sysConfigFilePath();
    }
    void init() { resetFile(defaults()); }
    void cleanup() { uitest::setLanguage(QStringLiteral("zh_CN")); }

    // Every control the user finds by its text (a box by its own text, a field or list by the
    // label beside it, the language list by its group), in either language, edits the one
    // item the text names, and stands in the group whose title it belongs under. The texts
    // and their items are the form's table, written out here.
    void eachControlEditsTheItemItsTextNames_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("label");  // a box's text, a field's or list's label; empty: the group names it
        QTest::addColumn<QString>("entry");  // typed into the field, or the list item chosen; empty for a box
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("stored");     // -1: a box, the item flips
        struct Row {
            const char *zhGroup, *enGroup, *zhLabel, *enLabel, *zhEntry, *enEntry;
            Item item;
            int stored;
        };
        const Row rows[] = {
            {"打印内容", "Print content", "打印表头", "Print Header", "", "", Header, -1},
            {"打印内容", "Print content", "打印表尾", "Print Footer", "", "", Footer, -1},
            {"打印内容", "Print content", "打印偏离曲线", "Print Offset Curve", "", "", PYLines, -1},
            {"打印内容", "Print content", "打印XY中心偏移曲线", "Print XY Center Offset Curve", "", "", PXYCenter, -1},
            {"打印内容", "Print content", "打印影像图", "Print Image", "", "", Gray, -1},
            {"打印内容", "Print content", "打印剖面线", "Print Profile Line", "", "", Line, -1},
            {"打印内容", "Print content", "打印柱状图", "Print Histogram", "", "", Pnt3D, -1},
            {"打印内容", "Print content", "线宽:", "Line Width:", "17", "17", LineWidth, 17},
            {"打印内容", "Print content", "孔深精确:   ", "Depth DP:", "3位小数", "3 DP", DepthDP, 1},
            {"打印内容", "Print content", "垂直度精确:", "Verticality DP:", "3位小数", "3 DP", VertDP, 1},
            {"计算结果", "Calculation Result", "计算结果", "Calculation Result", "", "", Result, -1},
            {"计算结果", "Calculation Result", "沉渣厚度", "Sediment Thickness", "", "", CzDepth, -1},
            {"计算结果", "Calculation Result", "垂直度", "Verticality", "", "", DRMax, -1},
            {"计算结果", "Calculation Result", "平均孔径", "AVG Diameter", "", "", DAvg, -1},
            {"计算结果", "Calculation Result", "最小孔径", "MIN Diameter", "", "", DMin, -1},
            {"计算结果", "Calculation Result", "最大孔径", "MAX Diameter", "", "", DMax, -1},
            {"计算结果", "Calculation Result", "通道最大偏移", "Section MaxOffset", "", "", OffsetMax, -1},
            {"计算结果", "Calculation Result", "质量评价", "Quality Evaluation", "", "", Quality, -1},
            {"网格显示", "Grid Lines", "水平网格", "Horizontal Grids", "", "", HGrid, -1},
            {"网格显示", "Grid Lines", "垂直网格", "Vertical Grids", "", "", VGrid, -1},
            {"报告语言", "Report Language", "", "", "English", "English", Language, 1},
        };
        for (const Row &r : rows) {
            QTest::addRow("%s", r.zhLabel[0] ? r.zhLabel : r.zhGroup)
                << "zh_CN" << QString::fromUtf8(r.zhGroup) << QString::fromUtf8(r.zhLabel)
                << QString::fromUtf8(r.zhEntry) << int(r.item) << r.stored;
            QTest::addRow("%s", r.enLabel[0] ? r.enLabel : r.enGroup)
                << "en_US" << QString::fromUtf8(r.enGroup) << QString::fromUtf8(r.enLabel)
                << QString::fromUtf8(r.enEntry) << int(r.item) << r.stored;
        }
    }
    void eachControlEditsTheItemItsTextNames()
    {
        QFETCH(QString, lang);
        QFETCH(QString, group);
        QFETCH(QString, label);
        QFETCH(QString, entry);
        QFETCH(int, item);
        QFETCH(int, stored);
        uitest::setLanguage(lang);
        // Every item off but the two that enable others (the result items, the width field).
        Bytes start{};
        start[Result] = 1;
        start[Line] = 1;
        start[LineWidth] = 3;
        install(start);
        PrintOptionDialog d(nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), lang == QLatin1String("zh_CN") ? QStringLiteral("打印选项") : QStringLiteral("Print Options"));

        QWidget *control = nullptr;
        if (entry.isEmpty()) {
            for (QCheckBox *box : d.findChildren<QCheckBox *>())
                if (box->text() == label) {
                    QVERIFY2(!control, "two boxes of one text");
                    control = box;
                }
        } else if (!label.isEmpty()) {
            for (QLabel *l : d.findChildren<QLabel *>())
                if (l->text() == label) {
                    QVERIFY2(!control, "two labels of one text");
                    control = l->buddy();
                }
        } else {
            for (QGroupBox *g : d.findChildren<QGroupBox *>())
                if (g->title() == group)
                    control = g->findChild<QComboBox *>();
        }
        QVERIFY2(control, qPrintable(label + " " + group));
        QVERIFY(control->isVisible());
        QVERIFY(control->isEnabled());
        QGroupBox *owner = nullptr;
        for (QWidget *w = control->parentWidget(); w && !owner; w = w->parentWidget())
            owner = qobject_cast<QGroupBox *>(w);
        QVERIFY(owner);
        QCOMPARE(owner->title(), group);

        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            box->click();
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->clear();
            QTest::keyClicks(edit, entry);
        } else if (auto *list = qobject_cast<QComboBox *>(control)) {
            const int index = list->findText(entry);
            QVERIFY2(index >= 0, qPrintable(entry));
            list->setCurrentIndex(index);
        } else {
            QFAIL("a control of another kind");
        }
        d.okButton()->click();
        Bytes expected = start;
        expected[size_t(item)] = uint8_t(stored < 0 ? !start[size_t(item)] : stored);
        QCOMPARE(describe(current()), describe(expected));
    }

    // How stored bytes are shown: a box is checked for any byte but 0; the width field shows
    // the byte and is enabled with the profile lines; a list shows its byte as index (none for
    // a byte it has no item for); the result items are greyed without the master, marks kept.
    void loadShowsTheBytes_data()
    {
        QTest::addColumn<Bytes>("bytes");
        Bytes zero{};
        Bytes ones;
        ones.fill(1);
        Bytes odd;
        odd.fill(7);
        odd[LineWidth] = 255;
        odd[DepthDP] = 2;
        odd[VertDP] = 1;
        odd[Language] = 2;
        Bytes noResult = defaults();
        noResult[Result] = 0;
        noResult[DMin] = 0;
        noResult[OffsetMax] = 1;
        Bytes noLine = defaults();
        noLine[Line] = 0;
        noLine[LineWidth] = 12;
        QTest::newRow("defaults") << defaults();
        QTest::newRow("all zero") << zero;
        QTest::newRow("all one") << ones;
        QTest::newRow("other bytes") << odd;
        QTest::newRow("result off, marks mixed") << noResult;
        QTest::newRow("profile lines off") << noLine;
    }
    void loadShowsTheBytes()
    {
        QFETCH(Bytes, bytes);
        install(bytes);
        PrintOptionDialog d(nullptr);
        for (const auto &pair : boxes(d))
            QVERIFY2(pair.first->isChecked() == (bytes[pair.second] != 0), qPrintable(pair.first->objectName()));
        QCOMPARE(d.lineWidthEdit()->text(), QString::number(bytes[LineWidth]));
        QCOMPARE(d.lineWidthEdit()->isEnabled(), bytes[Line] != 0);
        auto index = [](uint8_t byte) { return byte < 2 ? int(byte) : -1; };
        QCOMPARE(d.depthDecimalsCombo()->currentIndex(), index(bytes[DepthDP]));
        QCOMPARE(d.verticalityDecimalsCombo()->currentIndex(), index(bytes[VertDP]));
        QCOMPARE(d.languageCombo()->currentIndex(), index(bytes[Language]));
        QVERIFY(d.resultBox()->isEnabled());
        for (QCheckBox *box : resultItems(d))
            QVERIFY2(box->isEnabled() == (bytes[Result] != 0), qPrintable(box->objectName()));
        // Loading writes nothing.
        QCOMPARE(describe(current()), describe(bytes));
    }

    // The profile-line box switches the width field when clicked; the master greys and brings
    // back the seven items without touching their marks.
    void controlsFollowTheirSwitches()
    {
        Bytes b = defaults();
        b[Line] = 0;
        install(b);
        PrintOptionDialog d(nullptr);
        d.show();
        QVERIFY(!d.lineWidthEdit()->isEnabled());
        QTest::mouseClick(d.profileLineBox(), Qt::LeftButton, {}, QPoint(5, d.profileLineBox()->height() / 2));
        QVERIFY(d.profileLineBox()->isChecked());
        QVERIFY(d.lineWidthEdit()->isEnabled());
        d.profileLineBox()->click();
        QVERIFY(!d.lineWidthEdit()->isEnabled());

        d.minimumBox()->setChecked(false);
        d.resultBox()->click();
        QVERIFY(!d.resultBox()->isChecked());
        for (QCheckBox *box : resultItems(d))
            QVERIFY(!box->isEnabled());
        QVERIFY(!d.minimumBox()->isChecked());
        QVERIFY(d.maximumBox()->isChecked());
        d.resultBox()->setChecked(true); // any change, not only a click
        for (QCheckBox *box : resultItems(d))
            QVERIFY(box->isEnabled());
        QVERIFY(!d.minimumBox()->isChecked());
        QVERIFY(d.maximumBox()->isChecked());
        QCOMPARE(describe(current()), describe(b));
    }

    // "确定" stores every control into its byte and writes all 23 items; the file read back
    // sets the same bytes, and a new dialog shows them. Two option sets that differ in every
    // byte carry each option both ways.
    void confirmRoundTripsEveryOption_data()
    {
        QTest::addColumn<Bytes>("start");
        QTest::addColumn<Bytes>("chosen");
        Bytes a{};
        Bytes b;
        b.fill(1);
        a[LineWidth] = 12;
        b[LineWidth] = 255;
        a[Result] = 1; // the items are entered while the master is on in one set and off in the other
        b[Result] = 0;
        QTest::newRow("to the second set") << a << b;
        QTest::newRow("to the first set") << b << a;
        QTest::newRow("from the defaults") << defaults() << a;
    }
    void confirmRoundTripsEveryOption()
    {
        QFETCH(Bytes, start);
        QFETCH(Bytes, chosen);
        resetFile(start);
        strLastOpenFilePath = QStringLiteral("/工程/孔");
        {
            PrintOptionDialog d(nullptr);
            enter(d, chosen);
            QCOMPARE(describe(current()), describe(start)); // nothing stored before "确定"
            d.okButton()->click();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(describe(current()), describe(chosen));

        const auto items = fileItems(m_path);
        QCOMPARE(items.size(), SYS_CONFIG_ITEM_COUNT);
        QCOMPARE(items.at(0), qMakePair(QStringLiteral("strLastOpenFilePath"), QStringLiteral("/工程/孔")));
        for (int i = 0; i < REPORT_OPTION_COUNT; ++i) {
            QCOMPARE(items.at(i + 1).first, g_listSysConfigKeys.at(i + 1));
            QCOMPARE(items.at(i + 1).second, QString::number(chosen[i]));
        }

        // As the next run of the program finds them.
        std::memset(ReportOptions.bytes(), 0xEE, REPORT_OPTION_COUNT);
        QVERIFY(loadSysConfig(m_path));
        QCOMPARE(describe(current()), describe(chosen));
        PrintOptionDialog again(nullptr);
        for (const auto &pair : boxes(again))
            QVERIFY2(pair.first->isChecked() == (chosen[pair.second] != 0), qPrintable(pair.first->objectName()));
        QCOMPARE(again.lineWidthEdit()->text(), QString::number(chosen[LineWidth]));
        QCOMPARE(again.depthDecimalsCombo()->currentIndex(), int(chosen[DepthDP]));
        QCOMPARE(again.verticalityDecimalsCombo()->currentIndex(), int(chosen[VertDP]));
        QCOMPARE(again.languageCombo()->currentIndex(), int(chosen[Language]));
    }

    // Marks the dialog cannot change go through "确定" as loaded: greyed result items, the
    // width of switched-off profile lines, the hidden sub-grid box, and a list byte that no
    // item stands for (it still reads as "on").
    void confirmKeepsWhatTheUserCannotChange()
    {
        Bytes b = defaults();
        b[Result] = 0;
        b[DMin] = 0;
        b[Quality] = 1;
        b[Line] = 0;
        b[LineWidth] = 9;
        b[VGridSub] = 1;
        b[DepthDP] = 2;
        install(b);
        PrintOptionDialog d(nullptr);
        d.okButton()->click();
        Bytes expected = b;
        expected[DepthDP] = 255;
        QCOMPARE(describe(current()), describe(expected));

        b[VGridSub] = 0;
        install(b);
        PrintOptionDialog d2(nullptr);
        d2.okButton()->click();
        QCOMPARE(int(ReportOptions.bVGridSub), 0);
    }

    // "确定" without a change still writes the whole file.
    void confirmWithoutChangeWritesTheFile()
    {
        const QByteArray canonical = testenv::readAll(m_path);
        QVERIFY(testenv::writeAll(m_path, compactFile()));
        QVERIFY(testenv::readAll(m_path) != canonical);
        PrintOptionDialog d(nullptr);
        d.okButton()->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(testenv::readAll(m_path), canonical);
        QCOMPARE(describe(current()), describe(defaults()));
    }

    // "取消" and the close button after changes: no byte changed, the file not written.
    void cancelAndCloseChangeNothing_data()
    {
        QTest::addColumn<bool>("viaCloseButton");
        QTest::newRow("取消") << false;
        QTest::newRow("close button") << true;
    }
    void cancelAndCloseChangeNothing()
    {
        QFETCH(bool, viaCloseButton);
        const QByteArray compact = compactFile();
        QVERIFY(testenv::writeAll(m_path, compact));
        Bytes other;
        other.fill(1);
        other[LineWidth] = 40;
        PrintOptionDialog d(nullptr);
        d.show();
        enter(d, other);
        if (viaCloseButton)
            d.close();
        else
            d.cancelButton()->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(describe(current()), describe(defaults()));
        QCOMPARE(testenv::readAll(m_path), compact);
    }

    // The width is one byte: what the field lets through and what it stores.
    void lineWidthFieldTakesOneByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("12") << "12" << int(QValidator::Acceptable);
        QTest::newRow("0") << "0" << int(QValidator::Acceptable);
        QTest::newRow("255") << "255" << int(QValidator::Acceptable);
        QTest::newRow("256") << "256" << int(QValidator::Invalid);
        QTest::newRow("300") << "300" << int(QValidator::Invalid);
        QTest::newRow("negative") << "-1" << int(QValidator::Invalid);
        QTest::newRow("letters") << "abc" << int(QValidator::Invalid);
        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
    }
    void lineWidthFieldTakesOneByte()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        PrintOptionDialog d(nullptr);
        const QValidator *v = d.lineWidthEdit()->validator();
        QVERIFY(v);
        int pos = text.size();
        QCOMPARE(int(v->validate(text, pos)), state);
    }

    void lineWidthStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("12") << "12" << "12" << 12;
        QTest::newRow("emptied") << "" << "" << 0;
        QTest::newRow("letters refused") << "abc" << "" << 0;
        QTest::newRow("300 stops at 30") << "300" << "30" << 30;
        QTest::newRow("255") << "255" << "255" << 255;
    }
    void lineWidthStoredAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        Bytes b = defaults();
        b[Line] = 1;
        install(b);
        PrintOptionDialog d(nullptr);
        d.lineWidthEdit()->clear();
        QTest::keyClicks(d.lineWidthEdit(), typed);
        QCOMPARE(d.lineWidthEdit()->text(), shown);
        d.okButton()->click();
        QCOMPARE(int(ReportOptions.nLineWidth), stored);
        QCOMPARE(fileItems(m_path).at(LineWidth + 1).second, QString::number(stored));
    }

    // The dialog as a user sees it, in both languages; written to $FYK_SHOTS_DIR when set.
    void picture_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Chinese") << "zh_CN";
        QTest::newRow("English") << "en_US";
    }
    void picture()
    {
        QFETCH(QString, lang);
        uitest::setLanguage(lang);
        Bytes b = defaults();
        b[Result] = 0;
        install(b);
        PrintOptionDialog d(nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QPixmap picture = d.grab();
        QVERIFY(!picture.isNull());
        // Every group is inside the window.
        for (QWidget *w : {static_cast<QWidget *>(d.contentGroup()), static_cast<QWidget *>(d.resultGroup()),
                           static_cast<QWidget *>(d.gridGroup()), static_cast<QWidget *>(d.languageGroup())})
            QVERIFY(d.rect().contains(w->geometry()));
        const QString dir = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(picture.save(dir + QStringLiteral("/print-options-%1.png").arg(lang)));
        }
    }
};

QTEST_MAIN(TstPrintOptionDialog)
#include "tst_printoptiondialog.moc"
