// 打印设置 and 打印内容 in the real main window on a generated hole, the options dialog answered
// through the modal seam: confirmed print setup calculates the results again (marking the
// document only when a stored value changed), refreshes the gain panel with the chosen decimals
// and hands the header to the page; a cancelled one changes nothing; 打印内容 never calculates.
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/SysConfig.h"
#include "dialogs/GainSettingWidget.h"
#include "platform/DataDirs.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "reports/PrintOptionDialog.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// The result fields "计算" writes (offset, size in the hole/trench header).
const std::pair<int, int> kResultSpans[] = {{1228, 12}, {1240, 8}, {1256, 4}, {1356, 12}, {1376, 12}, {1392, 4}};

QByteArray resultBytes(const _fyk_file_header &h)
{
    QByteArray out;
    for (const auto &span : kResultSpans)
        out.append(reinterpret_cast<const char *>(&h) + span.first, span.second);
    return out;
}

void zeroResults(_fyk_file_header &h)
{
    for (const auto &span : kResultSpans)
        std::memset(reinterpret_cast<char *>(&h) + span.first, 0, span.second);
}

QByteArray headerBytes()
{
    const FileHeaderPtr h = model()->fileHeader();
    return QByteArray(reinterpret_cast<const char *>(h.data()), sizeof(_file_header_info));
}

} // namespace

class TstPrintSetupRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    _report_options m_savedOptions{};
    QStringList m_shown;

    // Every modal dialog is answered by answer; the seam records what it saw.
    void answerWith(std::function<int(PrintOptionDialog *)> answer)
    {
        m_shown.clear();
        Modal::setHandler([this, answer](QDialog *d) {
            m_shown << QString::fromLatin1(d->metaObject()->className()) + ":" + d->windowTitle()
                    + (d->parent() ? ":parented" : "");
            auto *options = qobject_cast<PrintOptionDialog *>(d);
            return options ? answer(options) : int(QDialog::Rejected);
        });
    }

    // A calculated, saved hole: opening it leaves the document clean.
    QString calculatedFile(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(m_path, path))
            qFatal("copy failed");
        MainWindow w{path};
        w.gainSettingWidget()->clickCalculate();
        w.action(QStringLiteral("actionFileSave"))->trigger();
        if (w.isModified())
            qFatal("the calculated file was not saved");
        return path;
    }

private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        QVERIFY(loadSysConfig(sysConfigFilePath()));
        m_savedOptions = ReportOptions;
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("P1.fyk"));
        synth::HolePlan plan = synth::smallPlan(40, 300);
        plan.radius = 0.6;
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(m_path, plan, synth::FileVersion::Ana20));
    }
    void cleanup()
    {
        Modal::setHandler({});
        ReportOptions = m_savedOptions;
        saveSysConfig(SYS_CONFIG_ALL_ITEMS);
        QFile::remove(configFilePath());
    }

    // Results zeroed in the open header: 确定 brings them back and marks the document; the
    // panel shows three decimals at once and the page holds the model's header.
    void confirmedSetupCalculatesAgain()
    {
        const QString path = calculatedFile(QStringLiteral("zeroed.fyk"));
        MainWindow w{path};
        QVERIFY(!w.isModified());
        const FileHeaderPtr header = model()->fileHeader();
        const QByteArray calculated = resultBytes(header->fyk);
        QVERIFY(calculated.count('\0') < calculated.size());
        zeroResults(header->fyk); // as a file from before any calculation holds them
        w.ckPage()->setFileHeader({});
        const QString rangeEnd = w.gainSettingWidget()->rangeEndEdit()->text();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")).match(rangeEnd).hasMatch(), qPrintable(rangeEnd));

        answerWith([](PrintOptionDialog *d) {
            d->qualityBox()->setChecked(false);
            d->depthDecimalsCombo()->setCurrentIndex(1);
            d->okButton()->click();
            return d->result();
        });
        w.action(QStringLiteral("actionFilePrintSetup"))->trigger();
        QCOMPARE(m_shown, QStringList({"PrintOptionDialog:打印选项"}));
        QCOMPARE(int(ReportOptions.bQuality), 0);
        QCOMPARE(int(ReportOptions.nDepthDecimalPlaces), 1);
        QCOMPARE(resultBytes(header->fyk), calculated);
        QVERIFY(w.isModified());
        QCOMPARE(w.gainSettingWidget()->rangeEndEdit()->text(), rangeEnd + QLatin1Char('0'));
        QCOMPARE(w.ckPage()->fileHeader(), header);
    }

    // Results already current: 确定 calculates the same values, nothing is marked.
    void confirmedSetupOnCurrentResultsMarksNothing()
    {
        const QString path = calculatedFile(QStringLiteral("current.fyk"));
        MainWindow w{path};
        const QByteArray before = headerBytes();
        answerWith([](PrintOptionDialog *d) {
            d->okButton()->click();
            return d->result();
        });
        w.action(QStringLiteral("actionFilePrintSetup"))->trigger();
        QCOMPARE(m_shown.size(), 1);
        QTest::qWait(0);
        QVERIFY(!w.isModified());
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(headerBytes() == before);
    }

    // Cancelled print setup, and 打印内容 confirmed or not: no calculation, nothing marked.
    void noCalculationWithoutConfirmedSetup_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("打印设置 cancelled") << "actionFilePrintSetup" << false;
        QTest::newRow("打印内容 confirmed") << "actionPrintContent" << true;
        QTest::newRow("打印内容 cancelled") << "actionPrintContent" << false;
    }
    void noCalculationWithoutConfirmedSetup()
    {
        QFETCH(QString, action);
        QFETCH(bool, confirm);
        const QString path = calculatedFile(QStringLiteral("untouched.fyk"));
        MainWindow w{path};
        zeroResults(model()->fileHeader()->fyk);
        const QByteArray before = headerBytes();
        answerWith([confirm](PrintOptionDialog *d) {
            d->histogramBox()->setChecked(!d->histogramBox()->isChecked());
            if (confirm)
                d->okButton()->click();
            else
                d->cancelButton()->click();
            return d->result();
        });
        const _report_options options = ReportOptions;
        w.findChild<QAction *>(action)->trigger();
        QCOMPARE(m_shown, QStringList({"PrintOptionDialog:打印选项"}));
        QTest::qWait(0);
        QVERIFY(headerBytes() == before);
        QVERIFY(!w.isModified());
        QCOMPARE(ReportOptions.bPnt3D != options.bPnt3D, confirm);
    }

    // The dialog as the program shows it (its style sheet and font), grabbed while 打印设置
    // waits for it, and the open hole's report page in that font; written to $FYK_SHOTS_DIR
    // when set. Last: it changes the application's look.
    void pictureInTheProgramsLook()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        QVERIFY(applyStyleSheet(*app, 1.0));
        applyApplicationFont(*app);
        MainWindow w{m_path};
        QPixmap picture;
        answerWith([&picture](PrintOptionDialog *d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return int(QDialog::Rejected);
            picture = d->grab();
            d->cancelButton()->click();
            return d->result();
        });
        w.action(QStringLiteral("actionFilePrintSetup"))->trigger();
        QVERIFY(!picture.isNull());
        QVERIFY(!w.isModified());

        // The report page of the open hole in the program's font, cells outlined.
        ReportOptions.bOffsetMax = 1;
        FileHeaderPtr copy = makeFileHeaderInfo();
        *copy = *model()->fileHeader();
        FYKPrintPreivewWidget page(copy, 300);
        QImage sheet = page.grab().toImage();
        QCOMPARE(sheet.size(), QSize(2480, 3507));
        QPainter painter(&sheet);
        for (int c = 0; c < FYKPrintPreivewWidget::VolumeTitle; ++c) {
            QLabel *cell = page.cell(FYKPrintPreivewWidget::Cell(c));
            if (cell->isHidden())
                continue;
            painter.setPen(QPen(cell->property("dummyInVisible").toBool() ? Qt::blue : Qt::red, 3));
            painter.drawRect(QRect(cell->mapTo(&page, QPoint()), cell->size()).adjusted(1, 1, -2, -2));
        }
        painter.end();

        const QString dir = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(picture.save(dir + QStringLiteral("/print-options-program.png")));
            QVERIFY(sheet.save(dir + QStringLiteral("/report-page-program.png")));
        }
    }
};

QTEST_MAIN(TstPrintSetupRoad)
#include "tst_printsetuproad.moc"
