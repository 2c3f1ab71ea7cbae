// The cylinder view on a display with OpenGL: a generated hole as a coloured cylinder in its
// box with the scales, the snapshot without the box, the viewer's bindings and keys, and odd
// inputs drawn without a fault. Pictures are probed by colour, never compared with stored ones.

#include "CylinderHole.h"
#include "common/views/GrabProbe.h"
#include "core/FykCompute.h"
#include "inactive/CylinderAssistantWidget.h"
#include "inactive/ShowCylinderWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <climits>
#include <cstring>

namespace {

// Pixels of a patch: clearly coloured, neither white, gray nor black.
int colouredPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            n += hi - lo > 60 && !(qRed(p) < 40 && qGreen(p) < 40) ? 1 : 0; // blue scale marks apart
        }
    }
    return n;
}

// The file's first bytes (the picture format's signature).
bool startsWith(const QString &path, const QByteArray &signature)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(signature.size()) == signature;
}

QImage frameOf(CylinderAssistantWidget &view)
{
    return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

// The generator's records with the echo amplitude falling from full at the mouth to a
// quarter at the bottom, so the gray levels (and colours) change with depth.
AnaDataConstList fadingRecords(const AnaDataConstList &records)
{
    AnaDataConstList out;
    const int n = records.size();
    for (int k = 0; k < n; ++k) {
        AnaDataPtr copy = AnaDataPtr::create(*records.at(k));
        const double factor = 1.0 - 0.75 * k / std::max(1, n - 1);
        for (auto &channel : copy->nData)
            for (int16_t &s : channel)
                s = int16_t(s * factor);
        out << copy;
    }
    return out;
}

// Fails the test and closes the window when anything modal turns up (the viewer's own
// dialogs must never be reached).
class ModalWatch
{
public:
    ModalWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                m_seen = true;
                modal->close();
            }
        });
        m_timer.start(20);
    }
    bool seen() const { return m_seen; }

private:
    QTimer m_timer;
    bool m_seen = false;
};

class KeyCounter : public QObject
{
public:
    int presses = 0; // presses of H that reached the watched widget

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_H)
            ++presses;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TstGlCylinderView : public QObject
{
    Q_OBJECT

private:
    cylinderhole::Hole m_hole;

    bool showHolder(ShowCylinderWidget &holder, const AnaDataConstList &records, const FileHeaderPtr &header)
    {
        holder.resize(800, 700);
        holder.setFileHeader(header);
        holder.setWaveList(records);
        holder.show();
        return QTest::qWaitForWindowExposed(&holder);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_hole = cylinderhole::open(cylinderhole::plan(120));
        QVERIFY(m_hole.ok);
    }

    // The hole as the view first shows it (from above), with +z up, and turned: coloured
    // patches, the black box and offset scales, the blue depth scale.
    void showsAGeneratedHole()
    {
        ShowCylinderWidget holder;
        QVERIFY(showHolder(holder, fadingRecords(m_hole.records), m_hole.header));
        auto *view = holder.findChild<CylinderAssistantWidget *>();
        QVERIFY(view);
        QVERIFY(view->isValid());

        const QImage top = frameOf(*view);
        cylinderhole::keep(top, QStringLiteral("hole-top"));
        holder.resetUpVector(true);
        const QImage upright = frameOf(*view);
        cylinderhole::keep(upright, QStringLiteral("hole-upright"));
        view->camera()->setOrientation(0.6, 0.5);
        view->camera()->showEntireScene();
        const QImage turned = frameOf(*view);
        cylinderhole::keep(turned, QStringLiteral("hole-turned"));

        for (const QImage &frame : {top, upright, turned}) {
            QCOMPARE(frame.size(), view->size() * view->devicePixelRatio());
            QVERIFY(colouredPixels(frame) > frame.width() * frame.height() / 20);
            QVERIFY(grabprobe::countColour(frame, Qt::black, 30) > 200);
            QVERIFY(grabprobe::countColour(frame, Qt::white) > frame.width() * frame.height() / 10);
        }
        // The depth scale's ticks and labels run down a vertical edge once +z is up.
        const QRect blue = grabprobe::boundsOf(upright, Qt::blue, 60);
        QVERIFY(!blue.isNull());
        QVERIFY(blue.height() > upright.height() / 3);
        QVERIFY(blue.width() < upright.width() / 10);
    }

    // One colour per patch, from the deeper record's mean level m: (|255 - m|, |m - 128|, m).
    void patchColourFollowsTheLevel_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QColor>("colour");
        // Every slot peaks at the generator's 2000: equal levels keep their value.
        const int m30 = amplitudeToGray(2000, 30);
        QTest::newRow("threshold 100: level 255") << 100 << QColor(0, 127, 255);
        QTest::newRow("threshold 30") << 30 << QColor(255 - m30, std::abs(m30 - 128), m30);
    }
    void patchColourFollowsTheLevel()
    {
        QFETCH(int, threshold);
        QFETCH(QColor, colour);
        FileHeaderPtr header = makeFileHeaderInfo();
        *header = *m_hole.header;
        header->fyk.nGrayThreshold = int16_t(threshold);
        ShowCylinderWidget holder;
        QVERIFY(showHolder(holder, m_hole.records, header));
        auto *view = holder.findChild<CylinderAssistantWidget *>();
        holder.resetUpVector(true);
        const QImage frame = frameOf(*view);
        QVERIFY2(grabprobe::countColour(frame, colour, 1) > frame.width() * frame.height() / 10,
                 qPrintable(colour.name()));
    }

    // The snapshot leaves the box, scales and labels out; the live view keeps them.
    void snapshotWithoutTheBox()
    {
        ShowCylinderWidget holder;
        QVERIFY(showHolder(holder, m_hole.records, m_hole.header));
        auto *view = holder.findChild<CylinderAssistantWidget *>();
        holder.resetUpVector(true);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cylinder.png"));
        QVERIFY(QFile(path).open(QIODevice::WriteOnly)); // a stale, empty file under that name
        ModalWatch watch;

        QVERIFY(holder.saveImage(path));
        QVERIFY(view->isAxisVisible());
        QImage saved;
        QVERIFY(saved.load(path));
        QVERIFY(startsWith(path, QByteArray("\x89PNG", 4)));
        saved = saved.convertToFormat(QImage::Format_RGB32);
        cylinderhole::keep(saved, QStringLiteral("snapshot"));
        QCOMPARE(saved.size(), view->size() * view->devicePixelRatio());
        QVERIFY(colouredPixels(saved) > saved.width() * saved.height() / 10);
        QCOMPARE(grabprobe::countColour(saved, Qt::black, 30), 0);
        QVERIFY(grabprobe::boundsOf(saved, Qt::blue, 60).isNull());
        const QImage live = frameOf(*view);
        QVERIFY(grabprobe::countColour(live, Qt::black, 30) > 200);

        // With the box already hidden it stays hidden.
        view->setAxisVisible(false);
        QVERIFY(holder.saveImage(dir.filePath(QStringLiteral("again.jpg"))));
        QVERIFY(!view->isAxisVisible());
        QVERIFY(startsWith(dir.filePath(QStringLiteral("again.jpg")), QByteArray("\xff\xd8\xff", 3)));

        // Refused before the viewer is asked (it would open a dialog of its own).
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot write")));
        QVERIFY(!holder.saveImage(dir.filePath(QStringLiteral("missing/cylinder.png"))));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot write")));
        QVERIFY(!holder.saveImage(dir.path()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no file name")));
        QVERIFY(!holder.saveImage(QString()));
        QTest::qWait(50);
        QVERIFY(!watch.seen());
    }

    // After the viewer's initialisation exactly these bindings remain.
    void bindingsAfterInit()
    {
        ShowCylinderWidget holder;
        QVERIFY(showHolder(holder, m_hole.records, m_hole.header));
        auto *view = holder.findChild<CylinderAssistantWidget *>();
        QCOMPARE(view->sceneRadius(), 1.0);
        QCOMPARE(view->backgroundColor(), QColor(Qt::white));
        const Qt::Key none = Qt::Key(0);
        QCOMPARE(view->mouseAction(none, Qt::NoModifier, Qt::LeftButton), QGLViewer::ROTATE);
        QCOMPARE(view->mouseHandler(none, Qt::NoModifier, Qt::LeftButton), int(QGLViewer::CAMERA));
        QCOMPARE(view->mouseAction(none, Qt::NoModifier, Qt::RightButton), QGLViewer::NO_MOUSE_ACTION);
        QCOMPARE(view->mouseAction(none, Qt::NoModifier, Qt::MiddleButton), QGLViewer::NO_MOUSE_ACTION);
        QCOMPARE(view->mouseAction(none, Qt::ShiftModifier, Qt::LeftButton), QGLViewer::NO_MOUSE_ACTION);
        QCOMPARE(view->clickAction(none, Qt::NoModifier, Qt::RightButton, true), QGLViewer::CENTER_SCENE);
        QCOMPARE(view->clickAction(none, Qt::NoModifier, Qt::LeftButton, true), QGLViewer::ALIGN_CAMERA);
        QCOMPARE(view->clickAction(none, Qt::NoModifier, Qt::MiddleButton, true), QGLViewer::NO_CLICK_ACTION);
        QCOMPARE(view->wheelAction(none, Qt::NoModifier), QGLViewer::ZOOM);
        QCOMPARE(view->wheelAction(none, Qt::ShiftModifier), QGLViewer::NO_MOUSE_ACTION);

        const QMap<QGLViewer::KeyboardAction, unsigned int> bound{
            {QGLViewer::MOVE_CAMERA_LEFT, Qt::Key_Left}, {QGLViewer::MOVE_CAMERA_RIGHT, Qt::Key_Right},
            {QGLViewer::MOVE_CAMERA_UP, Qt::Key_Up},     {QGLViewer::MOVE_CAMERA_DOWN, Qt::Key_Down},
            {QGLViewer::DISPLAY_FPS, Qt::Key_F}};
        for (int a = QGLViewer::DRAW_AXIS; a <= QGLViewer::SNAPSHOT_TO_CLIPBOARD; ++a) {
            const auto action = QGLViewer::KeyboardAction(a);
            QCOMPARE(view->shortcut(action), bound.value(action, 0u));
        }
        for (unsigned int i = 1; i <= 12; ++i)
            QCOMPARE(view->pathKey(i), Qt::Key(0));
    }

    // H alone is swallowed; H with Shift goes on to the viewer, which has no use for it and
    // passes it up; F reaches the viewer's frame-rate display.
    void keys()
    {
        ShowCylinderWidget holder;
        QVERIFY(showHolder(holder, m_hole.records, m_hole.header));
        auto *view = holder.findChild<CylinderAssistantWidget *>();
        KeyCounter counter;
        view->parentWidget()->installEventFilter(&counter);
        const qglviewer::Vec before = view->camera()->position();

        QTest::keyClick(view, Qt::Key_H);
        QCOMPARE(counter.presses, 0);
        QTest::keyClick(view, Qt::Key_H, Qt::ShiftModifier);
        QCOMPARE(counter.presses, 1);
        QVERIFY((view->camera()->position() - before).norm() < 1e-9);

        QVERIFY(!view->FPSIsDisplayed());
        QTest::keyClick(view, Qt::Key_F);
        QVERIFY(view->FPSIsDisplayed());
        QCOMPARE(counter.presses, 1);
        QTest::keyClick(view, Qt::Key_Left);
        QVERIFY((view->camera()->position() - before).norm() > 1e-6);
        QCOMPARE(counter.presses, 1);
    }

    // Odd inputs are drawn without a fault: no records, one record or a range without records
    // (box only), first waves outside the channel, one depth for all records (flat rings at the
    // top), a trench (negative radii, as for every non-round section: the model leaves the
    // camera's view and only some labels remain).
    void oddInputsDraw_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("patches");
        QTest::addColumn<bool>("blank");
        QTest::newRow("no records") << "empty" << false << false << true;
        QTest::newRow("one record") << "one" << true << false << false;
        QTest::newRow("range without records") << "norange" << true << false << false;
        QTest::newRow("first waves outside the channel") << "outside" << true << true << false;
        QTest::newRow("all records at one depth") << "onedepth" << true << true << false;
        QTest::newRow("trench") << "trench" << false << false << false;
        QTest::newRow("list cleared after a build") << "cleared" << false << false << true;
    }
    void oddInputsDraw()
    {
        QFETCH(QString, kind);
        QFETCH(bool, box);
        QFETCH(bool, patches);
        QFETCH(bool, blank);
        FileHeaderPtr header = makeFileHeaderInfo();
        *header = *m_hole.header;
        AnaDataConstList list = m_hole.records.mid(0, 30);
        if (kind == QLatin1String("empty")) {
            list.clear();
        } else if (kind == QLatin1String("one")) {
            list = list.mid(0, 1);
        } else if (kind == QLatin1String("outside")) {
            const int positions[4] = {FIRST_WAVE_NONE, 400, INT_MAX, -1};
            AnaDataConstList changed;
            for (const AnaDataConstPtr &r : list) {
                AnaDataPtr c = AnaDataPtr::create(*r);
                std::memcpy(c->nFirstWavePos, positions, sizeof(positions));
                changed << c;
            }
            list = changed;
        } else if (kind == QLatin1String("onedepth")) {
            AnaDataConstList changed;
            for (const AnaDataConstPtr &r : list) {
                AnaDataPtr c = AnaDataPtr::create(*r);
                c->nDepthIndex = 40;
                changed << c;
            }
            list = changed;
        } else if (kind == QLatin1String("trench")) {
            header->fyk.nHoleShape = 1;
        }
        ShowCylinderWidget holder;
        QVERIFY(showHolder(holder, list, header));
        auto *view = holder.findChild<CylinderAssistantWidget *>();
        if (kind == QLatin1String("norange"))
            view->setWaveRange(10, 10);
        else if (kind == QLatin1String("cleared"))
            holder.clearData();
        holder.resetUpVector(true);
        const QImage frame = frameOf(*view);
        cylinderhole::keep(frame, QStringLiteral("odd-") + kind);
        QVERIFY(!frame.isNull());
        QCOMPARE(grabprobe::countColour(frame, Qt::black, 30) > 1000, box);
        QCOMPARE(colouredPixels(frame) > 1000, patches);
        QCOMPARE(grabprobe::countColour(frame, Qt::white) == frame.width() * frame.height(), blank);
    }
};

QTEST_MAIN(TstGlCylinderView)
#include "tst_gl_cylinderview.moc"
