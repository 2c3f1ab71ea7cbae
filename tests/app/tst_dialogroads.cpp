// The parameter dialogs opened from the real main window on a generated recording: the
// result-table parameters and the image filter, answered through the modal seam, in Chinese
// and in English; what each writes into the open file, the records it changes and the
// document's modified state.
#include "app/AnalysisCommands.h"
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "common/DocumentChecks.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "dialogs/ImageFilterDialog.h"
#include "dialogs/ResultTableParamDialog.h"
#include "platform/DataDirs.h"
#include "tools/synth/Synth.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

using documentchecks::currentRecords;
using documentchecks::sameRecord;

bool sameRecords(const QList<_ana_data_info> &a, const QList<_ana_data_info> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameRecord(a.at(i), b.at(i)))
            return false;
    return true;
}

int16_t int16At(const _fyk_file_header &h, int offset)
{
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const char *>(&h) + offset, sizeof v);
    return v;
}

template<typename T>
T *child(QDialog *d, const char *name)
{
    T *w = d->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", name);
    return w;
}

void click(QDialog *d, const char *name)
{
    child<QPushButton>(d, name)->click();
}

} // namespace

class TstDialogRoads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    _fyk_file_header m_savedDefault{};
    // What the modal seam saw: the dialog's class and title.
    QStringList m_shown;
    std::function<int(QDialog *)> m_answer;

    void answerWith(std::function<int(QDialog *)> answer)
    {
        m_shown.clear();
        m_answer = std::move(answer);
        Modal::setHandler([this](QDialog *d) {
            m_shown << QString::fromLatin1(d->metaObject()->className()) + ":" + d->windowTitle();
            return m_answer ? m_answer(d) : int(QDialog::Rejected);
        });
    }

    // An analysis file opened from the command line: not modified.
    std::unique_ptr<MainWindow> openWindow()
    {
        auto w = std::make_unique<MainWindow>(m_path);
        if (w->isModified() || !CurrentFileInfo::instance()->fileHeader())
            qFatal("the generated file did not open clean");
        return w;
    }

private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath("H1.fyk");
        synth::HolePlan plan = synth::smallPlan(20, 120);
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(m_path, plan, synth::FileVersion::Ana20));
        m_savedDefault = g_pDefaultFileHeader->fyk;
    }
    void cleanup()
    {
        Modal::setHandler({});
        g_pDefaultFileHeader->fyk = m_savedDefault;
        switchTranslator("zh_CN");
        QFile::remove(configFilePath()); // the language switch stores its choice
    }

    // Switching the output mode in the dialog opened by "数表参数", then "确定": the open file
    // keeps the values and is marked modified; the template takes them for later raw files.
    void resultTableParametersMarkTheDocument()
    {
        auto w = openWindow();
        answerWith([](QDialog *d) {
            QComboBox *mode = child<QComboBox>(d, "outputModeCombo");
            QLineEdit *interval = child<QLineEdit>(d, "intervalEdit");
            mode->setCurrentIndex(1);
            if (!interval->isEnabled())
                qFatal("interval edit not enabled by the output mode");
            interval->setText("0.25");
            click(d, "okButton");
            return d->result();
        });
        w->action(QStringLiteral("actionResultTableParam"))->trigger();
        QCOMPARE(m_shown, QStringList({"ResultTableParamDialog:数表参数设置"}));
        const FileHeaderPtr h = CurrentFileInfo::instance()->fileHeader();
        QCOMPARE(int(reinterpret_cast<const uint8_t *>(&h->fyk)[1094]), 1);
        QCOMPARE(h->fyk.fTableInterval, 0.25f);
        QCOMPARE(g_pDefaultFileHeader->fyk.nTableOutputMode, uint8_t(1));
        QTRY_VERIFY(w->isModified());
    }

    // Values already in the open file and in the template, or a cancel: nothing to save.
    // "确定" on values the file holds leaves it clean even when the template took them.
    void unchangedParametersLeaveTheDocumentClean_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("templateDiffers");
        QTest::newRow("ok") << "okButton" << false;
        QTest::newRow("ok, template differs") << "okButton" << true;
        QTest::newRow("cancel") << "cancelButton" << false;
    }
    void unchangedParametersLeaveTheDocumentClean()
    {
        QFETCH(QString, button);
        QFETCH(bool, templateDiffers);
        auto w = openWindow();
        const FileHeaderPtr h = CurrentFileInfo::instance()->fileHeader();
        h->fyk.fDiameterTolerance = 80; // shown and stored back as it is
        setDefaultTableParams(h->fyk);
        if (templateDiffers)
            g_pDefaultFileHeader->fyk.fDiameterTolerance = 100;
        const _fyk_file_header before = h->fyk;
        answerWith([button](QDialog *d) {
            click(d, button.toLatin1().constData());
            return d->result();
        });
        w->action(QStringLiteral("actionResultTableParam"))->trigger();
        QCOMPARE(m_shown.size(), 1);
        QTest::qWait(0);
        QVERIFY(!w->isModified());
        QVERIFY(std::memcmp(&before, &CurrentFileInfo::instance()->fileHeader()->fyk, sizeof before) == 0);
        QCOMPARE(g_pDefaultFileHeader->fyk.fDiameterTolerance, templateDiffers && button != "okButton" ? 100.0f : 80.0f);
    }

    // "图像滤波" with 150 / 300 / "向前滤波": the header keeps the three values, the records are
    // filtered exactly as the model's filter does it, with one undo step, and the file is marked.
    void imageFilterFiltersAndMarks()
    {
        auto w = openWindow();
        CurrentFileInfo *model = CurrentFileInfo::instance();
        FileHeaderPtr h = model->fileHeader();
        h->fyk.nImageFilterParam1 = 100;
        h->fyk.nImageFilterParam2 = 300;
        h->fyk.bImageFilterForward = 2; // any value but 0 is forward
        const QList<_ana_data_info> original = currentRecords();

        bool presetForward = false;
        answerWith([&presetForward](QDialog *d) {
            presetForward = child<QRadioButton>(d, "forwardRadio")->isChecked();
            if (child<QLineEdit>(d, "param1Edit")->text() != "100")
                qFatal("parameter 1 not preset from the header");
            child<QLineEdit>(d, "param1Edit")->setText("150");
            click(d, "okButton");
            return d->result();
        });
        w->action(QStringLiteral("imageFilter"))->trigger();
        QCOMPARE(m_shown, QStringList({"ImageFilterDialog:图像滤波参数"}));
        QVERIFY(presetForward);
        QCOMPARE(int16At(h->fyk, 1368), int16_t(150));
        QCOMPARE(int16At(h->fyk, 1370), int16_t(300));
        QCOMPARE(int(reinterpret_cast<const uint8_t *>(&h->fyk)[1372]), 1);
        QTRY_VERIFY(w->isModified());

        const QList<_ana_data_info> filtered = currentRecords();
        QVERIFY(!sameRecords(filtered, original));
        QVERIFY(model->canUndo());
        model->undo();
        QVERIFY(sameRecords(currentRecords(), original));
        model->imageFilter(150, 300, true);
        QVERIFY(sameRecords(currentRecords(), filtered));
    }

    // Cancel: header, records and section images as they were; nothing to save.
    void cancelledImageFilterChangesNothing()
    {
        auto w = openWindow();
        CurrentFileInfo *model = CurrentFileInfo::instance();
        const _fyk_file_header header = model->fileHeader()->fyk;
        const QList<_ana_data_info> records = currentRecords();
        const QImage image = *model->colorImage(1);
        const int history = model->historySize();
        answerWith([](QDialog *d) {
            child<QLineEdit>(d, "param1Edit")->setText("7");
            click(d, "cancelButton");
            return d->result();
        });
        w->action(QStringLiteral("imageFilter"))->trigger();
        QCOMPARE(m_shown.size(), 1);
        QTest::qWait(0);
        QVERIFY(!w->isModified());
        QVERIFY(std::memcmp(&header, &model->fileHeader()->fyk, sizeof header) == 0);
        QVERIFY(sameRecords(currentRecords(), records));
        QCOMPARE(*model->colorImage(1), image);
        QCOMPARE(model->historySize(), history);
    }

    void imageFilterWithoutAFileShowsNothing()
    {
        MainWindow w{QString()};
        CurrentFileInfo::instance()->reset();
        answerWith({});
        w.analysisCommands()->imageFilter();
        QVERIFY(m_shown.isEmpty());
    }

    // Both dialogs as the window opens them after the language switch.
    void englishTitles()
    {
        auto w = openWindow();
        w->action(QStringLiteral("actionLanguageEnglish"))->trigger();
        answerWith([](QDialog *) { return int(QDialog::Rejected); });
        w->action(QStringLiteral("actionResultTableParam"))->trigger();
        w->action(QStringLiteral("imageFilter"))->trigger();
        QCOMPARE(m_shown, QStringList({"ResultTableParamDialog:Data Table Settings Param",
                                       "ImageFilterDialog:Image Filtering Params"}));
        w->action(QStringLiteral("actionLanguageChinese"))->trigger();
    }
};

QTEST_MAIN(TstDialogRoads)
#include "tst_dialogroads.moc"
