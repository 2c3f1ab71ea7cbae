// The start-up steps: screen scale, catalogue choice, style sheet, font, start path, the
// resource tree; and the two small widgets of the shell (splitter, about box).
#include "app/AppStart.h"
#include "app/ShowAboutDialog.h"
#include "core/FykGlobals.h"
#include "widgets/MiniSplitter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTranslator>
#include <QtTest>

// Checks the start-up helpers one at a time, without starting the whole program, and then two
// small widgets. The tests share one application object, so its translators, style sheet and font
// outlive the test that changed them. The language goes back to Chinese after each test, while the
// tests that set a style sheet clear it themselves. Screen scaling is tested first as plain
// arithmetic and later together with the style sheet it drives. Chinese source strings double as
// the expected Chinese texts, because translate() returns its source text when no catalogue has an
// entry.
class TstAppStart : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, which look up catalogues, the style sheet and icons under ":/"
    // paths.
    void initTestCase() { fykInitResources(); }
    // QtTest calls this after each test function and each data row, even a failed one, so a test
    // that stops halfway in English does not pass its language on.
    void cleanup() { switchTranslator("zh_CN"); }

    void screenScale_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("factor");
        // Up to 1920 by 1080 the factor is exactly 1, though 200 dpi alone would ask for 200 / 96
        // = 2.08.
        QTest::newRow("full HD at any dpi") << 1920 << 1080 << 200.0 << 1.0;
        // The formula would give (768 / 1080 + 120 / 96) / 2 = 0.98 here, so this row shows that
        // small screens bypass it and never shrink the interface.
        QTest::newRow("small screen, high dpi") << 1366 << 768 << 120.0 << 1.0;
        // Above full HD the factor is the mean of the smallest and largest of dpi / 96, width /
        // 1920 and height / 1080. Here these are 1, 1.333 and 1.333, which gives 1.1667.
        QTest::newRow("2560x1440 at 96") << 2560 << 1440 << 96.0 << (1.0 + 2560.0 / 1920.0) / 2;
        // The ratios are 1.5, 2 and 2, so the result is (1.5 + 2) / 2 = 1.75, where a mean of all
        // three would give 1.83.
        QTest::newRow("4K at 144: middle value plays no part") << 3840 << 2160 << 144.0 << 1.75;
        QTest::newRow("1920x1200 at 96") << 1920 << 1200 << 96.0 << (1.0 + 1200.0 / 1080.0) / 2;
        QTest::newRow("one pixel wider uses the formula") << 1921 << 1080 << 96.0 << (1.0 + 1921.0 / 1920.0) / 2;
        // The dpi ratio 2 is the largest and the width ratio 1 the smallest. The height ratio
        // 1.0009 lies between them and drops out, leaving 1.5, yet it is this one extra pixel that
        // brings the formula into play.
        QTest::newRow("one pixel taller, 192 dpi") << 1920 << 1081 << 192.0 << (1.0 + 2.0) / 2;
    }
    void screenScale()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, dpi);
        QFETCH(double, factor);
        // The relative tolerance is about 1e-12, tight enough to tell the 1.00026 of the
        // 1921-pixel row from a plain 1.
        QVERIFY(qFuzzyCompare(computeScreenScale(width, height, dpi), factor));
    }

    void catalogueChoice()
    {
        QCOMPARE(catalogueFor("en_US"), QStringLiteral(":/Resources/translations/lan_en.qm"));
        QCOMPARE(catalogueFor("zh_CN"), QStringLiteral(":/Resources/translations/lan_chs.qm"));
        QCOMPARE(catalogueFor("EN_us"), QString()); // compared case-sensitively
        QVERIFY(QFile::exists(catalogueFor("en_US")));
        QVERIFY(!QFile::exists(catalogueFor("zh_CN"))); // absent by design: the sources are Chinese

        switchTranslator("en_US");
        // The first argument is the translation context. The lookups below span several contexts,
        // so a catalogue lacking one of them returns the Chinese source and fails.
        QCOMPARE(QCoreApplication::translate("MainWindow", "打开文件"), QStringLiteral("Open"));
        QCOMPARE(QCoreApplication::translate("QObject", "警告"), QStringLiteral("Warning"));
        QCOMPARE(QCoreApplication::translate("QObject", "已经有一个实例正在运行!"),
                 QStringLiteral("One instance is already running!"));
        QCOMPARE(QCoreApplication::translate("FileListWidget", "当前目录"), QStringLiteral("Current Directory"));
        QCOMPARE(QCoreApplication::translate("ShowCkInfoWidget", "成孔(成槽)数据文件"), QStringLiteral("FYK Files"));
        QCOMPARE(QCoreApplication::translate("ShowAboutDialog", "关于软件"), QStringLiteral("About the Software"));
        QCOMPARE(QCoreApplication::translate("MainWindow", "成孔成渣数据文件"), QStringLiteral("FYK & TCZ Files"));

        switchTranslator("fr_FR"); // an unknown language keeps what is loaded
        QCOMPARE(QCoreApplication::translate("MainWindow", "打开文件"), QStringLiteral("Open"));

        // There is no Chinese catalogue to load, so this switch has to take the English one out.
        // If it stayed installed, the next lookup would still return "Open".
        switchTranslator("zh_CN");
        QCOMPARE(QCoreApplication::translate("MainWindow", "打开文件"), QStringLiteral("打开文件"));
    }

    // Qt's own texts (file dialogs, standard buttons) speak the chosen language too, and
    // follow every switch.
    void qtTextsFollowTheLanguage()
    {
        QVERIFY2(QFile::exists(qtCatalogueFor("zh_CN")), qPrintable(qtCatalogueFor("zh_CN")));
        // Qt's built-in texts are already English, so English needs no catalogue and gets an empty
        // path.
        QCOMPARE(qtCatalogueFor("en_US"), QString());
        QCOMPARE(qtCatalogueFor("EN_us"), QString());
        // One character in this range of Chinese ideographs is enough for a text to count as
        // translated.
        const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        // Builds new dialogs on each call, because their texts are fetched when the widgets are
        // created and so show the translators installed at that moment.
        auto texts = []() {
            QFileDialog dialog(nullptr, QString(), QString());
            // The labels looked up by object name exist in Qt's own widget dialog. A native dialog
            // would have no such children, and findChild would return null.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            QStringList out;
            out << dialog.findChild<QLabel *>("lookInLabel")->text() << dialog.findChild<QLabel *>("fileNameLabel")->text();
            QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            out << box.button(QDialogButtonBox::Ok)->text() << box.button(QDialogButtonBox::Cancel)->text();
            return out;
        };
        switchTranslator("zh_CN");
        for (const QString &t : texts())
            QVERIFY2(chinese.match(t).hasMatch(), qPrintable(t));
        switchTranslator("en_US");
        QCOMPARE(texts(), QStringList({"Look in:", "File &name:", "OK", "Cancel"}));
        // Chinese is loaded before the unknown language this time, so a silent fall back to
        // English would show.
        switchTranslator("zh_CN");
        switchTranslator("fr_FR"); // an unknown language keeps what is loaded
        for (const QString &t : texts())
            QVERIFY2(chinese.match(t).hasMatch(), qPrintable(t));
    }

    void styleSheetIsScaled()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        QFile file(":/Resources/qss/default.qss");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString original = QString::fromUtf8(file.readAll());

        // A factor of 1 must give back the sheet character for character, which also rules out
        // reformatting.
        QVERIFY(applyStyleSheet(*app, 1.0));
        QCOMPARE(app->styleSheet(), original);

        // At 1.75 the sizes 20, 3, 2 and 1 become 35, 5.25, 3.5 and 1.75, rounded to 35, 5, 4 and
        // 2. Zero stays zero.
        QVERIFY(applyStyleSheet(*app, 1.75));
        const QString scaledSheet = app->styleSheet();
        for (const char *expected : {"width: 35px;", "min-height: 35px;", "margin: 0px 2px 0px 4px;",
                                     "margin: 4px 0px 2px 0px;", "border-radius: 5px;", "border: 2px solid gray;",
                                     "width: 5px;", "height: 0px;"})
            QVERIFY2(scaledSheet.contains(QLatin1String(expected)), expected);
        QVERIFY(!scaledSheet.contains("20px"));
        // The sheet belongs to the application and would restyle the widgets of later tests.
        app->setStyleSheet(QString());
    }

    // Every pixel size of the sheet, in order, for the factor of a real screen. The factor
    // reaches the sheet narrowed to single precision: at 2560 x 1440 (7/6) three pixels are
    // 3.4999999 and stay 3, where the double factor would give 3.5000000000000004 and round to 4.
    void styleSheetPixelSizesForAScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QStringList>("sizes");
        // width, min-height, margin (4), radius, heights 0, 0, arrow border/width/height,
        // height, min-width, margin (4), radius, widths 0, 0
        QTest::newRow("full HD keeps the sheet") << 1920 << 1080 << 96.0
            << QStringList{"20", "20", "0", "1", "0", "2", "3", "0", "0", "1", "3", "3", "20", "20",
                           "2", "0", "1", "0", "3", "0", "0"};
        // With 7/6, 20 becomes 23.33 and is written as 23, while 1 and 2 round back to themselves.
        QTest::newRow("2560x1440 at 96") << 2560 << 1440 << 96.0
            << QStringList{"23", "23", "0", "1", "0", "2", "3", "0", "0", "1", "3", "3", "23", "23",
                           "2", "0", "1", "0", "3", "0", "0"};
        QTest::newRow("4K at 144") << 3840 << 2160 << 144.0
            << QStringList{"35", "35", "0", "2", "0", "4", "5", "0", "0", "2", "5", "5", "35", "35",
                           "4", "0", "2", "0", "5", "0", "0"};
    }
    void styleSheetPixelSizesForAScreen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, dpi);
        QFETCH(QStringList, sizes);
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        // Feeds the computed factor straight into the sheet, so both steps are checked as a chain.
        QVERIFY(applyStyleSheet(*app, computeScreenScale(width, height, dpi)));
        QStringList found;
        // Captures the digits without the unit. Since the whole list is compared in order, a lost,
        // added or swapped size fails as well as a wrong one.
        const QRegularExpression pixelSize(QStringLiteral("(\\d+)px"));
        auto it = pixelSize.globalMatch(app->styleSheet());
        while (it.hasNext())
            found << it.next().captured(1);
        // Cleared before the comparison, because a failing QCOMPARE returns at once and would
        // leave the sheet in place.
        app->setStyleSheet(QString());
        QCOMPARE(found, sizes);
    }

    void chineseTextsRenderInTheApplicationFont()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        applyApplicationFont(*app);
        const QFont font = QApplication::font();
        // QFont::family() gives the requested name, whether or not the system has that font. The
        // checks below look at the font really used.
        QCOMPARE(font.family(), QStringLiteral("微软雅黑"));
        QCOMPARE(font.pixelSize(), scaled(13));
        QCOMPARE(font.weight(), int(QFont::Normal));
        const QFontMetrics metrics(font);
        // Tests character by character, so a failure names the missing one.
        for (const QChar c : QStringLiteral("成孔成槽数据分析软件当前目录"))
            QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
        // QFontInfo reports the font the system matched to the request, and a substitute is
        // accepted if its name points to a Chinese face.
        QVERIFY2(QFontInfo(font).family().contains("CJK") || QFontInfo(font).family().contains("Hei"),
                 qPrintable(QFontInfo(font).family()));
    }

    void startPathIsTheOnlyArgument()
    {
        QByteArray program("FykAnalysis");
        // The path mixes Chinese characters with a space and is passed as UTF-8 bytes, so both the
        // decoding and the handling of a single argument are covered.
        QByteArray path = QStringLiteral("/tmp/测试 孔/R.fyk").toUtf8();
        QByteArray extra("more");
        char *one[] = {program.data(), nullptr};
        char *two[] = {program.data(), path.data(), nullptr};
        char *three[] = {program.data(), path.data(), extra.data(), nullptr};
        QCOMPARE(startPathFromArgs(1, one), QString());
        QCOMPARE(startPathFromArgs(2, two), QStringLiteral("/tmp/测试 孔/R.fyk"));
        // With two arguments after the program name neither is taken, not even the first.
        QCOMPARE(startPathFromArgs(3, three), QString());
    }

    void iconsAreInTheResourceTree()
    {
        for (const char *name : {"open_ali", "save_ali", "save_as_ali", "print_setup_ali", "print_preview_ali",
                                 "print_ali", "export_word_ali", "export_image_ali", "export_excel_ali",
                                 "wavelist_ali", "color_image", "gray_image", "emulate_3d", "data_list_ali", "hdv",
                                 "pencil", "undo", "redo", "setting"}) {
            const QImage image(QStringLiteral(":/images/Resources/png/%1.png").arg(QLatin1String(name)));
            QVERIFY2(!image.isNull(), name);
            QVERIFY(image.width() >= 32 && image.width() == image.height());
            // Something is drawn: not a blank square.
            bool painted = false;
            // Samples every fourth pixel in both directions and stops at the first that is not
            // fully transparent, so a 32 by 32 icon costs at most 64 reads.
            for (int y = 0; y < image.height() && !painted; y += 4)
                for (int x = 0; x < image.width() && !painted; x += 4)
                    painted = qAlpha(image.pixel(x, y)) > 0;
            QVERIFY2(painted, name);
        }
        for (const char *absent : {"show_section", "zoomup", "zoomdown", "info"})
            QVERIFY(!QFile::exists(QStringLiteral(":/images/Resources/png/%1.png").arg(QLatin1String(absent))));
    }

    void splitterPanesNeverCollapse()
    {
        // The handle is moved as a drag moves it; the mover is protected.
        struct Probe : MiniSplitter
        {
            using MiniSplitter::moveSplitter;
        };
        Probe splitter;
        splitter.setOrientation(Qt::Horizontal);
        // Created without a parent; addWidget() hands both panes to the splitter, which deletes
        // them with itself.
        auto *left = new QWidget;
        auto *right = new QWidget;
        left->setMinimumWidth(40);
        right->setMinimumWidth(60);
        splitter.addWidget(left);
        splitter.addWidget(right);
        splitter.resize(400, 100);
        splitter.show();
        // Pane widths and the grabbed image depend on a finished layout, so the test waits until
        // the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        QCOMPARE(splitter.handleWidth(), 1);
        QVERIFY(!splitter.childrenCollapsible());

        // Handle 1 is the one between the two panes. Dragging it to either end must stop at that
        // pane's minimum width, 40 on the left and 60 on the right, instead of hiding the pane.
        splitter.moveSplitter(0, 1);
        QCOMPARE(left->width(), 40);
        splitter.moveSplitter(400, 1);
        QCOMPARE(right->width(), 60);

        // One black pixel column between the panes.
        splitter.moveSplitter(200, 1);
        const QImage image = splitter.grab().toImage();
        // The handle is wider for the mouse; only its contents, one pixel, is drawn.
        QSplitterHandle *handle = splitter.handle(1);
        QVERIFY(handle->testAttribute(Qt::WA_MouseNoMask));
        QCOMPARE(handle->contentsRect().width(), 1);
        // Adds the contents offset to the handle's own position, giving the drawn column in the
        // splitter's coordinates, which the grabbed image uses.
        const int x = handle->geometry().x() + handle->contentsRect().x();
        QCOMPARE(QColor(image.pixel(x, 50)), QColor(Qt::black));
        // The neighbours on both sides must not be black, otherwise a line wider than one pixel
        // would pass.
        QVERIFY(QColor(image.pixel(x - 1, 50)) != QColor(Qt::black));
        QVERIFY(QColor(image.pixel(x + 1, 50)) != QColor(Qt::black));
    }

    void aboutBoxRetitlesOnLanguageChange()
    {
        ShowAboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("关于软件"));
        switchTranslator("en_US");
        QCoreApplication::processEvents();
        QEvent change(QEvent::LanguageChange);
        // The dialog is never shown, so the event is also sent to it directly and the new title
        // does not hang on Qt's own delivery.
        QApplication::sendEvent(&dialog, &change);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About the Software"));
        QCOMPARE(dialog.findChild<QLabel *>("labelSoftwareVersion")->text(), QStringLiteral("KR-Merivo V5.2.7234"));
    }
};

// With the widgets module in use this creates a QApplication, which the casts of the application
// instance above rely on.
QTEST_MAIN(TstAppStart)
#include "tst_appstart.moc"
