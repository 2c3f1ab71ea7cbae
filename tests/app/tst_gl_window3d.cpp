// The 3D model in the real window under a display with OpenGL: 柱状图 shows a generated round
// hole, trench and square pile as the model with its ruler and, under the mouse, the plan view;
// the page's report picture is written; with 打印柱状图 on, the printout and the Word report's
// picture carry the model in their 3D column, whichever view is in front; an image export and a
// printout taken from the shown model leave its frame on screen as it was; the view's context is
// made behind the shown window, and the first switch then shows the model at the view's size.
// Screenshots of each go to the shots folder.
#include "DocxContent.h"
#include "ReadBack.h"
#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "dialogs/ShowProgressDialog.h"
#include "platform/DataDirs.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "widgets/ModalSeam.h"
#include "common/app/WindowTestEnv.h"
#include "common/views/GlFrame.h"
#include "common/views/GrabProbe.h"
#include "common/views/TextFit.h"
#include "core/CurrentFileInfo.h"
#include "tools/synth/Synth.h"
#include "views/COpenGLControl.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QAction>
#include <QDesktopServices>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QDir>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

using glframe::frameAsItStands;

// The one name "<project>_<number>_histo.jpg" in the cache folder that every recording of a hole
// would share (its separators made '_', as the program names its pictures there).
QString sharedSnapshotPath(const FileHeaderPtr &header)
{
    const auto part = [](QString s) {
        for (QChar &c : s)
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char('_');
        return s;
    };
    return QStringLiteral("%1%2_%3_histo.jpg")
        .arg(cacheDir(), part(getProjectName(header)), part(getHoleNumber(header)));
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// What the user set on the view and what a frame is drawn from.
QString cameraText(const HoleCamera3D &c)
{
    return QStringLiteral("zoom %1 rotation %2 scroll %3 zoomH %4 zoomV %5 cos %6 first %7 hover %8 viewport %9x%10")
        .arg(double(c.zoom())).arg(double(c.rotation())).arg(double(c.scrollY())).arg(double(c.zoomH()))
        .arg(double(c.zoomV())).arg(double(c.cosTilt())).arg(c.firstVisible()).arg(c.hoverSection())
        .arg(c.viewportWidth()).arg(c.viewportHeight());
}

// Answers the output roads' dialogs while it lives: the save dialog with `file`, the print dialog
// with a PDF printer writing `pdf`, the progress overlay once its outcome shows; what the roads
// hand to the desktop is taken. Afterwards the report options are as they were and dialogs are
// refused again, however the test ended.
class OutputAnswers
{
public:
    OutputAnswers(const QString &file, const QString &pdf) : m_file(file), m_pdf(pdf)
    {
        Modal::setFileHandler([this](const Modal::FileRequest &, QString *) { return m_file; });
        Modal::setHandler([this](QDialog *dialog) -> int {
            if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(m_pdf);
                return QDialog::Accepted;
            }
            if (qobject_cast<ShowProgressDialog *>(dialog)) {
                WindowTestEnv::outcomeOf(dialog);
                return QDialog::Accepted;
            }
            qWarning() << "unexpected dialog" << dialog->windowTitle();
            return QDialog::Rejected;
        });
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_sink, "deleteLater");
    }
    ~OutputAnswers()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        Modal::setHandler({});
        Modal::setFileHandler({});
        ReportOptions = m_saved;
        WindowTestEnv::refuseDialogs();
    }
    OutputAnswers(const OutputAnswers &) = delete;
    OutputAnswers &operator=(const OutputAnswers &) = delete;

private:
    QString m_file;
    QString m_pdf;
    const _report_options m_saved = ReportOptions;
    QObject m_sink;
};

} // namespace

class TstGlWindow3D : public QObject
{
    Q_OBJECT

    // The model's direction labels are the page's text, as tall as the depth ruler's figures
    // (not the picture's glyphs stretched with it), right of the ruler and inside the page's
    // right rule.
    void checkDirectionLabels(const QString &pdf)
    {
        const QVector<ReadBack::PdfWord> words = ReadBack::pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        // The ruler: the column holding the most one- or two-digit words.
        QMap<int, QVector<ReadBack::PdfWord>> columns;
        for (const ReadBack::PdfWord &w : words)
            if (QRegularExpression(QStringLiteral("^[0-9]{1,2}$")).match(w.text).hasMatch())
                columns[int(std::lround(w.box.center().x() / 4.0))].push_back(w);
        QVector<ReadBack::PdfWord> ruler;
        for (const auto &column : columns)
            if (column.size() > ruler.size())
                ruler = column;
        QVERIFY2(ruler.size() >= 5, "no depth ruler in the text layer");
        double rulerRight = 0.0, rulerHeight = 0.0;
        for (const ReadBack::PdfWord &w : ruler) {
            rulerRight = std::max(rulerRight, w.box.right());
            rulerHeight += w.box.height() / ruler.size();
        }
        const double pageRight = (210.0 - 19.1) / 25.4 * 72.0;
        QStringList found;
        for (const ReadBack::PdfWord &w : words) {
            if (!QStringList{"X", "X'", "Y", "Y'"}.contains(w.text))
                continue;
            found << w.text;
            QVERIFY2(std::abs(w.box.height() - rulerHeight) <= rulerHeight * 0.15,
                     qPrintable(QStringLiteral("%1 is %2 pt high, the ruler's figures %3 pt")
                                    .arg(w.text).arg(w.box.height()).arg(rulerHeight)));
            QVERIFY2(w.box.left() > rulerRight && w.box.right() <= pageRight + 0.5,
                     qPrintable(QStringLiteral("%1 from %2 to %3 pt; ruler ends at %4, the page at %5")
                                    .arg(w.text).arg(w.box.left()).arg(w.box.right()).arg(rulerRight).arg(pageRight)));
        }
        found.sort();
        QCOMPARE(found, (QStringList{"X", "X'", "Y", "Y'"}));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
    }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }

    void shapesInTheWindow_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("name");
        QTest::newRow("round hole") << int(synth::Shape::Round) << QStringLiteral("round");
        QTest::newRow("trench") << int(synth::Shape::Trench) << QStringLiteral("trench");
        QTest::newRow("square pile") << int(synth::Shape::SquarePile) << QStringLiteral("square");
    }
    void shapesInTheWindow()
    {
        QFETCH(int, shape);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name + QStringLiteral(".fyk"));
        synth::HolePlan plan;
        plan.points = 300;
        plan.shape = synth::Shape(shape);
        plan.radiusAmplitude = 0.08;
        plan.radiusPeriod = 3.0;
        plan.inclinationX = 0.01;
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));

        MainWindow w{path};
        w.resize(1600, 1000);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.action(QStringLiteral("activeView3DGraph"))->trigger();
        ShowCkWaveDataWidget *page = w.ckPage();
        QCOMPARE(page->viewMode(), 3);
        auto *view = qobject_cast<COpenGLControl *>(page->waveWidget()->modelView());
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->model().sectionCount(), 300);
        QCOMPARE(view->model().isRound(), shape == int(synth::Shape::Round));

        // The mouse over the model a fifth of the way down: the red line, the cross and the plan view.
        view->grabFramebuffer();
        const QPoint at(view->width() / 3, view->height() / 3);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QTest::qWait(50);
        const QImage frame = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        QVERIFY(view->camera().hoverSection() >= 0);
        int white = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                white += frame.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        QVERIFY(white < frame.width() * frame.height() * 97 / 100);

        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            w.grab().save(shots + QStringLiteral("/window3d-") + name + QStringLiteral(".png"));
            if (shape == int(synth::Shape::Round))
                QVERIFY(page->save3DImage(shots + QStringLiteral("/window3d-histo.jpg")));
        }
        QVERIFY(page->save3DImage(dir.filePath(QStringLiteral("histo.jpg"))));
    }

    void contextMadeBehindTheShownWindow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ahead.fyk"));
        synth::HolePlan plan;
        plan.points = 120;
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
        MainWindow w{path};
        w.resize(1600, 1000);
        auto *view = qobject_cast<COpenGLControl *>(w.ckPage()->waveWidget()->modelView());
        QVERIFY(view && !view->hasContext());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(view->hasContext());
        QVERIFY(!view->isVisible());
        QVERIFY(w.ckPage()->viewMode() != 3);

        bool shown = false;
        connect(view, &QOpenGLWidget::frameSwapped, this, [&shown] { shown = true; });
        w.action(QStringLiteral("activeView3DGraph"))->trigger();
        QTRY_VERIFY(shown);
        // What the window shows is the view's own frame at its size, with the ruler and the
        // direction cross (black), not a frame drawn while it was hidden.
        const QImage frame = frameAsItStands(view);
        QCOMPARE(frame.size(), view->size() * view->devicePixelRatio());
        QCOMPARE(frame, view->grabFramebuffer().convertToFormat(QImage::Format_RGB32));
        QVERIFY(grabprobe::countColour(frame, Qt::black, 40) > 500);
    }

    // The model shown, turned, zoomed and with a section under the mouse: after 输出到图片 and
    // after 打印 the frame the window shows is the one before (not the report's picture left in
    // it), and the next frame drawn is that frame again (camera, labels and ruler as they were).
    void exportsLeaveTheShownModelAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shown.fyk"));
        synth::HolePlan plan;
        plan.points = 120;
        plan.radiusAmplitude = 0.08;
        plan.radiusPeriod = 3.0;
        plan.inclinationX = 0.01;
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
        const QString jpg = dir.filePath(QStringLiteral("page.jpg"));
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        const OutputAnswers answers(jpg, pdf);
        {
            MainWindow w{path};
            w.resize(1600, 1000);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.action(QStringLiteral("activeView3DGraph"))->trigger();
            auto *view = qobject_cast<COpenGLControl *>(w.ckPage()->waveWidget()->modelView());
            QVERIFY(view && view->isVisible());
            QCOMPARE(view->model().sectionCount(), 120);
            view->grabFramebuffer();
            const QPoint at(view->width() / 3, view->height() / 3);
            sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            sendMouse(view, QEvent::MouseMove, at + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
            sendMouse(view, QEvent::MouseButtonRelease, at + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
            sendMouse(view, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
            sendMouse(view, QEvent::MouseMove, at - QPoint(0, 10), Qt::NoButton, Qt::RightButton);
            sendMouse(view, QEvent::MouseButtonRelease, at - QPoint(0, 10), Qt::RightButton, Qt::NoButton);
            sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            QCoreApplication::processEvents();
            const QImage shown = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
            const QString camera = cameraText(view->camera());
            QVERIFY2(view->camera().hoverSection() > 0 && view->camera().zoom() > 1.0f, qPrintable(camera));
            QCOMPARE(frameAsItStands(view), shown);

            const struct {
                const char *action;
                QString written;
            } outputs[] = {{"actionFileExportToImage", jpg}, {"actionFilePrint", pdf}};
            for (const auto &output : outputs) {
                w.action(QString::fromLatin1(output.action))->trigger();
                QVERIFY2(QFileInfo(output.written).size() > 0, output.action);
                QVERIFY(ReportOptions.bPnt3D != 0);
                QVERIFY2(frameAsItStands(view) == shown, output.action);
                QCoreApplication::processEvents();
                QCOMPARE(cameraText(view->camera()), camera);
                QVERIFY2(view->grabFramebuffer().convertToFormat(QImage::Format_RGB32) == shown, output.action);
                QCOMPARE(cameraText(view->camera()), camera);
            }
            const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
            if (!shots.isEmpty() && QDir().mkpath(shots))
                w.grab().save(shots + QStringLiteral("/window3d-after-export-and-print.png"));
        }
    }

    // 打印柱状图 on while the section view is in front: the printout's page holds the model's
    // picture (pdfimages lists it at the snapshot's size), and the Word report's picture has
    // the model in its 3D column.
    void reportColumnWithoutTheView()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("column.fyk"));
        synth::HolePlan plan;
        plan.points = 200;
        plan.radiusAmplitude = 0.08;
        plan.radiusPeriod = 3.0;
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
        const QString pdf = dir.filePath(QStringLiteral("column.pdf"));
        const QString docx = dir.filePath(QStringLiteral("column.docx"));
        const OutputAnswers answers(docx, pdf);
        ReportOptions.bPnt3D = 1;
        ReportOptions.bGray = 1;
        ReportOptions.bPYLines = 0;

        {
            MainWindow w{path};
            w.resize(1600, 1000);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
            QVERIFY(w.ckPage()->viewMode() != 3);
            // The printout takes its snapshot in a folder of its own, never under the name all
            // recordings of this hole share.
            const QString shared = sharedSnapshotPath(CurrentFileInfo::instance()->fileHeader());
            QFile::remove(shared);

            w.action(QStringLiteral("actionFilePrint"))->trigger();
            QVERIFY(!QFileInfo::exists(shared));
            const QString snapshot = dir.filePath(QStringLiteral("snapshot.jpg"));
            QVERIFY(w.ckPage()->save3DImage(snapshot));
            const QImage model = FYKPrintPreivewWidget::cropToContent(QImage(snapshot));
            QVERIFY2(!model.isNull(), qPrintable(snapshot));
            const QString images = ReadBack::pdfImages(pdf);
            QVERIFY2(images.contains(QRegularExpression(QStringLiteral("image\\s+%1\\s+%2\\s")
                                                            .arg(model.width())
                                                            .arg(model.height()))),
                     qPrintable(images));
            checkDirectionLabels(pdf);
            const QString shotsDir = qEnvironmentVariable("FYK_SHOTS_DIR");
            if (!shotsDir.isEmpty() && QDir().mkpath(shotsDir)) {
                QFile::remove(shotsDir + QStringLiteral("/printed-3d-column.pdf"));
                QFile::copy(pdf, shotsDir + QStringLiteral("/printed-3d-column.pdf"));
            }
            {
                // On the page at 300 dpi the labels keep the text rules: none over another text,
                // none leaving the page.
                const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
                setPrintScaleFactor(300 / 96.0);
                FYKPrintPreivewWidget page(header, 300);
                page.setHistogramImage(snapshot);
                QCOMPARE(page.histogramLabels().size(), 4);
                paintrec::RecordingPaintDevice device(FYKPrintPreivewWidget::a4Pixels(300), 96);
                {
                    QPainter painter(&device);
                    FYKPrintPreivewWidget::renderReportPage(header, &painter, &page);
                }
                const QStringList faults = textfit::faults(device.recording(), QStringLiteral("printed page"));
                QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            }

            w.action(QStringLiteral("actionFileExportToWord"))->trigger();
            QVERIFY(QFileInfo::exists(docx));
            // The 3D holder's place in the images row, from a page laid out as the picture's.
            setPrintScaleFactor(300 / 96.0);
            FYKPrintPreivewWidget page(CurrentFileInfo::instance()->fileHeader(), 300);
            page.fixImagesHeight();
            const QRect row = FYKPrintPreivewWidget::imagesRect(&page);
            QLabel *holder = page.holder(FYKPrintPreivewWidget::HistogramImage);
            QVERIFY(holder->isVisibleTo(&page));
            const QRect column(holder->mapTo(&page, QPoint(0, 0)) - row.topLeft(), holder->size());
            const QImage picture = QImage::fromData(DocxContent::pictureParts(docx).value(0)).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(picture.size(), row.size());
            int dark = 0;
            for (int y = column.top(); y <= column.bottom(); y += 4)
                for (int x = column.left() + 4; x < column.right() - 4; x += 4)
                    dark += qGray(picture.pixel(x, y)) < 200 ? 1 : 0;
            QVERIFY2(dark > column.width() * column.height() / 16 / 50, qPrintable(QString::number(dark)));
            const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
            if (!shots.isEmpty() && QDir().mkpath(shots))
                picture.save(shots + QStringLiteral("/word-picture-3d.png"));
        }
    }
};

QTEST_MAIN(TstGlWindow3D)
#include "tst_gl_window3d.moc"
