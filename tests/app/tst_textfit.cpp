// Every text a user reads fits: in the real window at the screens users have (1366 x 768 and
// 1920 x 1080 at screen factor 1, and a large screen at factor 1.5), in Chinese and in English,
// for each kind of recording, every view of the hole page (wave list with the focused waves,
// section images, diameter graph, result table), the sediment page, the gain panel, the project
// information and print content dialogs and the printed page: no two texts overlap, none is cut
// by its widget or its rectangle, none is shortened.
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "common/views/ScaleCheck.h"
#include "common/views/TextFit.h"
#include "core/ConfigIni.h"
#include "core/FykGlobals.h"
#include "dialogs/ProjectInfoDialog.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "reports/PrintOptionDialog.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

enum class Kind { Hole, Trench, SquarePile, Mixed, Sediment };

// The recordings as users bring them: a 10 m hole of 4,096 samples (its distance range gives
// distance and diameter axes much wider than the hole), a trench, a square pile, a hole dry at the
// top, and a sediment recording.
QString writeRecording(const QTemporaryDir &dir, Kind kind)
{
    if (kind == Kind::Sediment) {
        synth::TczPlan plan;
        plan.profile = synth::TczProfile::Sediment;
        const QString path = dir.filePath(QStringLiteral("sediment.tcz"));
        return synth::writeTcz(path, plan) ? path : QString();
    }
    synth::HolePlan plan = kind == Kind::Mixed ? synth::mixedHolePlan() : synth::HolePlan();
    plan.storeTrueFirstWave = true;
    plan.points = 200;
    if (kind == Kind::Hole)
        plan.samples = 4096;
    if (kind == Kind::Trench)
        plan.shape = synth::Shape::Trench;
    if (kind == Kind::SquarePile)
        plan.shape = synth::Shape::SquarePile;
    const QString path = dir.filePath(QStringLiteral("recording.fyk"));
    return synth::writeFyk(path, plan, synth::FileVersion::Ana20) ? path : QString();
}

// The program's start for one screen factor and language: style sheet, font and catalogue.
class ScopedStart
{
public:
    ScopedStart(double factor, const QString &lang) : m_factors(factor)
    {
        applyStyleSheet(*qApp, factor);
        applyApplicationFont(*qApp);
        switchTranslator(lang);
    }
    ~ScopedStart()
    {
        switchTranslator(QLatin1String(ConfigKey::LANG_ZH));
        qApp->setStyleSheet(QString());
    }

private:
    scalecheck::ScopedScaleFactors m_factors;
};

// Checks what root shows now, named where; with FYK_TEXTFIT_SHOTS set (scripts/demo-views.sh)
// its picture is saved there too, named after the case and where.
QStringList checked(QWidget &root, const QString &where)
{
    const QString shots = qEnvironmentVariable("FYK_TEXTFIT_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots)) {
        QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(QTest::currentDataTag()), where);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-"));
        root.grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }
    return textfit::check(root, where);
}

// The printed page (print, report image and Word picture) of the open file at 300 dpi, as the
// export paints it: its texts checked on the page's recording.
QStringList printedPageFaults(const FileHeaderPtr &header)
{
    const int dpi = 300;
    scalecheck::ScopedScaleFactors print(screenScaleFactor(), dpi / 96.0);
    FYKPrintPreivewWidget page(header, dpi);
    page.grab();
    paintrec::RecordingPaintDevice device(FYKPrintPreivewWidget::a4Pixels(dpi), 96);
    {
        QPainter painter(&device);
        FYKPrintPreivewWidget::renderReportPage(header, &painter, &page);
    }
    const QString shots = qEnvironmentVariable("FYK_TEXTFIT_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots)) {
        QImage image(FYKPrintPreivewWidget::a4Pixels(dpi), QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter painter(&image);
        FYKPrintPreivewWidget::renderReportPage(header, &painter, &page);
        painter.end();
        QString name = QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" printed page");
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-"));
        image.save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }
    return textfit::faults(device.recording(), QStringLiteral("printed page"));
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TstTextFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(WindowTestEnv::setUp()); }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }

    void everyTextFits_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("lang");
        const struct {
            const char *name;
            Kind kind;
        } kinds[] = {{"hole", Kind::Hole},
                     {"trench", Kind::Trench},
                     {"square pile", Kind::SquarePile},
                     {"mixed", Kind::Mixed},
                     {"sediment", Kind::Sediment}};
        const struct {
            QSize screen;
            double factor;
        } screens[] = {{QSize(1366, 768), 1.0}, {QSize(1920, 1080), 1.0}, {QSize(2049, 1152), 1.5}};
        for (const auto &k : kinds)
            for (const auto &s : screens)
                for (const char *lang : {ConfigKey::LANG_ZH, ConfigKey::LANG_EN})
                    QTest::addRow("%s %dx%d f%.1f %s", k.name, s.screen.width(), s.screen.height(), s.factor, lang)
                        << k.kind << s.screen << s.factor << QString::fromLatin1(lang);
    }

    void everyTextFits()
    {
        QFETCH(Kind, kind);
        QFETCH(QSize, screen);
        QFETCH(double, factor);
        QFETCH(QString, lang);
        QTemporaryDir dir;
        const QString path = writeRecording(dir, kind);
        QVERIFY(!path.isEmpty());

        ScopedStart start(factor, lang);
        MainWindow w{path};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setWindowState(Qt::WindowNoState);
        w.resize(screen);
        QCoreApplication::processEvents();

        QStringList faults;
        if (kind == Kind::Sediment) {
            faults << checked(w, QStringLiteral("sediment page"));
        } else {
            // The window keeps its panels' switches in the configuration: every case starts
            // with the focused waves on and the table off, whatever the case before left.
            if (!w.action(QStringLiteral("activeViewFocusWave"))->isChecked())
                w.action(QStringLiteral("activeViewFocusWave"))->trigger();
            if (w.action(QStringLiteral("activeViewDataListGraph"))->isChecked())
                w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
            const struct {
                QAction *action;
                const char *name;
            } views[] = {{w.action(QStringLiteral("activeViewWaveListGraph")), "wave list"},
                         {w.action(QStringLiteral("activeViewGrayGraph")), "section images"},
                         {w.action(QStringLiteral("activeViewHDVGraph")), "diameter graph"}};
            for (const auto &v : views) {
                v.action->trigger();
                QCoreApplication::processEvents();
                faults << checked(w, QLatin1String(v.name));
            }
            if (!w.action(QStringLiteral("activeViewDataListGraph"))->isChecked())
                w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
            QCoreApplication::processEvents();
            faults << checked(w, QStringLiteral("result table"));
        }

        auto *info = w.findChild<ProjectInfoDialog *>();
        QVERIFY(info);
        w.action(QStringLiteral("actionInfoProject"))->trigger(); // loads the open file's header and shows the form
        QVERIFY(info->isVisible());
        QCoreApplication::processEvents();
        faults << checked(*info, QStringLiteral("project information"));
        info->hide();

        PrintOptionDialog options(&w);
        options.show();
        QCoreApplication::processEvents();
        faults << checked(options, QStringLiteral("print content"));

        faults << printedPageFaults(w.fileHeader());

        for (const QString &f : faults)
            fprintf(stderr, "%s | %s\n", QTest::currentDataTag(), qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit, the first: %2").arg(faults.size()).arg(faults.value(0))));
    }
};

QTEST_MAIN(TstTextFit)
#include "tst_textfit.moc"
