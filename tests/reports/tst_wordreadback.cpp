// A report-like document filled by the report's Word engine, read back by programs that
// are not ours: LibreOffice (to PDF, then poppler) and python-docx.
#include "OoxmlChecks.h"
#include "ReadBack.h"
#include "WordFixtures.h"
#include "WordEngineSave.h"

#include <QtTest>

#include <QJsonArray>
#include <QRegularExpression>

// The same saved docx goes through three readers in turn: the package checker, python-docx, and
// the PDF that LibreOffice makes of it. The values written, shown and removed are separate lists,
// so a changed value has to be changed in each list that holds it.
class TestWordReadback : public QObject
{
    Q_OBJECT

private slots:
    void reportReadsBack()
    {
        QTemporaryDir dir;
        const QString templatePath = dir.filePath(QStringLiteral("report.dotm"));
        QVERIFY(WordFixtures::writeTemplate(templatePath, WordFixtures::reportBody()));
        const QString picture = dir.filePath(QStringLiteral("images.jpg"));
        // At 72 dpi these pixels are 600 x 300 points, wider than the picture's cell, so the sizes
        // checked below also prove the shrinking.
        QVERIFY(WordFixtures::writePicture(picture, 600, 300, "jpeg", 72));

        // What the report writes, in its order; some values go with their cells below.
        const QList<QPair<QString, QString>> values = {
            {"szTitle", "超声波成孔（成槽）检测报告"}, {"szProject", "滨江大桥桩基工程"}, {"szNumber", "ZK-07"},
            {"szDeviceType", "FYK-4型"}, {"nDiameter", "1200mm"}, {"szTestMethod", "超声波法"},
            {"fBuildDepth", "26.00m"}, {"dDepth", "25.80m"}, {"nToIndex", "25.37m"}, {"fCZDepth", "0.12m"},
            {"fKBottom", "0.35%"}, {"dAvgDiameter", "1213mm"}, {"dAvgDiameterMin", "1188mm"},
            {"dAvgDiameterMax", "1236mm"}, {"nXoffset", "12mm"}, {"nYOffset", "-8mm"}, {"dXDepth", "3.50m"},
            {"dYDepth", "4.20m"}, {"strResult", "合格"}, {"szUnit", "华东检测中心"}, {"szName", "张工"},
            {"szTestDate", "2026-12-12"}};
        const QString docx = dir.filePath(QStringLiteral("ZK-07.docx"));
        {
            // The engine lives only in this block, so it is gone before other programs open the
            // saved file.
            WordEngineNew word;
            QVERIFY(word.createNewWord(templatePath, false));
            QVERIFY(word.getWorkDocument());
            // Every bookmark is filled while the template is still whole, so the deletions that
            // follow have real values to take away.
            for (const auto &v : values)
                QVERIFY2(word.setBookMarkText(v.first, v.second), qPrintable(v.first));
            // No quality row; averages and smallest diameters off; largest diameter off.
            QVERIFY(word.deleteTableRow(7));
            // Each call blanks a label and its value and widens the value cell to their left,
            // which shortens the row. Row 5 is therefore worked from the right: column 9 first,
            // then 7, which takes in the already widened cell 8. With 7 first the row would be
            // down to eight cells and have no cell 9.
            QVERIFY(word.clearAndMergeCell(6, 9));
            QVERIFY(word.clearAndMergeCell(5, 9));
            QVERIFY(word.clearAndMergeCell(5, 7));
            QVERIFY(word.insertBookMarkPicture(QStringLiteral("Image"), picture));
            QVERIFY(saveWordAs(word, docx));
        }
        QFile saved(docx);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList problems = OoxmlChecks::check(saved.readAll());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        const QStringList shown = {"超声波成孔（成槽）检测报告", "滨江大桥桩基工程", "ZK-07", "FYK-4型", "1200mm", "超声波法",
                                   "26.00m", "25.80m", "25.37m", "0.12m", "0.35%", "12mm", "-8mm", "3.50m", "4.20m",
                                   "华东检测中心", "张工", "2026-12-12"};
        const QStringList removed = {"1213mm", "1188mm", "1236mm", "合格"};

        // python-docx: the table's rows, the merged cells repeated over their columns.
        QString log;
        const QJsonObject read = ReadBack::docx(docx, &log);
        QVERIFY2(!read.isEmpty(), qPrintable(log));
        const QJsonArray rows = read.value(QStringLiteral("tables")).toArray().at(0).toArray();
        // The template's nine rows less the deleted one. Rows below it moved up, so index 6 is the
        // template's row 8.
        QCOMPARE(rows.size(), 8);
        // After both merges the sixth cell covers columns 6 to 10, so 0.35% comes five times.
        QCOMPARE(ReadBack::rowTexts(rows.at(4).toArray()),
                 (QStringList{"检测孔深", "25.37m", "沉渣厚度", "0.12m", "垂直度", "0.35%", "0.35%", "0.35%", "0.35%", "0.35%"}));
        QVERIFY(rows.at(4).toArray().at(5).toObject().value(QStringLiteral("align")).toString().startsWith(QLatin1String("LEFT")));
        QCOMPARE(ReadBack::rowTexts(rows.at(5).toArray()),
                 (QStringList{"X偏移", "12mm", "X深度", "3.50m", "Y偏移", "-8mm", "Y深度", "4.20m", "4.20m", "4.20m"}));
        QCOMPARE(ReadBack::rowTexts(rows.at(6).toArray()),
                 (QStringList{"检测单位", "华东检测中心", "华东检测中心", "华东检测中心", "检测人", "张工", "张工", "检测日期",
                              "2026-12-12", "2026-12-12"}));
        const QJsonObject bookmarks = read.value(QStringLiteral("bookmarks")).toObject();
        // The filter goes by text, not by bookmark name, so a removed value must not equal one
        // that stays.
        for (const auto &v : values) {
            if (!removed.contains(v.second))
                QCOMPARE(bookmarks.value(v.first).toString(), v.second);
        }
        QVERIFY(!bookmarks.contains(QStringLiteral("strResult")));
        const QJsonArray shapes = read.value(QStringLiteral("shapes")).toArray();
        QCOMPARE(shapes.size(), 1);
        // The cell's 8600 twips less 216 of margins are 419.2 points; 98 % of that at 12700 EMU a
        // point rounds to 5217363.
        QCOMPARE(shapes.at(0).toObject().value(QStringLiteral("cx")).toDouble(), double(qRound64(419.2 * 0.98 * 12700)));
        QCOMPARE(shapes.at(0).toObject().value(QStringLiteral("cy")).toDouble(), double(qRound64(209.6 * 0.98 * 12700)));

        // LibreOffice: one A4 page showing every value left, none of the removed ones, and the picture.
        QVERIFY2(ReadBack::convertToPdf({docx}, dir.path(), &log), qPrintable(log));
        const QString pdf = dir.filePath(QStringLiteral("ZK-07.pdf"));
        // Kept for a person to look at when the build collects such files.
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        // QFile::copy does not overwrite, so an older copy is removed first. Copying before the
        // PDF checks keeps the files even when one of those fails.
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            for (const QString &file : {docx, pdf}) {
                const QString copy = QDir(shots).filePath(QStringLiteral("word-report.") + QFileInfo(file).suffix());
                QFile::remove(copy);
                QFile::copy(file, copy);
            }
        }
        const QString info = ReadBack::pdfInfo(pdf);
        // The line end after the 1 matters: without it 10 or 12 pages would match too.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // A4 in points, cut to the digits that do not depend on how the size is rounded.
        QVERIFY2(info.contains(QLatin1String("595.3")) && info.contains(QLatin1String("841.8")), qPrintable(info));
        // Page text and expected values are squeezed alike, so that differences in layout do not
        // hide a value.
        const QString text = ReadBack::squeezed(ReadBack::pdfText(pdf));
        for (const QString &value : shown)
            QVERIFY2(text.contains(ReadBack::squeezed(value)), qPrintable(value + " not in " + text));
        // A removed value must not be part of any text that stays on the page, or this fails.
        for (const QString &value : removed)
            QVERIFY2(!text.contains(value), qPrintable(value));
        const QStringList images = ReadBack::pdfImages(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 3);  // two heading lines and one picture
        // The listing pads its columns, hence simplified(). 600 x 300 are the picture's own
        // pixels, so only its display size was reduced.
        QVERIFY2(images.at(2).simplified().contains(QLatin1String("image 600 300")), qPrintable(images.at(2)));
    }
};

QTEST_GUILESS_MAIN(TestWordReadback)
#include "tst_wordreadback.moc"
