// The result panel and its direction sketch: the rows and words of each shape, the orientation
// of every X-direction code (mode, labels by position, the picture turned and kept at its size,
// the site word or the compass), the red label naming the focused direction in every orientation,
// the label of the direction the model's commands work on (set anew by every load),
// the shown values while the header keeps its exact ones, typed values marking the document
// through the model (only when the stored value changes) while a fill writes, marks and announces
// nothing and the announcement of a typed value does not refill the edit under the cursor, the
// orientation picture file in the program's cache folder (not written again for the same sketch),
// a null header, the screen factor and English.

#include "common/views/GrabProbe.h"
#include "common/views/RecordingPaintDevice.h"
#include "common/views/Retranslation.h"
#include "common/views/ScaleCheck.h"
#include "common/views/ViewFixture.h"

#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/DataDirs.h"
#include "platform/ui/FontSetup.h"
#include "views/CkResultInfoWidget.h"
#include "views/KCDirectionWidget.h"

#include <QDir>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/stat.h>

namespace {

class OptionsScope
{
public:
    OptionsScope() : m_options(ReportOptions) {}
    ~OptionsScope() { ReportOptions = m_options; }

private:
    _report_options m_options;
};

FileHeaderPtr headerOf(int shape, int xDirection = 0)
{
    FileHeaderPtr h = makeFileHeaderInfo();
    h->fyk.nHoleShape = int16_t(shape);
    h->fyk.nXDirectionCopy = xDirection;
    return h;
}

// The label rectangles of a 150 x 150 sketch at factor 1: bottom, right, top, left.
QRect labelRect(int position)
{
    switch (position) {
    case 0: return QRect(0, 129, 150, 20);
    case 1: return QRect(129, 0, 20, 150);
    case 2: return QRect(0, 0, 150, 20);
    default: return QRect(0, 0, 20, 150);
    }
}

// Pixels of the ball's colour (salmon at half strength over white) around p.
int ballPixels(const QImage &picture, const QPoint &p)
{
    return grabprobe::countColour(picture.convertToFormat(QImage::Format_RGB32), QRect(p - QPoint(1, 1), QSize(3, 3)),
                                  QColor(237, 186, 172), 20);
}

enum class Field { Max, Min, Volume, Verticality };

} // namespace

Q_DECLARE_METATYPE(Field)

class TstResultInfoWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pictures;

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        QVERIFY(createDataDirs());
        // The folder of the opened files: the orientation pictures must not go there.
        QVERIFY(m_pictures.isValid());
        QVERIFY(writeConfig(QStringLiteral("App"), QStringLiteral("fileDir"), m_pictures.path()));
    }

    void startsEmptyAndDisabled()
    {
        CkResultInfoWidget panel;
        for (QLineEdit *e : panel.findChildren<QLineEdit *>()) {
            QVERIFY(!e->isEnabled());
            QVERIFY(e->text().isEmpty());
        }
        QCOMPARE(panel.directionSketch()->pictureMode(), -1);
        QCOMPARE(panel.directionSketch()->size(), QSize(150, 150));
        QCOMPARE(panel.directionSketch()->property("class").toString(), QStringLiteral("kcImageWidget"));
        panel.setFileInfo(FileHeaderPtr());
        QVERIFY(!panel.averageEdit()->isEnabled());
        QVERIFY(panel.fileInfo().isNull());
        // Nothing but the white blank sketch.
        const paintrec::Recording rec = paintrec::record(*panel.directionSketch());
        QVERIFY(rec.texts().isEmpty());
    }

    void shapes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("average");
        QTest::addColumn<bool>("yRows");
        QTest::addColumn<bool>("volume");
        QTest::newRow("hole") << 0 << "成孔名称" << "孔径" << "平均值(mm)" << false << true;
        QTest::newRow("trench") << 1 << "成槽名称" << "槽宽" << "平均值(mm)" << false << false;
        QTest::newRow("square pile") << 2 << "方桩名称" << "长宽" << "平均值(X-X')(mm)" << true << false;
    }

    void shapes()
    {
        QFETCH(int, shape);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, average);
        QFETCH(bool, yRows);
        QFETCH(bool, volume);
        CkResultInfoWidget panel;
        panel.setAxisLabels(false);
        // A square pile first, so that a later shape must hide its rows again.
        panel.setFileInfo(headerOf(2));
        FileHeaderPtr h = headerOf(shape);
        h->fyk.dAvgDiameterYy = 777.0f;
        panel.setFileInfo(h);
        QCOMPARE(panel.nameLabel()->text(), name);
        QCOMPARE(panel.diameterGroup()->title(), group);
        QCOMPARE(panel.directionGroup()->title(), QStringLiteral("方位示意图"));
        QCOMPARE(panel.averageLabel()->text(), average);
        QCOMPARE(panel.axisLabels(), yRows);
        for (QWidget *w : std::initializer_list<QWidget *>{panel.yAverageLabel(), panel.yAverageEdit(), panel.yMaximumLabel(),
                                                           panel.yMaximumEdit(), panel.yMinimumLabel(), panel.yMinimumEdit()})
            QCOMPARE(w->isHidden(), !yRows);
        QCOMPARE(panel.yAverageEdit()->text(), yRows ? QStringLiteral("777") : QStringLiteral("0"));
        if (yRows)
            QCOMPARE(panel.yMaximumLabel()->text(), QStringLiteral("最大值(Y-Y')(mm)"));
        QCOMPARE(panel.volumeLabel()->isHidden(), !volume);
        QCOMPARE(panel.volumeEdit()->isHidden(), !volume);
        QVERIFY(panel.averageEdit()->isEnabled());
        QVERIFY(panel.nameEdit()->isEnabled());
        QVERIFY(panel.yMinimumEdit()->isEnabled());

        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QDir().mkpath(shots));
            panel.setFocusSectionIndex(1);
            panel.resize(260, panel.sizeHint().height());
            QVERIFY(panel.grab().save(QDir(shots).filePath(QStringLiteral("result-panel-shape%1.png").arg(shape))));
        }
    }

    void orientations_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("labels"); // bottom, right, top, left
        QTest::addColumn<int>("angle");
        QTest::newRow("0 X朝场内") << 0 << 0 << QStringList{"X", "Y", "X'", "Y'"} << 180;
        QTest::newRow("1 X'朝场内") << 1 << 0 << QStringList{"X'", "Y'", "X", "Y"} << 0;
        QTest::newRow("2 Y朝场内") << 2 << 0 << QStringList{"Y", "X'", "Y'", "X"} << 90;
        QTest::newRow("3 Y'朝场内") << 3 << 0 << QStringList{"Y'", "X", "Y", "X'"} << -90;
        QTest::newRow("4 X朝东") << 4 << 1 << QStringList{"Y'", "X", "Y", "X'"} << 90;
        QTest::newRow("5 X朝南") << 5 << 1 << QStringList{"X", "Y", "X'", "Y'"} << 180;
        QTest::newRow("6 X朝西") << 6 << 1 << QStringList{"Y", "X'", "Y'", "X"} << -90;
        QTest::newRow("7 X朝北") << 7 << 1 << QStringList{"X'", "Y'", "X", "Y"} << 0;
        QTest::newRow("9 unknown, right after start") << 9 << -1 << QStringList{"X", "Y", "X'", "Y'"} << 0;
    }

    void orientations()
    {
        QFETCH(int, code);
        QFETCH(int, mode);
        QFETCH(QStringList, labels);
        QFETCH(int, angle);
        CkResultInfoWidget panel;
        panel.setFileInfo(headerOf(0, code));
        KCDirectionWidget *sketch = panel.directionSketch();
        QCOMPARE(sketch->pictureMode(), mode);
        for (int p = 0; p < 4; ++p)
            QCOMPARE(sketch->axisName(p), labels[p]);
        QCOMPARE(sketch->picture().size(), QSize(150, 150));

        // The ball below the ring's centre turns with the picture.
        const QPoint centre(75, 75);
        const QPoint places[4] = {centre + QPoint(0, 38), centre + QPoint(-38, 0), centre + QPoint(0, -38), centre + QPoint(38, 0)};
        const int expected = angle == 0 ? 0 : angle == 90 ? 1 : angle == 180 ? 2 : 3;
        for (int i = 0; i < 4; ++i) {
            const int n = ballPixels(sketch->picture(), places[i]);
            QVERIFY2(i == expected ? n >= 5 : n == 0, qPrintable(QStringLiteral("place %1: %2 pixels").arg(i).arg(n)));
        }

        const paintrec::Recording rec = paintrec::record(*sketch);
        if (mode < 0) {
            QVERIFY(rec.texts().isEmpty());
            return;
        }
        for (int p = 0; p < 4; ++p) {
            bool found = false;
            for (const paintrec::Item &t : rec.textsEqual(labels[p]))
                found |= std::abs(t.rect.center().x() - labelRect(p).center().x()) <= 2
                         && std::abs(t.rect.center().y() - labelRect(p).center().y()) <= 2;
            QVERIFY2(found, qPrintable(labels[p]));
        }
        const paintrec::Item *site = rec.textAt(QStringLiteral("(场内)"));
        int compass = 0;
        for (const paintrec::Item &i : rec.images())
            compass += i.rect.toRect() == QRect(2, 2, 20, 28) ? 1 : 0;
        if (mode == 0) {
            QVERIFY(site);
            QVERIFY(site->rect.left() >= 85 - 1 && site->rect.center().y() > 129);
            QCOMPARE(compass, 0);
        } else {
            QVERIFY(!site);
            QCOMPARE(compass, 1);
        }
    }

    // The focused direction's own label turns red, wherever the orientation placed it.
    void highlightByName_data()
    {
        QTest::addColumn<int>("code");
        for (int code = 0; code < 8; ++code)
            QTest::newRow(qPrintable(QStringLiteral("code %1").arg(code))) << code;
    }

    void highlightByName()
    {
        QFETCH(int, code);
        CkResultInfoWidget panel;
        panel.setFileInfo(headerOf(0, code));
        KCDirectionWidget *sketch = panel.directionSketch();
        for (int direction = 0; direction < 4; ++direction) {
            panel.setFocusSectionIndex(direction);
            const paintrec::Recording rec = paintrec::record(*sketch);
            QVector<paintrec::Item> red;
            for (const paintrec::Item &t : rec.texts())
                if (t.penColor == QColor(Qt::red))
                    red << t;
            QCOMPARE(red.size(), 1);
            QCOMPARE(red[0].text, directionName(direction));
            int position = -1;
            for (int p = 0; p < 4; ++p)
                if (sketch->axisName(p) == directionName(direction))
                    position = p;
            QVERIFY(position >= 0);
            QVERIFY(std::abs(red[0].rect.center().x() - labelRect(position).center().x()) <= 2);
            QVERIFY(std::abs(red[0].rect.center().y() - labelRect(position).center().y()) <= 2);
        }
        panel.setFocusSectionIndex(7);
        for (const paintrec::Item &t : paintrec::record(*sketch).texts())
            QVERIFY(t.penColor != QColor(Qt::red));
    }

    // The sketch marks the model's current direction, whichever road sets it; a load starts
    // again at Y', and without a hole document nothing is marked.
    void highlightFollowsTheModelsDirection()
    {
        viewfixture::ViewFixture fx;
        CkResultInfoWidget panel;
        fx.loadHole(viewfixture::defaultPlan(20));
        panel.setFileInfo(CurrentFileInfo::instance()->fileHeader());
        KCDirectionWidget *sketch = panel.directionSketch();
        QCOMPARE(sketch->highlightIndex(), 0);
        for (int direction : {2, 1, 3, 0}) {
            CurrentFileInfo::instance()->setCurrentSectionIndex(direction);
            QCOMPARE(sketch->highlightIndex(), direction);
        }
        CurrentFileInfo::instance()->setCurrentSectionIndex(3);
        fx.loadHole(viewfixture::defaultPlan(12));
        QCOMPARE(sketch->highlightIndex(), 0);
        CurrentFileInfo::instance()->setCurrentSectionIndex(2);
        CurrentFileInfo::instance()->reset();
        QCOMPARE(sketch->highlightIndex(), -1);
    }

    void shownAndStored_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("byMax");
        QTest::addColumn<int>("option"); // the field's decimals option
        QTest::addColumn<QString>("text");
        QTest::newRow("largest, half up") << Field::Max << 1234.5f << false << 0 << "1235";
        QTest::newRow("smallest, -0.5 up to 0") << Field::Min << -0.5f << false << 0 << "0";
        QTest::newRow("volume, 2 decimals") << Field::Volume << 12.3456f << false << 0 << "12.35";
        QTest::newRow("volume, 3 decimals") << Field::Volume << 12.3456f << false << 1 << "12.346";
        QTest::newRow("verticality at the bottom") << Field::Verticality << 0.4567f << false << 0 << "0.46";
        QTest::newRow("verticality by the largest") << Field::Verticality << 0.4567f << true << 1 << "0.457";
    }

    // The panel shows the value rounded as the reports print it; the header keeps the exact
    // value the calculation stored. Filling writes, marks and announces nothing.
    void shownAndStored()
    {
        QFETCH(Field, field);
        QFETCH(float, value);
        QFETCH(bool, byMax);
        QFETCH(int, option);
        QFETCH(QString, text);
        OptionsScope options;
        ReportOptions.nDepthDecimalPlaces = field == Field::Volume ? uint8_t(option) : 0;
        ReportOptions.nVerticalityDecimalPlaces = field == Field::Verticality ? uint8_t(option) : 0;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(20));
        QVERIFY(hole.ok());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        QVERIFY(!model->isModified());
        _fyk_file_header &h = hole.header->fyk;
        h.bVerticalityByMax = byMax ? 1 : 0;
        h.fKMax = 9.0f;
        h.fKBottom = 9.0f;
        float *target = nullptr;
        QLineEdit *edit = nullptr;
        CkResultInfoWidget panel;
        switch (field) {
        case Field::Max: target = &h.dAvgDiameterMax; edit = panel.maximumEdit(); break;
        case Field::Min: target = &h.dAvgDiameterMin; edit = panel.minimumEdit(); break;
        case Field::Volume: target = &h.fVolume; edit = panel.volumeEdit(); break;
        case Field::Verticality: target = byMax ? &h.fKMax : &h.fKBottom; edit = panel.verticalityEdit(); break;
        }
        *target = value;
        const _fyk_file_header before = h;
        QSignalSpy header(CurrentFileInfo::notifier(), &DocumentNotifier::headerChanged);
        panel.setFileInfo(hole.header);
        QCOMPARE(edit->text(), text);
        QCOMPARE(*target, value);
        QVERIFY(std::memcmp(&before, &h, sizeof h) == 0);
        QCOMPARE(header.count(), 0);
        QVERIFY(!model->isModified());
        // Another value that shows as the same text: shown alike, kept as it is.
        *target = value + 0.0001f;
        panel.setFileInfo(hole.header);
        QCOMPARE(edit->text(), text);
        QCOMPARE(*target, value + 0.0001f);
        QCOMPARE(header.count(), 0);
        QVERIFY(!model->isModified());
    }

    // Typed values go through the model: the document is modified and the header holds them. The
    // model's announcement comes back to the panel as the page hands on every header, and must
    // not refill the edit being typed in.
    void typingMarksTheDocument()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(20));
        QVERIFY(hole.ok());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        _fyk_file_header &h = hole.header->fyk;
        h.bVerticalityByMax = 1;
        h.fKMax = 0.8f;
        h.fKBottom = 0.3f;
        CkResultInfoWidget panel;
        int refills = 0;
        const QMetaObject::Connection relay = connect(CurrentFileInfo::notifier(), &DocumentNotifier::headerChanged, &panel, [&] {
            ++refills;
            panel.setFileInfo(model->fileHeader());
        });
        QSignalSpy modified(CurrentFileInfo::notifier(), &DocumentNotifier::modifiedChanged);
        panel.setFileInfo(model->fileHeader());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.verticalityEdit()->text(), QStringLiteral("0.80"));
        QVERIFY(!model->isModified());

        panel.verticalityEdit()->setFocus();
        panel.verticalityEdit()->selectAll();
        QTest::keyClicks(panel.verticalityEdit(), QStringLiteral("1.5"));
        QCOMPARE(panel.verticalityEdit()->text(), QStringLiteral("1.5"));
        QCOMPARE(h.fKMax, 1.5f);
        QCOMPARE(h.fKBottom, 0.3f);
        QVERIFY(refills > 0);
        QVERIFY(model->isModified());
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.last().at(0).toBool(), true);

        // Typing that leaves the stored value as it was marks and announces nothing.
        model->markSaved();
        const int announced = refills;
        panel.verticalityEdit()->end(false);
        QTest::keyClicks(panel.verticalityEdit(), QStringLiteral("0"));
        QCOMPARE(panel.verticalityEdit()->text(), QStringLiteral("1.50"));
        QCOMPARE(h.fKMax, 1.5f);
        QVERIFY(!model->isModified());
        QCOMPARE(refills, announced);

        panel.averageEdit()->setFocus();
        panel.averageEdit()->selectAll();
        QTest::keyClicks(panel.averageEdit(), QStringLiteral("1250"));
        QCOMPARE(h.dAvgDiameter, 1250.0f);
        QCOMPARE(panel.averageEdit()->text(), QStringLiteral("1250"));
        // Emptied: 0.
        panel.averageEdit()->clear();
        QCOMPARE(h.dAvgDiameter, 0.0f);
        // The name is shown only.
        const QByteArray number(h.szNumber, sizeof h.szNumber);
        QTest::keyClicks(panel.nameEdit(), QStringLiteral("Z"));
        QCOMPARE(QByteArray(h.szNumber, sizeof h.szNumber), number);
        disconnect(relay);

        // A later file fills the panel afresh.
        model->markSaved();
        h.dAvgDiameter = 1111.0f;
        panel.setFileInfo(model->fileHeader());
        QCOMPARE(panel.averageEdit()->text(), QStringLiteral("1111"));
        QVERIFY(!model->isModified());
    }

    // A header that belongs to no open document takes typed values as they are and marks nothing.
    void headerOfNoDocument()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(20));
        QVERIFY(hole.ok());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        QSignalSpy header(CurrentFileInfo::notifier(), &DocumentNotifier::headerChanged);
        FileHeaderPtr own = headerOf(0);
        CkResultInfoWidget panel;
        panel.setFileInfo(own);
        panel.maximumEdit()->setText(QStringLiteral("1500"));
        QCOMPARE(own->fyk.dAvgDiameterMax, 1500.0f);
        QVERIFY(hole.header->fyk.dAvgDiameterMax != 1500.0f);
        QVERIFY(!model->isModified());
        QCOMPARE(header.count(), 0);
    }

    // Each header handed over leaves the sketch, drawn off screen, as <project>_<number>_infopic.jpg
    // of 120 x 120 in the program's cache folder, never in the folder of the opened files; the
    // red label is left out.
    void orientationPicture()
    {
        FileHeaderPtr h = headerOf(0, 3);
        setProjectName(h, QStringLiteral("Bridge"));
        setHoleNumber(h, QStringLiteral("P7"));
        CkResultInfoWidget panel;
        panel.setFocusSectionIndex(1);
        const QString path = cacheDir() + QStringLiteral("Bridge_P7_infopic.jpg");
        QFile::remove(path);
        panel.setFileInfo(h);
        QCOMPARE(getInfoPicImagePath(h), path);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage picture = reader.read();
        QCOMPARE(picture.size(), QSize(120, 120));
        // White around the dark ring, no red anywhere (the focused X label stays black).
        QVERIFY(grabprobe::near(picture.pixel(60, 2), Qt::white, 12));
        QCOMPARE(grabprobe::countColour(picture.convertToFormat(QImage::Format_RGB32), QColor(255, 0, 0), 70), 0);
        QVERIFY(grabprobe::countColour(picture.convertToFormat(QImage::Format_RGB32), Qt::black, 90) > 50);
        // The same sketch handed over again (an open hands its header twice) writes no new file
        // while the one written is there; a removed picture is written again.
        const auto inode = [&path] {
            struct stat st;
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
        };
        const qint64 first = inode();
        QVERIFY(first >= 0);
        panel.setFileInfo(h);
        QCOMPARE(inode(), first);
        QVERIFY(QFile::remove(path));
        panel.setFileInfo(h);
        QCOMPARE(QImage(path).size(), QSize(120, 120));
        // Another orientation, another picture.
        h->fyk.nXDirectionCopy = 4;
        panel.setFileInfo(h);
        QVERIFY(QImage(path) != picture);
        QCOMPARE(QDir(m_pictures.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }

    void sketchScale()
    {
        const scalecheck::WidgetMaker make = [] {
            auto *panel = new CkResultInfoWidget;
            FileHeaderPtr h = headerOf(0, 0);
            panel->setFileInfo(h);
            panel->setFocusSectionIndex(1);
            KCDirectionWidget *sketch = panel->directionSketch();
            sketch->setParent(nullptr);
            QFont font = sketch->font();
            font.setPixelSize(scaled(13));
            sketch->setFont(font);
            delete panel;
            return std::unique_ptr<QWidget>(sketch);
        };
        QCOMPARE(scalecheck::check(2.0, QSize(150, 150), make), QStringList());
        scalecheck::ScopedScaleFactors factor(2.0);
        CkResultInfoWidget panel;
        QCOMPARE(panel.directionSketch()->size(), QSize(300, 300));
        QCOMPARE(KCDirectionWidget::holeSketch().size(), QSize(300, 300));
        QCOMPARE(KCDirectionWidget::trenchSketch().format(), QImage::Format_RGB888);
    }

    void english()
    {
        CkResultInfoWidget panel;
        panel.setFileInfo(headerOf(1, 2));
        retranslation::EnglishScope english;
        QVERIFY(english.isLoaded());
        QCOMPARE(retranslation::cjkTexts(&panel), QStringList());
        QCOMPARE(panel.nameLabel()->text(), QStringLiteral("Slot Name"));
        QCOMPARE(panel.diameterGroup()->title(), QStringLiteral("Width"));
        // One rule for the title, with or without a language change.
        QCOMPARE(panel.directionGroup()->title(), QStringLiteral("Azimuth diagram"));
        QCOMPARE(panel.verticalityLabel()->text(), QStringLiteral("Verticality(%)"));
        const paintrec::Recording rec = paintrec::record(*panel.directionSketch());
        QVERIFY(rec.textAt(QStringLiteral("(Inside)")));
        QCOMPARE(retranslation::cjkTexts(rec), QStringList());
        panel.setFileInfo(headerOf(2));
        QCOMPARE(panel.averageLabel()->text(), QStringLiteral("AVG(X-X')(mm)"));
        QCOMPARE(panel.yMinimumLabel()->text(), QStringLiteral("MIN(Y-Y')(mm)"));
        QCOMPARE(panel.diameterGroup()->title(), QStringLiteral("Width & Height"));
        panel.setFileInfo(headerOf(0));
        QCOMPARE(panel.volumeLabel()->text(), QStringLiteral("Volume(m³)"));
        QCOMPARE(retranslation::cjkTexts(&panel), QStringList());
    }
};

QTEST_MAIN(TstResultInfoWidget)
#include "tst_resultinfowidget.moc"
