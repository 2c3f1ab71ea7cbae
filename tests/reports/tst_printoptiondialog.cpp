// The print content options dialog against the process-wide option bytes and param_config.xml:
// the form, how stored bytes are shown, the live enabling, what "确定" stores and writes (read
// back from the file and shown again by a new dialog), what "取消" and the close button leave
// alone, the line-width field's range, and the English texts.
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
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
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

    void builtAsTheFormSays()
    {
        PrintOptionDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("打印选项"));
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(d.isEnabled());
        QCOMPARE(d.layout(), d.mainLayout());
        const int m = scaled(20);
        QCOMPARE(d.mainLayout()->contentsMargins(), QMargins(m, m, m, m));

        // Three rows: the two option groups, grids and language, the buttons.
        QCOMPARE(d.mainLayout()->count(), 3);
        auto rowWidgets = [&](int row) {
            QList<QWidget *> out;
            QLayout *l = d.mainLayout()->itemAt(row)->layout();
            for (int i = 0; l && i < l->count(); ++i)
                out << l->itemAt(i)->widget();
            return out;
        };
        QCOMPARE(rowWidgets(0), (QList<QWidget *>{d.contentGroup(), d.resultGroup()}));
        QCOMPARE(rowWidgets(1), (QList<QWidget *>{d.gridGroup(), d.languageGroup()}));
        QCOMPARE(rowWidgets(2), (QList<QWidget *>{d.okButton(), d.cancelButton()}));
        QCOMPARE(d.contentGroup()->title(), QStringLiteral("打印内容"));
        QCOMPARE(d.resultGroup()->title(), QStringLiteral("计算结果"));
        QCOMPARE(d.gridGroup()->title(), QStringLiteral("网格显示"));
        QCOMPARE(d.languageGroup()->title(), QStringLiteral("报告语言"));
        QCOMPARE(d.okButton()->text(), QStringLiteral("确定"));
        QCOMPARE(d.cancelButton()->text(), QStringLiteral("取消"));

        // The content group: seven boxes, then three one-row forms.
        QLayout *content = d.contentGroup()->layout();
        QVERIFY(qobject_cast<QVBoxLayout *>(content));
        QStringList texts;
        for (int i = 0; i < 7; ++i)
            texts << qobject_cast<QCheckBox *>(content->itemAt(i)->widget())->text();
        QCOMPARE(texts, QStringList({"打印表头", "打印表尾", "打印偏离曲线", "打印XY中心偏移曲线", "打印影像图",
                                     "打印剖面线", "打印柱状图"}));
        QCOMPARE(content->count(), 10);
        const QString labels[] = {QStringLiteral("线宽:"), QStringLiteral("孔深精确:   "), QStringLiteral("垂直度精确:")};
        QWidget *fields[] = {d.lineWidthEdit(), d.depthDecimalsCombo(), d.verticalityDecimalsCombo()};
        for (int i = 0; i < 3; ++i) {
            auto *form = qobject_cast<QFormLayout *>(content->itemAt(7 + i)->layout());
            QVERIFY(form);
            QCOMPARE(form->rowCount(), 1);
            QCOMPARE(qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text(), labels[i]);
            QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget(), fields[i]);
        }
        QCOMPARE(d.lineWidthEdit()->minimumWidth(), scaled(60));
        QCOMPARE(d.lineWidthEdit()->maximumWidth(), scaled(60));
        for (QComboBox *c : {d.depthDecimalsCombo(), d.verticalityDecimalsCombo()}) {
            QCOMPARE(c->count(), 2);
            QCOMPARE(c->itemText(0), QStringLiteral("2位小数"));
            QCOMPARE(c->itemText(1), QStringLiteral("3位小数"));
            // Fixed at 70, or wider where the longest entry needs it ("3位小数" does).
            QCOMPARE(c->minimumWidth(), c->maximumWidth());
            QVERIFY(c->maximumWidth() >= scaled(70));
            QVERIFY(c->maximumWidth() >= c->sizeHint().width());
        }

        QLayout *result = d.resultGroup()->layout();
        QVERIFY(qobject_cast<QVBoxLayout *>(result));
        texts.clear();
        for (int i = 0; i < result->count(); ++i)
            texts << qobject_cast<QCheckBox *>(result->itemAt(i)->widget())->text();
        QCOMPARE(texts, QStringList({"计算结果", "沉渣厚度", "垂直度", "平均孔径", "最小孔径", "最大孔径",
                                     "通道最大偏移", "质量评价"}));

        QLayout *grid = d.gridGroup()->layout();
        QVERIFY(qobject_cast<QHBoxLayout *>(grid));
        QCOMPARE(grid->count(), 3);
        QCOMPARE(grid->itemAt(0)->widget(), d.horizontalGridBox());
        QCOMPARE(grid->itemAt(1)->widget(), d.verticalGridBox());
        QCOMPARE(grid->itemAt(2)->widget(), d.verticalSubGridBox());
        QCOMPARE(d.horizontalGridBox()->text(), QStringLiteral("水平网格"));
        QCOMPARE(d.verticalGridBox()->text(), QStringLiteral("垂直网格"));
        QCOMPARE(d.verticalSubGridBox()->text(), QStringLiteral("垂直细分网格"));
        d.show();
        QVERIFY(d.horizontalGridBox()->isVisible());
        QVERIFY(!d.verticalSubGridBox()->isVisible());

        QCOMPARE(d.languageCombo()->count(), 2);
        QCOMPARE(d.languageCombo()->itemText(0), QStringLiteral("中文"));
        QCOMPARE(d.languageCombo()->itemText(1), QStringLiteral("English"));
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

    void englishTexts()
    {
        uitest::setLanguage(QStringLiteral("en_US"));
        PrintOptionDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Print Options"));
        QCOMPARE(d.contentGroup()->title(), QStringLiteral("Print content"));
        QCOMPARE(d.resultGroup()->title(), QStringLiteral("Calculation Result"));
        QCOMPARE(d.gridGroup()->title(), QStringLiteral("Grid Lines"));
        QCOMPARE(d.languageGroup()->title(), QStringLiteral("Report Language"));
        QStringList texts;
        for (const auto &pair : boxes(d))
            texts << pair.first->text();
        QCOMPARE(texts, QStringList({"Print Header", "Print Footer", "Print Offset Curve", "Print XY Center Offset Curve",
                                     "Print Image", "Print Profile Line", "Print Histogram", "Calculation Result",
                                     "Sediment Thickness", "Verticality", "AVG Diameter", "MIN Diameter",
                                     "MAX Diameter", "Section MaxOffset", "Quality Evaluation", "Horizontal Grids",
                                     "Vertical Grids", "Sub Vertical Grids"}));
        QLayout *content = d.contentGroup()->layout();
        QStringList labels;
        for (int i = 7; i < 10; ++i) {
            auto *form = qobject_cast<QFormLayout *>(content->itemAt(i)->layout());
            labels << qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text();
        }
        QCOMPARE(labels, QStringList({"Line Width:", "Depth DP:", "Verticality DP:"}));
        QCOMPARE(d.depthDecimalsCombo()->itemText(0), QStringLiteral("2 DP"));
        QCOMPARE(d.depthDecimalsCombo()->itemText(1), QStringLiteral("3 DP"));
        QCOMPARE(d.languageCombo()->itemText(0), QStringLiteral("Chinese"));
        QCOMPARE(d.languageCombo()->itemText(1), QStringLiteral("English"));
        QCOMPARE(d.okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(d.cancelButton()->text(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TstPrintOptionDialog)
#include "tst_printoptiondialog.moc"
