// The section view's context menu in the real window: depth points selected and deleted with
// right clicks mark the document (Save enabled), their undo cleans it, Save writes the change
// and the file reopens with it; zeroing marks the document too. Records pasted from another file
// of longer traces keep their samples through Save.
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "tools/synth/Synth.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

} // namespace

class TstSectionMenuWindow : public QObject
{
    Q_OBJECT

    QString m_choice;

    // A right click on row group of a section's left image, the menu answered with choice.
    void rightClick(CkGrayDataHelperWidget *w, int group, const QString &choice)
    {
        m_choice = choice;
        const SectionLayout lay = w->layout();
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(lay.xL() + 50, lay.rowTop(group)));
        m_choice.clear();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
        Modal::setMenuHandler([this](QMenu *menu, const QPoint &) -> QAction * {
            return Modal::findMenuAction(menu, m_choice);
        });
    }
    void cleanupTestCase()
    {
        WindowTestEnv::tearDown();
        Modal::setMenuHandler({});
    }

    void deleteSaveAndReopen()
    {
        QTemporaryDir dir;
        const QString path = WindowTestEnv::writeRecording(dir, "A.fyk", WindowTestEnv::recordingPlan(120, 400));
        QVERIFY(!path.isEmpty());

        MainWindow w{path};
        QVERIFY(WindowTestEnv::showLarge(w));
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCoreApplication::processEvents();
        CkGrayDataWidget *sections = w.ckPage()->waveWidget()->sectionView();
        CkGrayDataHelperWidget *xx = sections->section(0), *yy = sections->section(1);
        QVERIFY(xx->isVisible() && yy->isVisible());
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());

        const qint32 depth10 = model()->anaData(10)->nDepthIndex;
        const QByteArray samples13(reinterpret_cast<const char *>(model()->anaData(13)->nData),
                                   int(sizeof model()->anaData(13)->nData));
        rightClick(xx, 12, QStringLiteral("起点"));
        rightClick(yy, 10, QStringLiteral("终点"));
        QCOMPARE(g_nSelectionHeightIdxStart, 10);
        QCOMPARE(g_nSelectionHeightIdxEnd, 12);
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(WindowTestEnv::picture(w, QStringLiteral("window-section-selection.png")));

        rightClick(yy, 40, QStringLiteral("删除"));
        QCOMPARE(model()->groupCount(), 117);
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(sections->waveList() == *model()->anaDataList());
        QCOMPARE(sections->content()->height(), 117 * std::max(1, int(model()->zoomScale())));

        // 撤销 back to the file's records: clean, the page on them; 重做: marked again.
        QVERIFY(w.action(QStringLiteral("undoAction"))->isEnabled());
        w.action(QStringLiteral("undoAction"))->trigger();
        QCOMPARE(model()->groupCount(), 120);
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QCOMPARE(sections->content()->height(), 120 * std::max(1, int(model()->zoomScale())));
        QVERIFY(w.action(QStringLiteral("redoAction"))->isEnabled());
        w.action(QStringLiteral("redoAction"))->trigger();
        QCOMPARE(model()->groupCount(), 117);
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());

        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        w.ckPage()->setFile(path);
        QCOMPARE(model()->groupCount(), 117);
        // The record after the deleted ones took the first deleted one's place and depth.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(model()->anaData(10)->nData),
                            int(sizeof model()->anaData(10)->nData)),
                 samples13);
        QCOMPARE(model()->anaData(10)->nDepthIndex, depth10);
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());

        // Zeroing the far end of the direction right-clicked (the echo on) marks the document.
        rightClick(xx, 30, QStringLiteral("后端清零"));
        QCOMPARE(model()->currentSectionIndex(), 1);
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(sections->waveList() == *model()->anaDataList());
        w.action(QStringLiteral("undoAction"))->trigger();
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
    }

    // Records copied in one file and pasted into another of fewer samples per trace: the pasted
    // records keep their own samples, every view draws them, and Save writes a file that reopens
    // with all of them and the other file's own records unchanged.
    void pasteFromAnotherFile()
    {
        QTemporaryDir dir;
        synth::HolePlan plan = WindowTestEnv::recordingPlan(60, 400);
        const QString a = WindowTestEnv::writeRecording(dir, "A.fyk", plan);
        plan.points = 40;
        plan.samples = 256;
        const QString b = WindowTestEnv::writeRecording(dir, "B.fyk", plan);
        QVERIFY(!a.isEmpty() && !b.isEmpty());

        MainWindow w{a};
        QVERIFY(WindowTestEnv::showLarge(w));
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCoreApplication::processEvents();
        CkGrayDataWidget *sections = w.ckPage()->waveWidget()->sectionView();
        rightClick(sections->section(0), 3, QStringLiteral("起点"));
        rightClick(sections->section(0), 5, QStringLiteral("终点"));
        rightClick(sections->section(0), 5, QStringLiteral("复制"));
        QList<QByteArray> copied;
        for (int i = 3; i <= 5; ++i)
            copied << QByteArray(reinterpret_cast<const char *>(model()->anaData(i)->nData[0]), 400 * 2);

        w.ckPage()->setFile(b);
        QCOMPARE(model()->groupCount(), 40);
        QList<QByteArray> own;
        for (int i = 0; i < 40; ++i)
            own << QByteArray(reinterpret_cast<const char *>(model()->anaData(i)->nData[0]), 256 * 2);
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCoreApplication::processEvents();
        rightClick(sections->section(1), 20, QStringLiteral("剖面底部"));
        QCOMPARE(model()->groupCount(), 43);
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QCOMPARE(int(model()->anaData(41)->nSampleLen), 400);
        // Every page draws the longer records.
        for (QAction *view : {w.action(QStringLiteral("activeViewColorGraph")), w.action(QStringLiteral("activeViewGrayGraph"))})
            view->trigger();
        QVERIFY(!w.grab().isNull());

        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        w.ckPage()->setFile(b);
        QCOMPARE(model()->groupCount(), 43);
        for (int i = 0; i < 40; ++i)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(model()->anaData(i)->nData[0]), 256 * 2), own[i]);
        for (int k = 0; k < 3; ++k) {
            const AnaDataConstPtr r = model()->anaData(40 + k);
            QCOMPARE(int(r->nSampleLen), 400);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(r->nData[0]), 400 * 2), copied[k]);
        }
    }
};

QTEST_MAIN(TstSectionMenuWindow)
#include "tst_sectionmenuwindow.moc"
