// The result-table parameters dialog against the open-file model: how stored bytes are shown,
// what "确定" writes (checked at the header's byte offsets) into the open header and the
// default header, when it announces the edit, and the dialog without an open file.
#include "common/UiResources.h"
#include "core/CurrentFileInfo.h"
#include "dialogs/ResultTableParamDialog.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstring>

namespace {

// One set of table parameters, used both to seed a header and to hold what is read back from it.
// The tests fill it by brace lists such as {100, 0.5f, 0, 0, 0, 1.0f}, so the field order matters:
// swapping two of the uint8_t fields would still compile and silently exchange their values.
struct Table
{
    float diameter;
    float verticality;
    uint8_t range;
    uint8_t kind;
    uint8_t mode;
    float interval;
};

// Writes by field name, while tableAtOffsets() reads by byte position. A field that moved inside
// the header struct would therefore show up as a wrong value instead of cancelling out.
void putTable(_fyk_file_header &h, const Table &t)
{
    h.fDiameterTolerance = t.diameter;
    h.fVerticalityTolerance = t.verticality;
    h.nTableDepthRange = t.range;
    h.nTableDataKind = t.kind;
    h.nTableOutputMode = t.mode;
    h.fTableInterval = t.interval;
}

// The six values read at the byte offsets of the hole/trench header.
Table tableAtOffsets(const _fyk_file_header &h)
{
    const char *b = reinterpret_cast<const char *>(&h);
    Table t{};
    // memcpy reads the float bytes without an aligned or aliased float access.
    std::memcpy(&t.diameter, b + 1084, 4);
    std::memcpy(&t.verticality, b + 1088, 4);
    // Plain char may be signed; the cast turns a stored -1 back into 255. The three single bytes
    // end at 1094 and the next float starts at 1096, so byte 1095 is not looked at.
    t.range = uint8_t(b[1092]);
    t.kind = uint8_t(b[1093]);
    t.mode = uint8_t(b[1094]);
    std::memcpy(&t.interval, b + 1096, 4);
    return t;
}

// Gives the tests one comparable string, such as "100 0.5 0 0 0 1.23". The default number format
// keeps six significant digits, which hides float noise (1.23f prints as 1.23) but still tells
// 1.004 from 1. The uint8_t fields promote to int and so print as numbers, not characters.
QString describe(const Table &t)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(double(t.diameter)).arg(double(t.verticality)).arg(t.range).arg(t.kind).arg(t.mode)
        .arg(double(t.interval));
}

} // namespace

// Drives the real dialog through its widgets, which are found by object name. The dialog works on
// two process-wide objects, the header open in CurrentFileInfo and g_pDefaultFileHeader, so a test
// prepares these before it constructs the dialog and inspects them after confirm(). cleanup()
// undoes the changes, which keeps the tests independent of their order.
class TstResultTableParamDialog : public QObject
{
    Q_OBJECT

    _fyk_file_header m_savedDefault{};

    // Makes a new header holding t the open one, after reset() has dropped whatever was open
    // before. It returns the pointer that CurrentFileInfo hands out, so callers inspect the header
    // the model holds.
    static FileHeaderPtr openHeader(const Table &t)
    {
        FileHeaderPtr h = makeFileHeaderInfo();
        putTable(h->fyk, t);
        CurrentFileInfo::instance()->reset();
        CurrentFileInfo::instance()->setFileHeader(h, false);
        return CurrentFileInfo::instance()->fileHeader();
    }
    template<typename T>
    static T *child(ResultTableParamDialog &d, const char *name)
    {
        // findChild needs both the object name and the type T to match. Renaming a widget in the
        // dialog ends the run here with its name, instead of a null dereference in some test.
        T *w = d.findChild<T *>(name);
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    static QLineEdit *edit(ResultTableParamDialog &d, const char *name) { return child<QLineEdit>(d, name); }
    static QComboBox *combo(ResultTableParamDialog &d, const char *name) { return child<QComboBox>(d, name); }
    static void confirm(ResultTableParamDialog &d) { child<QPushButton>(d, "okButton")->click(); }

private slots:
    // Runs once before the first test, so the copy is taken before a confirm() can overwrite the
    // default header.
    void initTestCase()
    {
        initUiResources();
        m_savedDefault = g_pDefaultFileHeader->fyk;
    }
    // QtTest calls this after each test function and each data row, also when a failed check has
    // returned early. That is why the restoring is done here and not at the end of the tests that
    // change something.
    void cleanup()
    {
        g_pDefaultFileHeader->fyk = m_savedDefault;
        CurrentFileInfo::instance()->reset();
        uitest::setLanguage("zh_CN");
    }

    void formAsDesigned()
    {
        ResultTableParamDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("数表参数设置"));
        // Qt adds the title bar and its menu to a close button; nothing else is asked for.
        const Qt::WindowFlags flags = d.windowFlags();
        // The mask leaves only the window type bits, so the hint flags checked below do not
        // disturb the comparison.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        auto *form = d.findChild<QFormLayout *>();
        QVERIFY(form);
        // Each form row is flattened to caption, object name of the input and unit, for example
        // "间隔深度:intervalEdit[m]". The combo rows have no unit but still carry an empty label of
        // the same width of 30.
        QStringList rows;
        for (int r = 0; r < form->rowCount(); ++r) {
            auto *label = qobject_cast<QLabel *>(form->itemAt(r, QFormLayout::LabelRole)->widget());
            QLayout *field = form->itemAt(r, QFormLayout::FieldRole)->layout();
            auto *unit = qobject_cast<QLabel *>(field->itemAt(1)->widget());
            QCOMPARE(unit->width(), 30);
            QCOMPARE(unit->minimumWidth(), 30);
            rows << label->text() + field->itemAt(0)->widget()->objectName() + "[" + unit->text() + "]";
        }
        QCOMPARE(rows, QStringList({"孔径允许负偏差:diameterToleranceEdit[mm]", "垂直度允许偏差:verticalityToleranceEdit[%]",
                                    "数据深度范围:depthRangeCombo[]", "选取数据类型:dataKindCombo[]",
                                    "选取输出方式:outputModeCombo[]", "间隔深度:intervalEdit[m]"}));
        // Joins the item texts in index order. That order is part of the stored format, because
        // confirming writes the combo index as the byte: swapping two items would change the
        // meaning of existing files.
        auto items = [&](const char *name) {
            QStringList l;
            for (int i = 0; i < combo(d, name)->count(); ++i)
                l << combo(d, name)->itemText(i);
            return l.join('/');
        };
        QCOMPARE(items("depthRangeCombo"), QStringLiteral("全孔深度/计算深度"));
        QCOMPARE(items("dataKindCombo"), QStringLiteral("全部数据/异常数据"));
        QCOMPARE(items("outputModeCombo"), QStringLiteral("逐点/间隔点"));
        // Without a validator the tolerance edits take any text, so the conversion on confirm must
        // cope with it; confirmStoresTypedValues() tries "-50" and "abc".
        QVERIFY(!edit(d, "diameterToleranceEdit")->validator());
        QVERIFY(!edit(d, "verticalityToleranceEdit")->validator());
        QVERIFY(qobject_cast<const QDoubleValidator *>(edit(d, "intervalEdit")->validator()));
        QCOMPARE(child<QPushButton>(d, "okButton")->text(), QStringLiteral("确定"));
        QCOMPARE(child<QPushButton>(d, "cancelButton")->text(), QStringLiteral("取消"));
    }

    void withoutAFileNothingIsUsableOrWritten()
    {
        // The model must be empty before the dialog is constructed. The dialog is then disabled as
        // a whole, and its buttons with it.
        CurrentFileInfo::instance()->reset();
        ResultTableParamDialog d(nullptr);
        QVERIFY(!d.isEnabled());
        QCOMPARE(edit(d, "diameterToleranceEdit")->text(), QStringLiteral("100"));
        QCOMPARE(edit(d, "verticalityToleranceEdit")->text(), QStringLiteral("0.5"));
        QCOMPARE(edit(d, "intervalEdit")->text(), QStringLiteral("1.00"));
        QVERIFY(!edit(d, "intervalEdit")->isEnabled());
        QSignalSpy spy(&d, &ResultTableParamDialog::sigHeaderInfoChanged);
        // The whole header is kept, not just the table values, so a stray write anywhere in it is
        // noticed.
        const _fyk_file_header before = g_pDefaultFileHeader->fyk;
        confirm(d); // a disabled button does nothing; the handler alone must not write either
        // click() returns early on a disabled button. Invoking the clicked signal directly gets
        // past that and reaches the connected handler.
        QMetaObject::invokeMethod(child<QPushButton>(d, "okButton"), "clicked", Q_ARG(bool, false));
        QCOMPARE(spy.count(), 0);
        QVERIFY(std::memcmp(&before, &g_pDefaultFileHeader->fyk, sizeof before) == 0);
    }

    void storedValuesAreShown_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rangeIndex");
        QTest::addColumn<int>("kindIndex");
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<bool>("intervalEnabled");
        QTest::newRow("zeros") << 0 << 0 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("ones") << 1 << 1 << 1 << 1 << 1 << 1 << true;
        // Range and kind show any of these nonzero bytes as the second item: 2 and 255 both give
        // index 1. The mode is not mapped that way: 2 has no item, so the index is -1 and the
        // interval stays disabled.
        QTest::newRow("other bytes") << 2 << 255 << 2 << 1 << 1 << -1 << false;
        QTest::newRow("mode 255") << 255 << 0 << 255 << 1 << 0 << -1 << false;
    }
    void storedValuesAreShown()
    {
        QFETCH(int, range);
        QFETCH(int, kind);
        QFETCH(int, mode);
        // The floats are chosen so that rounding is visible: 99.6 is shown as "100", 0.46 as "0.5"
        // and 1.234 as "1.23".
        openHeader({99.6f, 0.46f, uint8_t(range), uint8_t(kind), uint8_t(mode), 1.234f});
        ResultTableParamDialog d(nullptr);
        QVERIFY(d.isEnabled());
        QCOMPARE(edit(d, "diameterToleranceEdit")->text(), QStringLiteral("100"));
        QCOMPARE(edit(d, "verticalityToleranceEdit")->text(), QStringLiteral("0.5"));
        QCOMPARE(edit(d, "intervalEdit")->text(), QStringLiteral("1.23"));
        QFETCH(int, rangeIndex);
        QCOMPARE(combo(d, "depthRangeCombo")->currentIndex(), rangeIndex);
        QFETCH(int, kindIndex);
        QCOMPARE(combo(d, "dataKindCombo")->currentIndex(), kindIndex);
        QFETCH(int, modeIndex);
        QCOMPARE(combo(d, "outputModeCombo")->currentIndex(), modeIndex);
        QFETCH(bool, intervalEnabled);
        QCOMPARE(edit(d, "intervalEdit")->isEnabled(), intervalEnabled);
    }

    // "确定" without edits stores what was shown: whole mm, 0.1 %, 0.01 m, the combo indexes.
    void confirmStoresWhatWasShown_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("stored");
        // The expected text is in the order of describe(): diameter, verticality, range, kind,
        // mode, interval.
        QTest::newRow("zeros") << 0 << 0 << 0 << "100 0.5 0 0 0 1.23";
        // The range 2 and the kind 7 are both shown as index 1, and that index replaces the
        // original byte.
        QTest::newRow("other bytes") << 2 << 7 << 1 << "100 0.5 1 1 1 1.23";
        // Mode 2 selects no item, and the index -1 stored in one byte becomes 255. Reading 255
        // back again selects no item, as the "mode 255" row above shows.
        QTest::newRow("mode without item") << 0 << 0 << 2 << "100 0.5 0 0 255 1.23";
    }
    void confirmStoresWhatWasShown()
    {
        QFETCH(int, range);
        QFETCH(int, kind);
        QFETCH(int, mode);
        FileHeaderPtr h = openHeader({99.6f, 0.46f, uint8_t(range), uint8_t(kind), uint8_t(mode), 1.234f});
        ResultTableParamDialog d(nullptr);
        confirm(d);
        QFETCH(QString, stored);
        QCOMPARE(describe(tableAtOffsets(h->fyk)), stored);
        QCOMPARE(describe(tableAtOffsets(g_pDefaultFileHeader->fyk)), stored);
    }

    // The output mode is left at 0, which keeps the interval edit disabled throughout. Both
    // headers must still receive the typed 2.5 along with the other values.
    void confirmStoresTypedValues()
    {
        FileHeaderPtr h = openHeader({100, 0.5f, 0, 0, 0, 1.0f});
        ResultTableParamDialog d(nullptr);
        edit(d, "diameterToleranceEdit")->setText("-50");
        edit(d, "verticalityToleranceEdit")->setText("abc"); // no number: 0
        combo(d, "depthRangeCombo")->setCurrentIndex(1);
        combo(d, "dataKindCombo")->setCurrentIndex(1);
        // The interval is read even while its edit is disabled.
        edit(d, "intervalEdit")->setText("2.5");
        QVERIFY(!edit(d, "intervalEdit")->isEnabled());
        confirm(d);
        QCOMPARE(describe(tableAtOffsets(h->fyk)), QStringLiteral("-50 0 1 1 0 2.5"));
        QCOMPARE(describe(tableAtOffsets(g_pDefaultFileHeader->fyk)), QStringLiteral("-50 0 1 1 0 2.5"));
    }

    void outputModeSwitchesTheIntervalAtOnce()
    {
        openHeader({100, 0.5f, 0, 0, 0, 1.0f});
        ResultTableParamDialog d(nullptr);
        QComboBox *mode = combo(d, "outputModeCombo");
        QLineEdit *interval = edit(d, "intervalEdit");
        mode->setCurrentIndex(1);
        QVERIFY(interval->isEnabled());
        mode->setCurrentIndex(0);
        QVERIFY(!interval->isEnabled());
        mode->setCurrentIndex(1);
        // The slot is called directly, so the combo itself stays at index 1 and only the reaction
        // to the argument is tested.
        d.on_export_mode_changed(-1); // no selection changes nothing
        QVERIFY(interval->isEnabled());
        // Index 0 disables the edit first; the check after the next call then shows that an index
        // beyond the last item does not enable it.
        d.on_export_mode_changed(0);
        d.on_export_mode_changed(5);
        QVERIFY(!interval->isEnabled());
    }

    // The open file and the template are told apart: an edit of the open file is announced
    // (and marks the document) even when its new values equal the template's.
    void announcesWhenTheFileOrTheTemplateChanged_data()
    {
        QTest::addColumn<QString>("header");   // stored in the open file
        QTest::addColumn<QString>("templ");    // stored in the default header
        QTest::addColumn<QString>("typed");    // diameter tolerance typed, "" keeps the shown text
        QTest::addColumn<int>("announced");
        QTest::newRow("all equal") << "same" << "same" << "" << 0;
        // The open file holds 1.004, shown as "1.00". Confirming stores 1.0, so the file changes
        // although nothing was typed.
        QTest::newRow("file differed, template equal") << "other" << "same" << "" << 1;
        // Nothing shown or saved changed: announcing it would mark an unchanged file.
        QTest::newRow("file equal, template differed") << "same" << "other" << "" << 0;
        QTest::newRow("typed new value") << "same" << "same" << "120" << 1;
    }
    // Only a change to the open file is expected to be announced and to mark the document. The
    // template is brought into line in either case, which the last comparison checks.
    void announcesWhenTheFileOrTheTemplateChanged()
    {
        const Table same{100, 0.5f, 0, 0, 0, 1.0f};
        const Table other{100, 0.5f, 0, 0, 0, 1.004f}; // shown as "1.00", stored back as 1.0
        QFETCH(QString, header);
        QFETCH(QString, templ);
        QFETCH(QString, typed);
        putTable(g_pDefaultFileHeader->fyk, templ == "same" ? same : other);
        FileHeaderPtr h = openHeader(header == "same" ? same : other);
        ResultTableParamDialog d(nullptr);
        if (!typed.isEmpty())
            edit(d, "diameterToleranceEdit")->setText(typed);
        // The spy is attached after the typing, so it counts only what confirm() emits.
        QSignalSpy spy(&d, &ResultTableParamDialog::sigHeaderInfoChanged);
        confirm(d);
        QFETCH(int, announced);
        QCOMPARE(spy.count(), announced);
        QCOMPARE(CurrentFileInfo::instance()->isModified(), announced == 1);
        QCOMPARE(describe(tableAtOffsets(h->fyk)), describe(tableAtOffsets(g_pDefaultFileHeader->fyk)));
    }

    // Both buttons end the dialog through close(): exec() returns Rejected either way, and
    // only "确定" writes.
    void bothButtonsCloseTheDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("written");
        QTest::newRow("ok") << "okButton" << true;
        QTest::newRow("cancel") << "cancelButton" << false;
    }
    void bothButtonsCloseTheDialog()
    {
        QFETCH(QString, button);
        FileHeaderPtr h = openHeader({100, 0.5f, 0, 0, 0, 1.0f});
        ResultTableParamDialog d(nullptr);
        // The typed 80 differs from the stored 100, which makes a write distinguishable from no
        // write.
        edit(d, "diameterToleranceEdit")->setText("80");
        // exec() blocks in its own event loop, so the click has to be queued beforehand; the zero
        // timer fires once that loop runs. A button that did not close the dialog would leave the
        // test waiting in exec().
        QTimer::singleShot(0, &d, [&d, button] { QTest::mouseClick(d.findChild<QPushButton *>(button), Qt::LeftButton); });
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QFETCH(bool, written);
        QCOMPARE(h->fyk.fDiameterTolerance, written ? 80.0f : 100.0f);
    }

    void englishTexts()
    {
        // The language is switched before the dialog is constructed, so its texts are already
        // created in English; cleanup() switches back.
        uitest::setLanguage("en_US");
        ResultTableParamDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Data Table Settings Param"));
        QStringList labels;
        // Skips the unit labels, including the empty ones beside the combos, so only the row
        // captions remain. The joined string also checks their order.
        for (QLabel *l : d.findChildren<QLabel *>())
            if (!l->text().isEmpty() && l->text() != "mm" && l->text() != "%" && l->text() != "m")
                labels << l->text();
        QCOMPARE(labels.join('|'), QStringLiteral("Allowed Diameter Deviation:|Allowed Verticality Deviation:|"
                                                  "Depth Range Of Data:|Select Data Type:|Select Output Mode:|"
                                                  "Depth Interval:"));
        QCOMPARE(combo(d, "depthRangeCombo")->itemText(1), QStringLiteral("Calculation Depth"));
        QCOMPARE(combo(d, "dataKindCombo")->itemText(1), QStringLiteral("Abnormal Data"));
        QCOMPARE(combo(d, "outputModeCombo")->itemText(0), QStringLiteral("Point by Point"));
        QCOMPARE(child<QPushButton>(d, "okButton")->text(), QStringLiteral("OK"));
    }
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstResultTableParamDialog)
#include "tst_resulttableparamdialog.moc"
