// The sediment page in the real window: a generated recording shows its curves; the thickness
// pick marks the document, is saved, and comes back when the file is reopened; another file
// starts without the previous file's pick. Every dialog is answered through the modal seam.
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "common/TestEnv.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "platform/DataDirs.h"
#include "tools/synth/Synth.h"
#include "views/CzWaveWidget.h"
#include "views/ShowCzWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

qint32 storedThickness(const QString &path)
{
    const QByteArray bytes = testenv::readAll(path);
    qint32 t = -1;
    if (bytes.size() >= 140)
        std::memcpy(&t, bytes.constData() + 136, 4);
    return t;
}

synth::TczPlan sediment(int points)
{
    synth::TczPlan plan;
    plan.points = points;
    plan.step = 10.0f;
    plan.thickness = 0;
    plan.profile = synth::TczProfile::Sediment;
    return plan;
}

int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

} // namespace

class TstSedimentPage : public QObject
{
    Q_OBJECT

private:
    QStringList m_texts;

private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        Modal::setHandler([this](QDialog *dialog) -> int {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                m_texts << box->text();
            return QMessageBox::Ok;
        });
    }

    void init()
    {
        QFile::remove(configFilePath());
        m_texts.clear();
    }

    void cleanupTestCase()
    {
        Modal::setHandler({});
    }

    // Pick in file A, open file B: B's chart has no pick. Pick in B, save, reopen A and B:
    // each shows the thickness it saved, at the same point, and opens clean.
    void pickSavesAndReopens()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("A.tcz");
        const QString b = dir.filePath("B.tcz");
        QVERIFY(synth::writeTcz(a, sediment(100)));
        QVERIFY(synth::writeTcz(b, sediment(80)));

        MainWindow w{a};
        w.resize(1400, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.findChild<QStackedWidget *>()->currentIndex(), 1);
        CzWaveWidget *chart = w.czPage()->chart();
        QCOMPARE(g_nSelectedCzPoint, -1);
        QCOMPARE(w.fileHeader()->cz.nCzThickness, 100); // no pick stored: the whole depth
        QVERIFY(!w.isModified());

        // The curves are drawn (red pressure, blue angle) inside their areas.
        const QImage shot = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(countColour(shot, chart->forceRect(), qRgb(255, 0, 0)) > 50);
        QVERIFY(countColour(shot, chart->angleRect(), qRgb(0, 0, 255)) > 50);

        const QRect p = chart->forceRect();
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(p.center().x(), p.top() + int(std::ceil(p.height() * 0.3))));
        QCOMPARE(g_nSelectedCzPoint, 30);
        QCOMPARE(w.fileHeader()->cz.nCzThickness, 30);
        QVERIFY(w.isModified());
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());

        // Another file: the question about the unsaved pick, then B without a pick.
        w.czPage()->setFile(b);
        QCOMPARE(m_texts.size(), 1);
        QCOMPARE(w.czPage()->filePath(), b);
        QCOMPARE(g_nSelectedCzPoint, -1);
        QCOMPARE(w.fileHeader()->cz.nCzThickness, 80);
        QVERIFY(!w.isModified());
        QCOMPARE(storedThickness(a), 0); // A was not saved

        // Pick in B and save.
        const QRect pb = chart->forceRect();
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(pb.center().x(), pb.top() + int(std::ceil(pb.height() * 0.25))));
        QCOMPARE(g_nSelectedCzPoint, 20);
        QCOMPARE(w.fileHeader()->cz.nCzThickness, 20);
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w.isModified());
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QCOMPARE(storedThickness(b), 20);

        // A again: no pick (it was never saved); B again: its pick.
        m_texts.clear();
        w.czPage()->setFile(a);
        QVERIFY(m_texts.isEmpty());
        QCOMPARE(g_nSelectedCzPoint, -1);
        QCOMPARE(w.fileHeader()->cz.nCzThickness, 100);
        w.czPage()->setFile(b);
        QCOMPARE(g_nSelectedCzPoint, 20);
        QCOMPARE(w.fileHeader()->cz.nCzThickness, 20);
        QVERIFY(!w.isModified());
        chart->grab();
        QCOMPARE(chart->forceText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("沉渣厚度=20.00mm"));

        const QString shots = QString::fromLocal8Bit(qgetenv("FYK_SHOTS_DIR"));
        if (!shots.isEmpty() && QDir().mkpath(shots))
            w.grab().save(QDir(shots).filePath(QStringLiteral("11-sediment-reopened.png")));
    }
};

QTEST_MAIN(TstSedimentPage)
#include "tst_sedimentpage.moc"
