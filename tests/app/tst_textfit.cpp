// Every text a user reads fits: in the real window at the screens users have (1366 x 768 and
// 1920 x 1080 at screen factor 1, and a large screen at factor 1.5), in Chinese and in English,
// for each kind of recording, every view of the hole page (wave list with the focused waves,
// section images, diameter graph, result table), the sediment page, the gain panel, the project
// information and print content dialogs and the printed page: no two texts overlap, none is cut
// by its widget or its rectangle, none is shortened, no line or tick of the same painter runs
// through one; the diameter graph's depth figures keep clear of their ticks, also on long holes.
// The signal panel of both its commands, beside the panels and with the table, whole and inside
// the window. The printed page also for each row of the print options and a 200 m hole, as the
// image export and printers of other resolutions paint it: every text inside the sheet and its
// cell, the same page whatever the resolution.
#include "app/AppStart.h"
#include "app/DocumentController.h"
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "common/views/ScaleCheck.h"
#include "common/views/TextFit.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "common/views/ViewFixture.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/ProjectInfoDialog.h"
#include "dialogs/SignalProcessWidget.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "reports/PrintOptionDialog.h"
#include "tools/synth/Synth.h"
#include "views/CkDataTableWidget.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkHDVWidget.h"
#include "views/CkWaveRulertWidget.h"
#include "views/CkWaveWidget.h"
#include "views/DataTableWidget.h"
#include "views/SectionLayout.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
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

// The diameter graph's depth figures, measured on their fonts' boxes: each at least 2 px clear of
// every tick (a figure touching its ticks reads as one with them).
QStringList depthFigureFaults(MainWindow &w, const QString &where)
{
    CkHDVWidget *graph = w.ckPage()->waveWidget()->diameterView();
    QWidget *column = graph->depthWidget();
    // The first figure stands on the column's top edge, the last reaches below its bottom.
    const QRectF area = QRectF(QRect(column->mapTo(graph, QPoint(0, 0)), column->size())).adjusted(0, -20, 0, 20);
    return textfit::clearanceFaults(paintrec::record(*graph), where, area, 2.0);
}

// The signal panel as command opens it over the section images: its texts whole, itself inside
// the window. The command closes it again.
QStringList signalPanelFaults(MainWindow &w, const QString &command, const QString &where)
{
    w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
    w.action(command)->trigger();
    QCoreApplication::processEvents();
    SignalProcessWidget *panel = w.signalProcessWidget();
    if (panel->isHidden())
        return {where + QStringLiteral(": the panel does not open")};
    QStringList faults = checked(*panel, where);
    const QRect window(w.mapToGlobal(QPoint(0, 0)), w.size());
    if (!window.contains(panel->frameGeometry()))
        faults << QStringLiteral("%1: the panel (%2, %3, %4 x %5) leaves the window (%6 x %7)")
                      .arg(where)
                      .arg(panel->x())
                      .arg(panel->y())
                      .arg(panel->width())
                      .arg(panel->height())
                      .arg(w.width())
                      .arg(w.height());
    w.action(command)->trigger();
    return faults;
}

// ---- a small screen

// The narrowest image column a section is read at, the space between two axis labels a reader
// still takes for two, and the small screen users have.
constexpr int kReadableColumn = 120;
constexpr double kLabelGap = 4.0;
const QSize kSmallScreen(1366, 768);

QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The section view as it reads: each shown section's two image columns at least kReadableColumn
// wide, and the labels of the distance rulers above and below, and of the focused waves, apart.
QStringList sectionFaults(MainWindow &w, const QString &where)
{
    QStringList faults;
    CkWaveWidget *waves = w.ckPage()->waveWidget();
    CkGrayDataWidget *view = waves->sectionView();
    for (int i = 0; i < 2; ++i) {
        CkGrayDataHelperWidget *section = view->section(i);
        if (!section->isVisible())
            continue;
        const SectionLayout layout(QRect(QPoint(0, 0), section->size()), i, false, false, 1);
        for (SectionLayout::Column c : {SectionLayout::LeftColumn, SectionLayout::RightColumn})
            if (layout.columnWidth(c) < kReadableColumn)
                faults << QStringLiteral("%1: section %2's image column %3 is %4 px wide")
                              .arg(where)
                              .arg(i)
                              .arg(int(c))
                              .arg(layout.columnWidth(c));
    }
    faults << textfit::crowdFaults(paintrec::record(*view->upperRuler()), where + QStringLiteral(" upper ruler"), kLabelGap)
           << textfit::crowdFaults(paintrec::record(*view->lowerRuler()), where + QStringLiteral(" lower ruler"), kLabelGap);
    if (waves->focusedWaves()->isVisible())
        faults << textfit::crowdFaults(paintrec::record(*waves->focusedWaves()), where + QStringLiteral(" focused waves"),
                                       kLabelGap);
    return faults;
}

// The diameter graph's curve titles whole and at the size of its other titles.
QStringList titleFaults(MainWindow &w, const QString &where)
{
    QStringList faults;
    CkHDVWidget *graph = w.ckPage()->waveWidget()->diameterView();
    const int size = QFontInfo(graph->depthTitle()->font()).pixelSize();
    const struct {
        QLabel *label;
        QString text;
    } titles[] = {{graph->diameterTitle(), CkHDVWidget::tr("孔径(mm)")},
                  {graph->verticalityTitle(), CkHDVWidget::tr("垂直度(%)")}};
    for (const auto &t : titles) {
        if (t.label->text() != t.text)
            faults << QStringLiteral("%1: the title reads \"%2\" for \"%3\"").arg(where, t.label->text(), t.text);
        if (QFontInfo(t.label->font()).pixelSize() < size)
            faults << QStringLiteral("%1: the title \"%2\" is %3 px high beside %4 px").arg(where, t.text).arg(QFontInfo(t.label->font()).pixelSize()).arg(size);
    }
    return faults;
}

// A shown table beside the wave views: it reaches the page's right edge (it takes what the views
// leave) and scrolls sideways where its columns are wider than it.
QStringList tableFaults(MainWindow &w, const QString &where)
{
    QStringList faults;
    ShowCkWaveWidget *views = w.ckPage()->waveViews();
    CkDataTableWidget *table = views->dataTable();
    if (table->isHidden())
        return faults;
    const int gap = globalRect(views).right() - globalRect(table).right();
    if (gap != 0)
        faults << QStringLiteral("%1: the table ends %2 px short of the page's edge").arg(where).arg(gap);
    DataTableWidget *cells = table->table();
    if (cells->horizontalHeader()->length() > cells->viewport()->width() && !cells->horizontalScrollBar()->isVisible())
        faults << QStringLiteral("%1: the table's columns are cut without a scroll bar").arg(where);
    return faults;
}

// What the signal panel must leave in sight: the gain panel's fields and 计算, and a shown table.
QVector<QPair<QString, QRect>> keptInSight(MainWindow &w)
{
    QVector<QPair<QString, QRect>> kept;
    GainSettingWidget *gain = w.gainSettingWidget();
    for (QWidget *field : gain->findChildren<QWidget *>()) {
        const bool isField = qobject_cast<QAbstractButton *>(field) || qobject_cast<QLineEdit *>(field)
                             || qobject_cast<QComboBox *>(field) || qobject_cast<QProgressBar *>(field)
                             || qobject_cast<QTextEdit *>(field);
        if (isField && field->isVisible())
            kept << qMakePair(field->objectName().isEmpty() ? QString::fromLatin1(field->metaObject()->className())
                                                            : field->objectName(),
                              globalRect(field));
    }
    QWidget *table = w.ckPage()->waveViews()->tableView();
    if (table->isVisible())
        kept << qMakePair(QStringLiteral("the result table"), globalRect(table));
    return kept;
}

// The open signal panel: its texts whole, and nothing it must leave in sight under it. With
// FYK_TEXTFIT_SHOTS set, the window with the panel over it is saved there.
QStringList panelCoverFaults(MainWindow &w, const QString &where)
{
    SignalProcessWidget *panel = w.signalProcessWidget();
    if (panel->isHidden())
        return {where + QStringLiteral(": the panel does not open")};
    const QString shots = qEnvironmentVariable("FYK_TEXTFIT_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots)) {
        QPixmap picture = w.grab();
        QPainter painter(&picture);
        painter.drawPixmap(panel->mapToGlobal(QPoint(0, 0)) - w.mapToGlobal(QPoint(0, 0)), panel->grab());
        painter.end();
        QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(QTest::currentDataTag()), where);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-"));
        picture.save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }
    QStringList faults = textfit::check(*panel, where);
    const QRect frame = panel->frameGeometry();
    for (const auto &k : keptInSight(w))
        if (frame.intersects(k.second))
            faults << QStringLiteral("%1: the panel (%2, %3, %4 x %5) covers %6")
                          .arg(where)
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(k.first);
    return faults;
}

// The panel's texts in one language: its title and every action button's.
QStringList panelTextFaults(SignalProcessWidget *panel, const QString &title, const QString &action, const QString &where)
{
    QStringList faults;
    if (panel->windowTitle() != title)
        faults << QStringLiteral("%1: the panel's title reads \"%2\" for \"%3\"").arg(where, panel->windowTitle(), title);
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        if (b->objectName().startsWith(QLatin1String("action_")) && b->text() != action)
            faults << QStringLiteral("%1: %2 reads \"%3\" for \"%4\"").arg(where, b->objectName(), b->text(), action);
    return faults;
}

void settle()
{
    // The gain dock follows its scroll bar once the layouts in progress are done.
    for (int i = 0; i < 3; ++i)
        QTest::qWait(1);
}

// The printed page (print, report image and Word picture) of the open file on a sheet of
// resolution dpi, as every output paints it: its texts checked on the recording, each inside the
// sheet and a cell's text inside its cell. The recording's texts go to *texts when given.
QStringList printedPageFaults(const FileHeaderPtr &header, int dpi = FYKPrintPreivewWidget::kLayoutResolution,
                              QVector<paintrec::Item> *texts = nullptr)
{
    const int layout = FYKPrintPreivewWidget::kLayoutResolution;
    scalecheck::ScopedScaleFactors print(screenScaleFactor(), layout / 96.0);
    FYKPrintPreivewWidget page(header, layout);
    paintrec::RecordingPaintDevice device(FYKPrintPreivewWidget::a4Pixels(dpi), dpi);
    {
        QPainter painter(&device);
        FYKPrintPreivewWidget::paintSheet(header, &painter, &page, dpi);
    }
    const QString shots = qEnvironmentVariable("FYK_TEXTFIT_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots)) {
        QImage image(FYKPrintPreivewWidget::a4Pixels(dpi), QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter painter(&image);
        FYKPrintPreivewWidget::paintSheet(header, &painter, &page, dpi);
        painter.end();
        QString name = QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" printed page %1 dpi").arg(dpi);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-"));
        image.save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }
    textfit::Options options;
    const double k = double(dpi) / layout;
    options.bounds = QRectF(QPointF(0, 0), QSizeF(FYKPrintPreivewWidget::a4Pixels(dpi)));
    for (QLabel *label : page.findChildren<QLabel *>()) {
        const QString cls = label->property("class").toString();
        if (label->isVisibleTo(&page) && (cls.startsWith(QLatin1String("form")) || cls == QLatin1String("titleLabel")))
            options.cells << QRectF(QRectF(label->mapTo(&page, QPoint(0, 0)), QSizeF(label->size())).topLeft() * k,
                                    QSizeF(label->size()) * k);
    }
    if (texts)
        *texts = device.recording().texts();
    return textfit::faults(device.recording(), QStringLiteral("printed page %1 dpi").arg(dpi), options);
}

// Report options as the print options dialog's rows set them: every row on (every part of the
// page shown, three decimals, the widest form), then the row named switched to its other setting.
void setOptionRow(const QString &row)
{
    for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
        ReportOptions.bytes()[i] = 1;
    ReportOptions.nLineWidth = 3;
    ReportOptions.bReportLanguage = 0;
    if (row == QLatin1String("defaults")) {
        for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
            ReportOptions.bytes()[i] = defaultReportOption(i);
    } else if (row == QLatin1String("everything off")) {
        for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
            ReportOptions.bytes()[i] = 0;
    } else if (!row.isEmpty()) {
        const int key = g_listSysConfigKeys.indexOf(row);
        QVERIFY2(key >= 1, qPrintable(row));
        uint8_t &byte = ReportOptions.bytes()[key - 1];
        byte = row == QLatin1String("nLineWidth") ? 9 : (row == QLatin1String("bReportLanguage") ? 1 : 0);
    }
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
            faults << depthFigureFaults(w, QStringLiteral("diameter graph"));
            // The signal panel in both faces, beside the panels alone and then with the table; a
            // hole shows all four of its groups.
            const bool panel = kind == Kind::Hole;
            if (panel)
                faults << signalPanelFaults(w, QStringLiteral("zeroEndOffset"), QStringLiteral("zeroing panel"))
                       << signalPanelFaults(w, QStringLiteral("signalTranslation"), QStringLiteral("shifting panel"));
            if (!w.action(QStringLiteral("activeViewDataListGraph"))->isChecked())
                w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
            QCoreApplication::processEvents();
            faults << checked(w, QStringLiteral("result table"));
            if (panel)
                faults << signalPanelFaults(w, QStringLiteral("zeroEndOffset"), QStringLiteral("zeroing panel with the table"))
                       << signalPanelFaults(w, QStringLiteral("signalTranslation"), QStringLiteral("shifting panel with the table"));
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
    // The window on the small screen users have, as the program places it there (the screen less
    // a title bar), for a hole and a sediment recording opened after a hole, with and without
    // the table, in both languages: the window and its status bar on the screen; each section
    // image column readable and the axis labels apart; the diameter graph's titles whole; a
    // shown table reaching the page's edge and scrolling; the signal panel in both its faces
    // leaving the gain panel's fields, 计算 and the table in sight, and taking the other
    // language's texts when the language is switched while it is open.
    void smallScreenLayout_data()
    {
        QTest::addColumn<bool>("sediment");
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("lang");
        for (bool sediment : {false, true})
            for (bool table : {false, true})
                for (const char *lang : {ConfigKey::LANG_ZH, ConfigKey::LANG_EN})
                    QTest::addRow("%s%s %s", sediment ? "sediment" : "hole", table ? " with the table" : "", lang)
                        << sediment << table << QString::fromLatin1(lang);
    }
    void smallScreenLayout()
    {
        QFETCH(bool, sediment);
        QFETCH(bool, table);
        QFETCH(QString, lang);
        QTemporaryDir dir;
        const QString hole = writeRecording(dir, Kind::Hole);
        QVERIFY(!hole.isEmpty());
        const bool english = lang == QLatin1String(ConfigKey::LANG_EN);

        ScopedStart start(1.0, lang);
        MainWindow w{hole};
        // The language the window keeps in its settings goes back to the program's default.
        const auto restoreLanguage = qScopeGuard([&w] {
            if (w.action(QStringLiteral("actionLanguageEnglish"))->isChecked())
                w.action(QStringLiteral("actionLanguageChinese"))->trigger();
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setWindowState(Qt::WindowNoState);
        const int titleBar = w.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        w.resize(kSmallScreen.width(), kSmallScreen.height() - titleBar);
        if (!w.action(QStringLiteral("activeViewFocusWave"))->isChecked())
            w.action(QStringLiteral("activeViewFocusWave"))->trigger();
        if (w.action(QStringLiteral("activeViewDataListGraph"))->isChecked() != table)
            w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        if (sediment) {
            const QString tcz = writeRecording(dir, Kind::Sediment);
            QVERIFY(!tcz.isEmpty());
            w.document()->openStartFile(tcz); // as File > Open opens it
        }
        settle();

        QStringList faults;
        // The window's frame, its title bar above it, on the screen; the status bar inside it.
        const QRect frame(0, 0, w.width(), w.height() + titleBar);
        if (!QRect(QPoint(0, 0), kSmallScreen).contains(frame))
            faults << QStringLiteral("the window's frame (%1 x %2) is larger than the screen").arg(frame.width()).arg(frame.height());
        QStatusBar *status = w.statusBar();
        if (!status->isVisible() || !w.rect().contains(status->geometry()))
            faults << QStringLiteral("the status bar (%1, %2, %3 x %4) is not inside the window")
                          .arg(status->x())
                          .arg(status->y())
                          .arg(status->width())
                          .arg(status->height());

        if (!sediment) {
            w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
            settle();
            faults << sectionFaults(w, QStringLiteral("section images")) << tableFaults(w, QStringLiteral("section images"))
                   << checked(w, QStringLiteral("section images"));
            w.action(QStringLiteral("activeViewHDVGraph"))->trigger();
            settle();
            faults << titleFaults(w, QStringLiteral("diameter graph")) << tableFaults(w, QStringLiteral("diameter graph"))
                   << checked(w, QStringLiteral("diameter graph"));

            // The signal panel in both faces, then the other language switched to while it is open.
            SignalProcessWidget *panel = w.signalProcessWidget();
            w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
            const struct {
                const char *command;
                const char *zh[2];
                const char *en[2];
            } faces[] = {{"zeroEndOffset", {"平移后端清零", "后端清零"}, {"ZeroEnd ByOffset", "Zero the End"}},
                         {"signalTranslation", {"剖面信号平移", "信号平移"}, {"Section Signal Translation", "Signal Translation"}}};
            for (const auto &face : faces) {
                const QString where = QString::fromLatin1(face.command);
                w.action(where)->trigger();
                settle();
                faults << panelCoverFaults(w, where);
                const auto *now = english ? face.en : face.zh;
                faults << panelTextFaults(panel, QString::fromUtf8(now[0]), QString::fromUtf8(now[1]), where);
                w.action(QString::fromLatin1(english ? "actionLanguageChinese" : "actionLanguageEnglish"))->trigger();
                settle();
                const QString switched = where + QStringLiteral(" after the language switch");
                const auto *then = english ? face.zh : face.en;
                faults << panelTextFaults(panel, QString::fromUtf8(then[0]), QString::fromUtf8(then[1]), switched)
                       << panelCoverFaults(w, switched);
                if (panel->isVisible())
                    w.action(where)->trigger();
                w.action(QString::fromLatin1(english ? "actionLanguageEnglish" : "actionLanguageChinese"))->trigger();
                settle();
            }
        } else {
            faults << checked(w, QStringLiteral("sediment page"));
        }
        for (const QString &f : faults)
            fprintf(stderr, "%s | %s\n", QTest::currentDataTag(), qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
    }

    // The diameter graph of a long hole in the real window, beside the panels alone and with the
    // table, at both screens: every text fits and the depth figures keep clear of their ticks.
    // 2,000 points of 200 mm with three depth decimals, the widest figures ("400.950"); the
    // graph's own test has 2,000 points of 100 m and others.
    void longHoleGraphFits()
    {
        QTemporaryDir dir;
        synth::HolePlan plan;
        plan.points = 2000;
        plan.encoderSpacing = 200.0f;
        // A raw recording keeps only the samples taken: 7 MB where an analysis file takes 70.
        const QString path = dir.filePath(QStringLiteral("long.fyk"));
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Raw16));
        const _report_options saved = ReportOptions;
        const auto restore = qScopeGuard([&saved] { ReportOptions = saved; });

        ScopedStart start(1.0, QLatin1String(ConfigKey::LANG_ZH));
        MainWindow w{path};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setWindowState(Qt::WindowNoState);
        ReportOptions.nDepthDecimalPlaces = 1;
        w.action(QStringLiteral("activeViewHDVGraph"))->trigger();
        QStringList faults;
        for (bool table : {false, true}) {
            if (w.action(QStringLiteral("activeViewDataListGraph"))->isChecked() != table)
                w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
            for (const QSize &screen : {QSize(1366, 768), QSize(1920, 1080)}) {
                w.resize(screen);
                QCoreApplication::processEvents();
                const QString where = QStringLiteral("diameter graph %1x%2%3")
                                          .arg(screen.width())
                                          .arg(screen.height())
                                          .arg(table ? QStringLiteral(" with the table") : QString());
                faults << checked(w, where) << depthFigureFaults(w, where);
            }
        }
        for (const QString &f : faults)
            fprintf(stderr, "long hole | %s\n", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit, the first: %2").arg(faults.size()).arg(faults.value(0))));
    }

    // The printed page of a 200 m hole whose values are as wide as a report's get (depths of
    // 200.640 m, four-figure diameters and offsets) for each row of the print options, on the
    // sheet as the image export paints it; the widest and the default pages also as printers of
    // 96 and 1200 dpi paint them, laid out alike. Every text whole and alone, inside the sheet and
    // its cell, no rule, tick or curve through it; the ruler's end label and the axis' end labels
    // there.
    void printedPageFits_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("printers");
        QTest::newRow("every row on") << QString() << int(synth::Shape::Round) << "zh_CN" << true;
        QTest::newRow("every row on, English") << QString() << int(synth::Shape::Round) << "en_US" << false;
        QTest::newRow("every row on, square pile") << QString() << int(synth::Shape::SquarePile) << "zh_CN" << false;
        QTest::newRow("every row on, square pile, English") << QString() << int(synth::Shape::SquarePile) << "en_US" << false;
        QTest::newRow("every row on, trench") << QString() << int(synth::Shape::Trench) << "zh_CN" << false;
        QTest::newRow("defaults") << "defaults" << int(synth::Shape::Round) << "zh_CN" << true;
        QTest::newRow("everything off") << "everything off" << int(synth::Shape::Round) << "zh_CN" << false;
        for (int key = 1; key <= REPORT_OPTION_COUNT; ++key) {
            const QString name = g_listSysConfigKeys.at(key);
            QTest::addRow("%s switched", qPrintable(name)) << name << int(synth::Shape::Round) << "zh_CN" << false;
        }
    }
    void printedPageFits()
    {
        QFETCH(QString, row);
        QFETCH(int, shape);
        QFETCH(QString, lang);
        QFETCH(bool, printers);
        const _report_options saved = ReportOptions;
        const auto restore = qScopeGuard([&saved] { ReportOptions = saved; });
        ScopedStart start(1.0, lang);
        // 200.64 m in 399 records of 480 mm; a wide hole drifting a metre off the probe. Opened
        // once for the rows of one shape in a row (the rows change only the options).
        static viewfixture::ViewFixture fixture;
        static int opened = -1;
        if (opened != shape) {
            synth::HolePlan plan = viewfixture::defaultPlan(399);
            plan.encoderSpacing = 480.0f;
            plan.samples = 800;
            plan.radius = 1.4;
            plan.designDiameterMM = 2800;
            plan.inclinationX = 0.005;
            plan.inclinationY = -0.004;
            plan.shape = synth::Shape(shape);
            opened = -1;
            QVERIFY(fixture.loadHole(plan).ok());
            opened = shape;
        }
        _fyk_file_header &h = fixture.header()->fyk;
        h.dAvgDiameter = 2812.4;
        h.dAvgDiameterMin = 2657.6;
        h.dAvgDiameterMax = 3018.5;
        h.dAvgDiameterYy = 2788.2;
        h.dAvgDiameterMinYy = 2611.9;
        h.fKMax = h.fKBottom = 12.345f;
        setOptionRow(row);

        QVector<paintrec::Item> laidOut;
        QStringList faults = printedPageFaults(fixture.header(), FYKPrintPreivewWidget::kLayoutResolution, &laidOut);
        QStringList texts;
        for (const paintrec::Item &t : laidOut)
            texts << t.text;
        // The ruler ends at the last depth; every distance axis shows its outermost labels.
        if (ReportOptions.bGray || ReportOptions.bPYLines || ReportOptions.bPnt3D)
            QVERIFY2(texts.contains(QStringLiteral("200.640")) || texts.contains(QStringLiteral("200.64")),
                     qPrintable(texts.join(QLatin1Char('|'))));
        bool hasXX = true, hasYY = true;
        CurrentFileInfo::instance()->getSectionFlags(&hasXX, &hasYY);
        double first = 0, end = 0;
        getMudDistanceRange(fixture.header(), &first, &end);
        const int endMM = int(std::lround(end * 1000.0)), major = 500 * (endMM / 3000 + 1);
        const QString outermost = QString::asprintf("%.1f", (endMM / major) * major / 1000.0);
        if (ReportOptions.bGray)
            QVERIFY2(texts.count(outermost) == 2 * (int(hasXX) + int(hasYY)), qPrintable(outermost + QLatin1Char(' ') + texts.join(QLatin1Char('|'))));
        if (printers) {
            for (int dpi : {96, 1200}) {
                QVector<paintrec::Item> printed;
                faults << printedPageFaults(fixture.header(), dpi, &printed);
                // Laid out alike: the same texts at the same places of the sheet.
                QCOMPARE(printed.size(), laidOut.size());
                const double k = double(dpi) / FYKPrintPreivewWidget::kLayoutResolution;
                for (int i = 0; i < printed.size(); ++i) {
                    QCOMPARE(printed[i].text, laidOut[i].text);
                    QVERIFY2(std::abs(printed[i].rect.left() - laidOut[i].rect.left() * k) <= 1.0 + k
                                 && std::abs(printed[i].baseline.y() - laidOut[i].baseline.y() * k) <= 1.0 + k,
                             qPrintable(printed[i].text));
                }
            }
        }
        for (const QString &f : faults)
            fprintf(stderr, "%s | %s\n", QTest::currentDataTag(), qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit, the first: %2").arg(faults.size()).arg(faults.value(0))));
    }
};

QTEST_MAIN(TstTextFit)
#include "tst_textfit.moc"
