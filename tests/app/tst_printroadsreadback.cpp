// 打印, 打印预览 and 输出到图片 from the real window, every dialog answered through the modal seam:
// a generated hole and a sediment recording printed to PDF files that poppler reads back (the
// title, the information fields and every value the page shows, the hole's section images),
// the preview's one page, nothing printed without a file or after a cancel, the printout laid out
// and placed on the sheet as the picture of the page, the image export's options by view and its
// picture at the A4 size, and its failure box.
#include "ReadBack.h"
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "dialogs/GainSettingWidget.h"
#include "platform/DataDirs.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "tools/synth/Synth.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QImageReader>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// The texts of the page's shown cells, as the window's page of the open file shows them.
QStringList shownTexts()
{
    FYKPrintPreivewWidget page(CurrentFileInfo::instance()->fileHeader(), 96);
    QStringList texts;
    for (int c = 0; c < FYKPrintPreivewWidget::VolumeTitle; ++c) {
        QLabel *cell = page.cell(FYKPrintPreivewWidget::Cell(c));
        if (cell->isVisibleTo(&page) && !cell->property("dummyInVisible").toBool() && !cell->text().trimmed().isEmpty())
            texts << cell->text();
    }
    texts << page.titleLabel()->text();
    return texts;
}

} // namespace

class TstPrintRoadsReadback : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    UrlRecorder m_urls;
    _report_options m_saved{};
    QString m_pdf;            // the print dialog's answer
    QString m_imageAnswer;    // the file dialog's answer
    QStringList m_boxes;      // message boxes shown
    int m_previewPages = -1;
    bool m_cancelPrint = false;
    int m_printerResolution = 0; // 0: the dialog's own

    QString writeHole(const QString &number, synth::Shape shape = synth::Shape::Round)
    {
        synth::HolePlan plan = synth::smallPlan(40, 200);
        plan.shape = shape;
        plan.number = number;
        plan.project = QStringLiteral("滨江大桥桩基工程");
        const QString path = m_dir.filePath(number + QStringLiteral(".fyk"));
        if (!synth::writeFyk(path, plan, synth::FileVersion::Ana20))
            qFatal("hole not written");
        return path;
    }

    void allOptions()
    {
        for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
            ReportOptions.bytes()[i] = 1;
        ReportOptions.bPnt3D = 0;
        ReportOptions.nDepthDecimalPlaces = 0;
        ReportOptions.nVerticalityDecimalPlaces = 0;
        ReportOptions.bReportLanguage = 0;
    }

    // The printed file's text holds every text the page shows.
    void checkPdf(const QString &pdf, const QStringList &texts)
    {
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf));
        const QString info = ReadBack::pdfInfo(pdf);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const QString raw = ReadBack::pdfText(pdf);
        const QString text = ReadBack::squeezed(raw);
        for (const QString &t : texts)
            QVERIFY2(text.contains(ReadBack::squeezed(t)), qPrintable(t + " not in " + text));
        // Numbers are searched and copied as they are: every number of the page is in the text
        // layer as plain digits, not only as glyphs that look like them.
        QString plain = raw;
        plain.remove(QRegularExpression(QStringLiteral("\\s")));
        static const QRegularExpression number(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
        for (const QString &t : texts)
            for (auto it = number.globalMatch(t); it.hasNext();) {
                const QString n = it.next().captured();
                QVERIFY2(plain.contains(n), qPrintable(n + " (of " + t + ") not in " + raw));
            }
        copyToShots(pdf);
    }

    // The printout kept in the shots folder for a person to look at.
    void copyToShots(const QString &pdf)
    {
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            const QString copy = QDir(shots).filePath(QStringLiteral("printed-") + QFileInfo(pdf).fileName());
            QFile::remove(copy);
            QFile::copy(pdf, copy);
        }
    }

    // pdfimages lists the section images: each as wide as the model's section images, together at
    // least every row of the recording in each of the four image columns (neighbouring bands
    // share a row).
    void checkSectionImages(const QString &pdf)
    {
        CurrentFileInfo *model = CurrentFileInfo::instance();
        QSet<int> widths;
        for (int d = 0; d < 4; ++d)
            widths << model->imageWidth(d);
        const QString list = ReadBack::pdfImages(pdf);
        int images = 0;
        qint64 rows = 0;
        for (const QString &line : list.split(QLatin1Char('\n'))) {
            const QStringList f = line.simplified().split(QLatin1Char(' '));
            if (f.size() < 5 || f[2] != QLatin1String("image"))
                continue;
            ++images;
            QVERIFY2(widths.contains(f[3].toInt()), qPrintable(line));
            rows += f[4].toInt();
        }
        QVERIFY2(images >= 4, qPrintable(list));
        QVERIFY2(rows >= 4 * qint64(model->groupCount()), qPrintable(list));
    }

private slots:
    void initTestCase()
    {
        fykInitResources();
        // The program's own font, as the page's texts are printed in it.
        applyApplicationFont(*qApp);
        QVERIFY(createDataDirs());
        QVERIFY(m_dir.isValid());
        m_saved = ReportOptions;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
        Modal::setFileHandler([this](const Modal::FileRequest &, QString *) { return m_imageAnswer; });
        Modal::setHandler([this](QDialog *dialog) -> int {
            if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
                if (m_cancelPrint)
                    return QDialog::Rejected;
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(m_pdf);
                if (m_printerResolution > 0)
                    print->printer()->setResolution(m_printerResolution);
                return QDialog::Accepted;
            }
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog)) {
                auto *widget = preview->findChild<QPrintPreviewWidget *>();
                widget->updatePreview();
                m_previewPages = widget->pageCount();
                return QDialog::Accepted;
            }
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                m_boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                return QMessageBox::Ok;
            }
            return QDialog::Rejected;
        });
    }

    void init()
    {
        m_boxes.clear();
        m_urls.urls.clear();
        m_previewPages = -1;
        m_cancelPrint = false;
        m_printerResolution = 0;
    }

    void cleanupTestCase()
    {
        Modal::setHandler({});
        Modal::setFileHandler({});
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ReportOptions = m_saved;
    }

    void holePrinted_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("averageTitle");
        QTest::newRow("hole") << int(synth::Shape::Round) << "ZK-21" << "平均孔径";
        QTest::newRow("trench") << int(synth::Shape::Trench) << "CC-21" << "平均槽宽";
    }

    // A calculated hole or trench printed to a PDF file, previewed as one page.
    void holePrinted()
    {
        QFETCH(int, shape);
        QFETCH(QString, number);
        QFETCH(QString, averageTitle);
        MainWindow window(writeHole(number, synth::Shape(shape)));
        allOptions();
        window.gainSettingWidget()->clickCalculate();
        const QStringList texts = shownTexts();
        QVERIFY(texts.contains(QStringLiteral("滨江大桥桩基工程")));
        QVERIFY(texts.contains(number));
        QVERIFY2(texts.contains(averageTitle), qPrintable(texts.join('|')));
        // The figures a reader searches the printout for are among them, as numbers: the design
        // size, the measured depth and the average, minimum and maximum (the page has no volume).
        {
            using Page = FYKPrintPreivewWidget;
            Page page(CurrentFileInfo::instance()->fileHeader(), 96);
            for (const Page::Cell c : {Page::DesignSizeValue, Page::MeasuredDepthValue, Page::AverageValue,
                                       Page::MinimumValue, Page::MaximumValue}) {
                const QString figure = page.cell(c)->text();
                QVERIFY2(figure.contains(QRegularExpression(QStringLiteral("^[1-9][0-9]*(\\.[0-9]+)?m+$"))),
                         qPrintable(figure));
                QVERIFY2(texts.contains(figure), qPrintable(figure));
            }
        }

        m_pdf = m_dir.filePath(number + QStringLiteral(".pdf"));
        window.action(QStringLiteral("actionFilePrint"))->trigger();
        checkPdf(m_pdf, texts);
        if (shape == int(synth::Shape::Round))  // a trench prints the sections of its one axis
            checkSectionImages(m_pdf);

        window.action(QStringLiteral("actionFilePrintPreview"))->trigger();
        QCOMPARE(m_previewPages, 1);

        // A cancelled dialog prints nothing.
        m_cancelPrint = true;
        m_pdf = m_dir.filePath(QStringLiteral("cancelled.pdf"));
        window.action(QStringLiteral("actionFilePrint"))->trigger();
        QVERIFY(!QFileInfo::exists(m_pdf));
    }

    // The printout is the page the image export draws: every word of the PDF (pdftotext -bbox)
    // stands where the page laid out for the picture puts it, for a printer at the dialog's own
    // resolution and at 1200 dpi, with the printer's margins; none leaves the page's margins or
    // the sheet. The widest form: every result, three decimals, four-figure values.
    void printedAsThePicture_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::newRow("the dialog's printer") << 0;
        QTest::newRow("1200 dpi") << 1200;
    }
    void printedAsThePicture()
    {
        QFETCH(int, resolution);
        synth::HolePlan plan = synth::smallPlan(60, 1200);
        plan.radius = 1.4;
        plan.designDiameterMM = 2800;
        plan.inclinationX = 0.02;
        plan.encoderSpacing = 480.0f;
        plan.number = QStringLiteral("ZK-31");
        const QString path = m_dir.filePath(QStringLiteral("ZK-31.fyk"));
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
        MainWindow window(path);
        allOptions();
        ReportOptions.nDepthDecimalPlaces = 1;
        ReportOptions.nVerticalityDecimalPlaces = 1;
        window.gainSettingWidget()->clickCalculate();
        const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
        header->fyk.dAvgDiameter = 2812.4;
        header->fyk.dAvgDiameterMin = 1126.0;
        header->fyk.dAvgDiameterMax = 1343.0;

        m_printerResolution = resolution;
        m_pdf = m_dir.filePath(QStringLiteral("ZK-31-%1.pdf").arg(resolution));
        window.action(QStringLiteral("actionFilePrint"))->trigger();
        copyToShots(m_pdf);
        const QVector<ReadBack::PdfWord> words = ReadBack::pdfWords(m_pdf);
        QVERIFY(words.size() > 40);

        // The form's cells as the page laid out for the picture places them, in points.
        using Page = FYKPrintPreivewWidget;
        setPrintScaleFactor(Page::kLayoutResolution / 96.0);
        Page page(header, Page::kLayoutResolution);
        const double pt = 72.0 / Page::kLayoutResolution;
        struct Placed {
            QString text;
            QRectF box; // where the cell's text may stand
        };
        QVector<Placed> placed;
        for (QLabel *label : page.findChildren<QLabel *>()) {
            if (!label->isVisibleTo(&page) || label->text().trimmed().isEmpty() || label->property("dummyInVisible").toBool()
                || !label->property("class").toString().startsWith(QLatin1String("form")))
                continue;
            const QRect r = label->contentsRect().translated(label->mapTo(&page, QPoint(0, 0)));
            placed.push_back({label->text(), QRectF(r.left() * pt, r.top() * pt, r.width() * pt, r.height() * pt)});
        }
        const double left = page.mmToPx(19.1) * pt - 1.0, right = 595.0 - left;
        QVector<bool> found(placed.size(), false);
        for (const ReadBack::PdfWord &w : words) {
            QVERIFY2(w.box.left() >= left && w.box.right() <= right && w.box.top() >= 0 && w.box.bottom() <= 842,
                     qPrintable(QStringLiteral("%1 at %2..%3").arg(w.text).arg(w.box.left()).arg(w.box.right())));
            // A word of a form cell lies in that cell, starting where the cell's text starts.
            // pdftotext may name a CJK glyph by its radical's code ("⼯" for "工").
            const QString word = w.text.normalized(QString::NormalizationForm_KC);
            for (const Placed &p : placed) {
                if (!p.text.contains(word) || !p.box.adjusted(-1, -2, 1, 2).contains(w.box.center()))
                    continue;
                found[int(&p - placed.data())] = true;
                QVERIFY2(w.box.left() >= p.box.left() - 1.0 && w.box.right() <= p.box.right() + 1.0,
                         qPrintable(QStringLiteral("%1 at %2..%3, its cell %4..%5")
                                        .arg(w.text).arg(w.box.left()).arg(w.box.right()).arg(p.box.left()).arg(p.box.right())));
                if (p.text.startsWith(word))
                    QVERIFY2(std::abs(w.box.left() - p.box.left()) <= 1.0,
                             qPrintable(QStringLiteral("%1 at %2, its cell's text at %3").arg(w.text).arg(w.box.left()).arg(p.box.left())));
                break;
            }
        }
        // Every shown cell's text is found at its place.
        for (int i = 0; i < placed.size(); ++i)
            QVERIFY2(found[i], qPrintable(placed[i].text + QStringLiteral(" not at its place")));
    }

    // A sediment recording printed: its title, fields and thickness.
    void sedimentPrinted()
    {
        synth::TczPlan plan;
        plan.points = 120;
        plan.thickness = 150;
        plan.profile = synth::TczProfile::Sediment;
        const QString path = m_dir.filePath(QStringLiteral("CZ-07.tcz"));
        QVERIFY(synth::writeTcz(path, plan));
        MainWindow window(path);
        allOptions();
        QVERIFY(!CurrentFileInfo::instance()->isCzDataEmpty());
        const QStringList texts = shownTexts();
        QVERIFY(texts.contains(QStringLiteral("0.15m")));
        m_pdf = m_dir.filePath(QStringLiteral("CZ-07.pdf"));
        window.action(QStringLiteral("actionFilePrint"))->trigger();
        checkPdf(m_pdf, texts);
    }

    // Without a file neither the printer nor the preview gets a page.
    void nothingWithoutAFile()
    {
        CurrentFileInfo::instance()->reset();
        CurrentFileInfo::instance()->setCzData({});
        MainWindow window(QString{});
        m_pdf = m_dir.filePath(QStringLiteral("empty.pdf"));
        window.action(QStringLiteral("actionFilePrint"))->trigger();
        QVERIFY(!QFileInfo::exists(m_pdf));
        window.action(QStringLiteral("actionFilePrintPreview"))->trigger();
        QCOMPARE(m_previewPages, 0);
    }

    // 输出到图片 onto a place it cannot write: the box says why, nothing is opened, an earlier
    // file of that name is left byte for byte and no temporary stays beside it.
    // 输出到图片 and 打印 to a PDF file that cannot be written: the failure box names the cause,
    // an earlier file stays as it was, no temporary is left, nothing is opened.
    void outputFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QString>("cause");
        const struct {
            const char *road;
            const char *suffix;
        } roads[] = {{"image", ".jpg"}, {"print", ".pdf"}};
        for (const auto &r : roads) {
            const QString suffix = QLatin1String(r.suffix);
            QTest::addRow("%s, missing folder", r.road)
                << r.road << "no-such-folder/ZK-23" + suffix << false << MainWindow::tr("目标文件夹不存在");
            QTest::addRow("%s, read-only target", r.road) << r.road << "ZK-23" + suffix << true << MainWindow::tr("目标文件为只读");
            QTest::addRow("%s, a folder as target", r.road)
                << r.road << "folder" + suffix << false << MainWindow::tr("目标是一个文件夹");
        }
    }

    void outputFailureSaysWhy()
    {
        QFETCH(QString, road);
        QFETCH(QString, target);
        QFETCH(bool, earlier);
        QFETCH(QString, cause);
        QTemporaryDir out;
        const QString path = out.filePath(target);
        const QByteArray before("an earlier file the output must not touch");
        if (earlier) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
            file.close();
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        if (target.startsWith(QLatin1String("folder")))
            QVERIFY(QDir(out.path()).mkpath(target));
        MainWindow window(writeHole(QStringLiteral("ZK-23")));
        QString failed;
        if (road == QLatin1String("image")) {
            m_imageAnswer = path;
            window.action(QStringLiteral("actionFileExportToImage"))->trigger();
            failed = MainWindow::tr("保存到图片失败");
        } else {
            m_pdf = path;
            window.action(QStringLiteral("actionFilePrint"))->trigger();
            failed = MainWindow::tr("打印失败");
        }
        QCOMPARE(m_boxes, QStringList{MainWindow::tr("提示") + "|" + failed + "\n" + cause});
        QVERIFY(m_urls.urls.isEmpty());
        if (earlier) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        for (const QString &name : QDir(out.path()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.endsWith(QLatin1String(".part")), qPrintable(name));
    }

    // 输出到图片: the page of the current view's picture at the A4 size, opened; the options keep
    // the view's choice; a file that cannot be written gets the failure box and is not opened.
    void imageExport()
    {
        MainWindow window(writeHole(QStringLiteral("ZK-22")));
        allOptions();
        window.adoptImageViewMode(4);
        m_imageAnswer = m_dir.filePath(QStringLiteral("ZK-22.jpg"));
        window.action(QStringLiteral("actionFileExportToImage"))->trigger();
        QCOMPARE(m_urls.urls, QList<QUrl>{QUrl::fromLocalFile(m_imageAnswer)});
        QCOMPARE(QImageReader(m_imageAnswer).size(), QSize(2480, 3508));
        QCOMPARE(QImageReader(m_imageAnswer).format(), QByteArray("jpeg"));
        QCOMPARE(int(ReportOptions.bPnt3D), 0);
        QCOMPARE(int(ReportOptions.bPYLines), 1);
        QCOMPARE(int(ReportOptions.bGray), 0);
        QVERIFY(m_boxes.isEmpty());

        window.adoptImageViewMode(1);
        m_imageAnswer = m_dir.filePath(QStringLiteral("missing/ZK-22.jpg"));
        window.action(QStringLiteral("actionFileExportToImage"))->trigger();
        QCOMPARE(m_boxes, QStringList{QStringLiteral("提示|保存到图片失败\n目标文件夹不存在")});
        QCOMPARE(m_urls.urls.size(), 1);
        QCOMPARE(int(ReportOptions.bPnt3D), 0);
        QCOMPARE(int(ReportOptions.bPYLines), 0);
        QCOMPARE(int(ReportOptions.bGray), 1);

        // No name chosen: nothing written, nothing asked.
        m_imageAnswer.clear();
        window.action(QStringLiteral("actionFileExportToImage"))->trigger();
        QCOMPARE(m_boxes.size(), 1);
    }
};

QTEST_MAIN(TstPrintRoadsReadback)
#include "tst_printroadsreadback.moc"
