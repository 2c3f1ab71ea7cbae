// The signal processing panel in the real window: "平移后端清零" and "剖面信号平移" open and close it
// over the section images only, in their own faces, floating at the bottom of the wave view; its
// shift buttons change the direction's signal shift within the trace (mirrored directions swap
// left and right); its action button processes the far end of one direction as one undo step.
// Headers whose speed, rate or start give no distance refuse the shift with a log line.
#include "app/AnalysisCommands.h"
#include "app/MainWindow.h"
#include "common/app/WindowLog.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "dialogs/SignalProcessWidget.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <limits>
#include <vector>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// 40 points of 400 samples, every wall at sample 133 (0.67875 m; sample 0 lies 0.18 m from the
// probe centre, 48 samples of 3.75 mm).
constexpr int kOnset = 133;
constexpr int kSamples = 400;

synth::HolePlan plan(int points = 40)
{
    synth::HolePlan p = synth::smallPlan(points, kSamples);
    p.storeTrueFirstWave = true;
    return p;
}

template <typename T>
T *child(QWidget *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qWarning("no child %s", qPrintable(name));
    return w;
}

// The shown channel groups the panel gives less width or height than they need ("" when none):
// their buttons and texts would be cut.
QString squeezedGroups(SignalProcessWidget *panel)
{
    QString out;
    for (int channel = 0; channel < 4; ++channel) {
        const QGroupBox *group = panel->findChild<QGroupBox *>(QStringLiteral("group_%1").arg(channel));
        const QSize need = group->minimumSizeHint();
        if (group->isVisible() && (group->width() < need.width() || group->height() < need.height()))
            out += QString::number(channel);
    }
    return out;
}

QPushButton *button(SignalProcessWidget *panel, const char *kind, int channel)
{
    return child<QPushButton>(panel, QString::fromLatin1(kind) + QString::number(channel));
}

std::vector<int16_t> samplesOf(int record, int direction)
{
    const AnaDataConstPtr r = model()->anaData(record);
    return std::vector<int16_t>(r->nData[direction], r->nData[direction] + kSamples);
}

// Resets the process-wide modes the commands set.
struct ModeScope {
    ~ModeScope()
    {
        setSignalProcessMode(false);
        setSignalTranslation(false);
        setManualAdjust(false);
        for (int d = 0; d < 4; ++d)
            setSignalShift(d, 0);
    }
};

} // namespace

class TstSignalPanelRoads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writePlan(const QString &name, const synth::HolePlan &p)
    {
        return WindowTestEnv::writeRecording(m_dir, name, p);
    }

    // A shown window on the file, in the gray section view.
    static void showGray(MainWindow &w)
    {
        QVERIFY(WindowTestEnv::showLarge(w));
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCOMPARE(w.ckPage()->viewMode(), 1);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
        QVERIFY(m_dir.isValid());
    }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }

    // Which view and mode open the panel, in which face, where and how large, with which channel
    // groups.
    void panelOpensOverSectionImages_data()
    {
        QTest::addColumn<QString>("view");    // wave list, gray, colour
        QTest::addColumn<bool>("manual");     // manual first-wave adjustment on
        QTest::addColumn<int>("shape");       // 0 hole, 1 trench along X
        QTest::addColumn<bool>("translation"); // 剖面信号平移 rather than 平移后端清零
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("groups"); // channels shown
        QTest::newRow("gray, 平移后端清零") << "gray" << false << 0 << false << true << "平移后端清零" << "后端清零" << "0123";
        QTest::newRow("colour, 剖面信号平移") << "colour" << false << 0 << true << true << "剖面信号平移" << "信号平移" << "0123";
        QTest::newRow("trench along X") << "gray" << false << 1 << false << true << "平移后端清零" << "后端清零" << "13";
        QTest::newRow("wave list") << "wave list" << false << 0 << false << false << "" << "" << "";
        QTest::newRow("wave list, 剖面信号平移") << "wave list" << false << 0 << true << false << "" << "" << "";
        QTest::newRow("manual adjustment") << "gray" << true << 0 << false << false << "" << "" << "";
    }
    void panelOpensOverSectionImages()
    {
        QFETCH(QString, view);
        QFETCH(bool, manual);
        QFETCH(int, shape);
        QFETCH(bool, translation);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(QString, groups);
        ModeScope modes;
        synth::HolePlan p = plan();
        p.shape = synth::Shape(shape);
        const QString path = writePlan(QStringLiteral("open_%1.fyk").arg(shape), p);
        MainWindow w{path};
        QVERIFY(WindowTestEnv::showLarge(w));
        if (view == QLatin1String("gray"))
            w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        else if (view == QLatin1String("colour"))
            w.action(QStringLiteral("activeViewColorGraph"))->trigger();
        else
            w.action(QStringLiteral("activeViewWaveListGraph"))->trigger();
        QCoreApplication::processEvents();
        setManualAdjust(manual);
        SignalProcessWidget *panel = w.signalProcessWidget();
        QVERIFY(panel->isHidden());

        (translation ? w.action(QStringLiteral("signalTranslation")) : w.action(QStringLiteral("zeroEndOffset")))->trigger();

        QCOMPARE(!panel->isHidden(), shown);
        // The processing mode goes with the open panel only: without it the plain far-end
        // zeroing would shift samples by a shift nobody sees.
        QCOMPARE(isSignalProcessMode(), shown);
        QCOMPARE(bool(isSignalTranslation()), translation);
        if (!shown)
            return;
        QVERIFY(panel->isFloating());
        QCOMPARE(panel->windowTitle(), title);
        for (int channel = 0; channel < 4; ++channel) {
            QCOMPARE(button(panel, "action_", channel)->text(), action);
            QCOMPARE(child<QGroupBox>(panel, QStringLiteral("group_%1").arg(channel))->isVisible(),
                     groups.contains(QString::number(channel)));
        }
        // As wide as the wave view less 100, wider where its groups need it (the Chinese ones need
        // more than that beside the panels), 70 high, at the bottom of the wave view: moved left
        // only as far as it takes to stay over the wave views (the table and the gain panel
        // beside them stay in sight).
        ShowCkWaveDataWidget *page = w.ckPage();
        QCoreApplication::processEvents();
        QCOMPARE(panel->height(), scaled(70));
        QVERIFY(panel->width() >= page->waveViewWidth() - scaled(100));
        QCOMPARE(squeezedGroups(panel), QString());
        const QPoint at = page->waveViewPos();
        const QPoint asked = w.mapToGlobal(QPoint(at.x() + page->infoPanelWidth() + scaled(50),
                                                  at.y() + page->waveViewHeight() - scaled(10)));
        const QRect views = page->waveViewScreenRect();
        QCOMPARE(panel->pos().x(), std::min(asked.x(), views.right() + 1 - panel->frameGeometry().width()));
        QVERIFY(views.contains(panel->frameGeometry()));
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty() && shape == 0 && !translation) {
            QVERIFY(QDir().mkpath(shots));
            const QPixmap picture = panel->grab();
            QVERIFY2(picture.save(QDir(shots).filePath(QStringLiteral("signal-panel.png"))), qPrintable(QStringLiteral("%1x%2 %3").arg(picture.width()).arg(picture.height()).arg(page->waveViewWidth())));
        }
    }

    // Each command toggles; the other command while the panel is open closes it; the panel's own
    // close and the wave list close it as well, and every close ends the processing mode.
    void commandsToggleThePanel()
    {
        ModeScope modes;
        MainWindow w{writePlan(QStringLiteral("toggle.fyk"), plan())};
        showGray(w);
        SignalProcessWidget *panel = w.signalProcessWidget();
        QSignalSpy closed(panel, &SignalProcessWidget::closeWidget);

        w.action(QStringLiteral("zeroEndOffset"))->trigger();
        QVERIFY(!panel->isHidden());
        QVERIFY(isSignalProcessMode());
        w.action(QStringLiteral("signalTranslation"))->trigger();
        QVERIFY(panel->isHidden());
        QVERIFY(!isSignalProcessMode());
        QVERIFY(isSignalTranslation());
        w.action(QStringLiteral("signalTranslation"))->trigger();
        QVERIFY(!panel->isHidden());
        QVERIFY(isSignalProcessMode());
        QCOMPARE(panel->windowTitle(), QStringLiteral("剖面信号平移"));

        closed.clear();
        panel->close();
        QVERIFY(panel->isHidden());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!isSignalProcessMode());

        w.action(QStringLiteral("zeroEndOffset"))->trigger();
        QVERIFY(isSignalProcessMode());
        QCOMPARE(panel->windowTitle(), QStringLiteral("平移后端清零"));
        w.action(QStringLiteral("activeViewWaveListGraph"))->trigger();
        QVERIFY(panel->isHidden());
        QVERIFY(!isSignalProcessMode());
        // Over the wave list the command leaves the modes as they are.
        w.action(QStringLiteral("zeroEndOffset"))->trigger();
        QVERIFY(panel->isHidden());
        QVERIFY(!isSignalProcessMode());
        QVERIFY(!w.isModified());
    }

    // The open panel shows the channel groups of the section choice as it changes.
    void channelGroupsFollowTheSectionChoice()
    {
        ModeScope modes;
        MainWindow w{writePlan(QStringLiteral("groups.fyk"), plan())};
        showGray(w);
        w.action(QStringLiteral("zeroEndOffset"))->trigger();
        SignalProcessWidget *panel = w.signalProcessWidget();
        QVERIFY(!panel->isHidden());
        auto shownGroups = [panel] {
            QString out;
            for (int channel = 0; channel < 4; ++channel)
                if (child<QGroupBox>(panel, QStringLiteral("group_%1").arg(channel))->isVisible())
                    out += QString::number(channel);
            return out;
        };
        QCOMPARE(shownGroups(), QStringLiteral("0123"));
        w.action(QStringLiteral("showSectionXX"))->trigger();
        QCOMPARE(shownGroups(), QStringLiteral("13"));
        w.action(QStringLiteral("showSectionYY"))->trigger();
        QCOMPARE(shownGroups(), QStringLiteral("02"));
        w.action(QStringLiteral("showSectionXXYY"))->trigger();
        QCOMPARE(shownGroups(), QStringLiteral("0123"));
        // Opened for two groups, the panel grows for the four shown again.
        w.action(QStringLiteral("zeroEndOffset"))->trigger();
        w.action(QStringLiteral("showSectionXX"))->trigger();
        w.action(QStringLiteral("zeroEndOffset"))->trigger();
        QVERIFY(!panel->isHidden());
        w.action(QStringLiteral("showSectionXXYY"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(shownGroups(), QStringLiteral("0123"));
        QCOMPARE(squeezedGroups(panel), QString());
    }

    // Wave views narrower than the panel's one row (a window of a 1366 px screen): its groups in
    // two rows, X and X' over Y and Y', each whole, the panel over the wave views.
    void panelInANarrowWindow()
    {
        ModeScope modes;
        MainWindow w{writePlan(QStringLiteral("narrow.fyk"), plan())};
        showGray(w);
        w.resize(1366, 700);
        QCoreApplication::processEvents();
        QCOMPARE(w.width(), 1366);
        w.action(QStringLiteral("zeroEndOffset"))->trigger();
        SignalProcessWidget *panel = w.signalProcessWidget();
        QVERIFY(!panel->isHidden());
        QCoreApplication::processEvents();
        QCOMPARE(squeezedGroups(panel), QString());
        QCOMPARE(panel->rowCount(), 2);
        const auto group = [panel](int channel) { return child<QGroupBox>(panel, QStringLiteral("group_%1").arg(channel)); };
        QVERIFY(group(1)->y() == group(3)->y() && group(1)->x() < group(3)->x());
        QVERIFY(group(2)->y() == group(0)->y() && group(2)->x() < group(0)->x());
        QVERIFY(group(1)->geometry().bottom() < group(2)->y());
        QVERIFY2(w.ckPage()->waveViewScreenRect().contains(panel->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(panel->x()).arg(panel->y()).arg(panel->width()).arg(panel->height())));
    }

    // The shift buttons: the signed step per direction, accumulated, kept only while the shifted
    // first wave stays inside the trace (and, when zeroing, beyond its present place; otherwise
    // beyond the probe's offset). No sample changes and nothing to save.
    void shiftButtons_data()
    {
        QTest::addColumn<bool>("translation");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("shift"); // kept after the clicks
        // Zeroing: the far end may only move outward. 200 mm at 678.75 mm are 53 samples.
        QTest::newRow("X left grows") << false << 1 << false << "200" << 1 << 200;
        QTest::newRow("X left twice") << false << 1 << false << "200" << 2 << 400;
        QTest::newRow("X right shrinks: refused") << false << 1 << true << "200" << 1 << 0;
        QTest::newRow("X' right grows") << false << 3 << true << "200" << 1 << 200;
        QTest::newRow("Y left grows") << false << 2 << false << "200" << 1 << 200;
        QTest::newRow("Y' left shrinks: refused") << false << 0 << false << "200" << 1 << 0;
        QTest::newRow("800 mm, sample 346") << false << 3 << true << "800" << 1 << 800;
        QTest::newRow("1000 mm reaches the last sample") << false << 3 << true << "1000" << 1 << 0;
        QTest::newRow("600 mm twice, the second refused") << false << 1 << false << "600" << 2 << 600;
        // Translation: inward too, down to the probe's offset of 48 samples.
        QTest::newRow("translate Y' left") << true << 0 << false << "200" << 1 << -200;
        QTest::newRow("translate X right") << true << 1 << true << "200" << 1 << -200;
        QTest::newRow("translate past the offset: refused") << true << 0 << false << "400" << 1 << 0;
        QTest::newRow("step of minus signs only") << true << 2 << false << "--" << 1 << 0;
    }
    void shiftButtons()
    {
        QFETCH(bool, translation);
        QFETCH(int, direction);
        QFETCH(bool, right);
        QFETCH(QString, step);
        QFETCH(int, clicks);
        QFETCH(int, shift);
        ModeScope modes;
        MainWindow w{writePlan(QStringLiteral("shift.fyk"), plan())};
        showGray(w);
        QCOMPARE(int(model()->anaData(0)->nFirstWavePos[direction]), kOnset);
        (translation ? w.action(QStringLiteral("signalTranslation")) : w.action(QStringLiteral("zeroEndOffset")))->trigger();
        SignalProcessWidget *panel = w.signalProcessWidget();
        QVERIFY(!panel->isHidden());
        child<QLineEdit>(panel, QStringLiteral("shiftEdit_%1").arg(direction))->setText(step);
        const AnaDataConstList records = *model()->anaDataList();
        const int steps = model()->historySize();

        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(button(panel, right ? "shiftRight_" : "shiftLeft_", direction), Qt::LeftButton);

        QCOMPARE(getSignalShift(direction), shift);
        for (int d = 0; d < 4; ++d)
            if (d != direction)
                QCOMPARE(getSignalShift(d), 0);
        QVERIFY(*model()->anaDataList() == records);
        QCOMPARE(model()->historySize(), steps);
        QVERIFY(!w.isModified());
    }

    // The action button: the far end of one direction processed over every record with one undo
    // step, by the direction's shift (zeroed, or the trace moved when translating); the image of
    // that direction rebuilt, the page given the new records, Save enabled; undo restores all.
    void actionButtonProcessesTheFarEnd_data()
    {
        QTest::addColumn<bool>("translation");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("moved"); // samples the shift stands for
        QTest::addColumn<bool>("changes");
        // The echo burst lasts 60 samples from the first wave; silence follows.
        QTest::newRow("zero from the first wave") << false << 1 << false << 0 << 0 << true;
        QTest::newRow("zero 200 mm beyond it") << false << 3 << true << 1 << 53 << true;
        QTest::newRow("zero 400 mm beyond it, already silent") << false << 2 << false << 2 << 107 << false;
        QTest::newRow("translate 200 mm outward") << true << 2 << false << 1 << 53 << true;
        QTest::newRow("translate 400 mm outward") << true << 1 << false << 2 << 107 << true;
        QTest::newRow("translate 200 mm inward") << true << 0 << false << 1 << -53 << true;
    }
    void actionButtonProcessesTheFarEnd()
    {
        QFETCH(bool, translation);
        QFETCH(int, direction);
        QFETCH(bool, right);
        QFETCH(int, clicks);
        QFETCH(int, moved);
        QFETCH(bool, changes);
        ModeScope modes;
        MainWindow w{writePlan(QStringLiteral("process.fyk"), plan())};
        showGray(w);
        (translation ? w.action(QStringLiteral("signalTranslation")) : w.action(QStringLiteral("zeroEndOffset")))->trigger();
        SignalProcessWidget *panel = w.signalProcessWidget();
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(button(panel, right ? "shiftRight_" : "shiftLeft_", direction), Qt::LeftButton);
        const AnaDataConstList before = *model()->anaDataList();
        const int steps = model()->historySize();
        QSignalSpy images(DocumentNotifier::instance(), &DocumentNotifier::imagesRebuilt);

        QTest::mouseClick(button(panel, "action_", direction), Qt::LeftButton);

        const int n = model()->groupCount();
        for (int i = 0; i < n; ++i) {
            const std::vector<int16_t> old(before.at(i)->nData[direction], before.at(i)->nData[direction] + kSamples);
            const std::vector<int16_t> now = samplesOf(i, direction);
            for (int k = 0; k < kSamples; ++k) {
                int16_t expected = old[size_t(k)];
                if (!translation) {
                    if (k >= kOnset + moved)
                        expected = 0;
                } else if (moved >= 0) {
                    if (k >= kOnset)
                        expected = old[size_t(k - moved)];
                } else if (k >= kOnset + moved && k < kSamples + moved - 1) {
                    // The trace from the first wave on moved toward the probe,
                    expected = old[size_t(k - moved)];
                } else if (k >= kSamples + moved) {
                    // and the far end it left is silent.
                    expected = 0;
                } else if (k >= kOnset + 2 * moved) {
                    continue; // what came before the first wave moved along; not this test's business
                }
                QVERIFY2(now[size_t(k)] == expected, qPrintable(QStringLiteral("record %1 sample %2").arg(i).arg(k)));
            }
            for (int d = 0; d < 4; ++d)
                if (d != direction)
                    QVERIFY(std::memcmp(before.at(i)->nData[d], model()->anaData(i)->nData[d], sizeof(int16_t) * kSamples) == 0);
        }
        QCOMPARE(images.count(), 1);
        QCOMPARE(images.at(0).at(0).toInt(), direction);
        QVERIFY(w.ckPage()->waveList() == *model()->anaDataList());
        // A far end that stays as it was takes no step and leaves nothing to save.
        QCOMPARE(model()->historySize(), steps + (changes ? 1 : 0));
        QCOMPARE(w.isModified(), changes);
        QCOMPARE(w.action(QStringLiteral("actionFileSave"))->isEnabled(), changes);
        if (!changes)
            return;

        model()->undo();
        QVERIFY(*model()->anaDataList() == before);
        QVERIFY(!w.isModified());
    }

    // Headers that give no distance for the latest first wave, and a file of one record: the shift
    // is refused with a log line (no division by zero), and the far-end processing changes nothing.
    void hostileHeadersRefuseTheShift_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("logged"); // "" refused without a word
        QTest::addColumn<bool>("processable"); // the far end still processes
        const QString noDistance = QStringLiteral("Signal shift refused: the first wave of point");
        QTest::newRow("one record") << 1 << "" << 0.0 << QStringLiteral("Signal shift refused: direction 1 needs") << true;
        QTest::newRow("sound speed 0") << 40 << "fSoundSpeed" << 0.0 << noDistance << false;
        QTest::newRow("sound speed NaN") << 40 << "fSoundSpeed" << std::numeric_limits<double>::quiet_NaN() << noDistance << false;
        QTest::newRow("sound speed infinite") << 40 << "fSoundSpeed" << std::numeric_limits<double>::infinity() << noDistance << false;
        QTest::newRow("sampling rate 0") << 40 << "nSampleRate" << 0.0 << noDistance << false;
        QTest::newRow("sampling rate negative") << 40 << "nSampleRate" << -200.0 << noDistance << false;
        QTest::newRow("zero offset beyond the delay") << 40 << "nMudZeroOffset" << 1000.0 << noDistance << false;
        QTest::newRow("sample length 0") << 40 << "nSampleLen" << 0.0 << "" << true;
    }
    void hostileHeadersRefuseTheShift()
    {
        QFETCH(int, points);
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, logged);
        QFETCH(bool, processable);
        ModeScope modes;
        MainWindow w{writePlan(QStringLiteral("hostile_%1.fyk").arg(points), plan(points))};
        showGray(w);
        w.action(QStringLiteral("zeroEndOffset"))->trigger();
        SignalProcessWidget *panel = w.signalProcessWidget();
        QVERIFY(!panel->isHidden());
        _fyk_file_header &h = model()->fileHeader()->fyk;
        if (field == QLatin1String("fSoundSpeed"))
            h.fSoundSpeed = float(value);
        else if (field == QLatin1String("nSampleRate"))
            h.nSampleRate = int(value);
        else if (field == QLatin1String("nMudZeroOffset"))
            h.nMudZeroOffset = int(value);
        else if (field == QLatin1String("nSampleLen"))
            h.nSampleLen = int(value);
        const AnaDataConstList records = *model()->anaDataList();
        const int steps = model()->historySize();

        const qint64 logged0 = windowlog::size();
        QTest::mouseClick(button(panel, "shiftLeft_", 1), Qt::LeftButton);
        const QString log = windowlog::since(logged0);
        if (logged.isEmpty())
            QVERIFY2(!log.contains(QStringLiteral("Signal shift refused")), qPrintable(log));
        else
            QVERIFY2(log.contains(QRegularExpression(logged)), qPrintable(log));
        QCOMPARE(getSignalShift(1), 0);
        QVERIFY(*model()->anaDataList() == records);

        if (processable)
            return;
        QTest::mouseClick(button(panel, "action_", 1), Qt::LeftButton);
        QVERIFY(*model()->anaDataList() == records);
        QCOMPARE(model()->historySize(), steps);
        QVERIFY(!w.isModified());
    }
};

QTEST_MAIN(TstSignalPanelRoads)
#include "tst_signalpanelroads.moc"
