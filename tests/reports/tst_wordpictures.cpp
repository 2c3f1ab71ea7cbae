// Our Word server's pictures: a picture file at a bookmark or in a cell becomes a media
// part, an image relationship and an inline shape sized to fit where it is placed.
#include "common/TestEnv.h"
#include "platform/office/AutomationObject.h"
#include "platform/office/OpcPackage.h"

#include "OoxmlChecks.h"
#include "WordFixtures.h"
#include "WordEngineSave.h"

#include <QtTest>

#include <pugixml.hpp>

namespace {

struct Shape {
    qlonglong cx, cy;        // wp:extent
    qlonglong picCx, picCy;  // a:ext of the picture
    QString docPrId;
    QString embed;
};

QList<Shape> shapesOf(const QString &docx)
{
    const QByteArray xml = WordFixtures::partOf(docx, QStringLiteral("word/document.xml"));
    pugi::xml_document doc;
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    QList<Shape> shapes;
    for (pugi::xpath_node n : doc.select_nodes("//wp:inline")) {
        const pugi::xml_node inl = n.node();
        const pugi::xml_node pic = inl.child("a:graphic").child("a:graphicData").child("pic:pic");
        const pugi::xml_node ext = pic.child("pic:spPr").child("a:xfrm").child("a:ext");
        shapes.append({inl.child("wp:extent").attribute("cx").as_llong(), inl.child("wp:extent").attribute("cy").as_llong(),
                       ext.attribute("cx").as_llong(), ext.attribute("cy").as_llong(),
                       QString::fromUtf8(inl.child("wp:docPr").attribute("id").value()),
                       QString::fromUtf8(pic.child("pic:blipFill").child("a:blip").attribute("r:embed").value())});
    }
    return shapes;
}

constexpr double EMU = 12700.0;

}

class TestWordPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_report;
    QString m_jpeg;

private slots:
    void initTestCase()
    {
        m_report = m_dir.filePath(QStringLiteral("report.dotm"));
        QVERIFY(WordFixtures::writeTemplate(m_report, WordFixtures::reportBody()));
        m_jpeg = m_dir.filePath(QStringLiteral("images.jpg"));
        QVERIFY(WordFixtures::writePicture(m_jpeg, 600, 300, "jpeg", 72));
    }

    void pictureFitsItsCell()
    {
        WordEngineNew word;
        QVERIFY(word.createNewWord(m_report, false));
        std::unique_ptr<AutomationObject> bookmark(word.getWorkDocument()->querySubObject("Bookmarks(QString)", QStringLiteral("Image")));
        AutomationObject *shapes = bookmark->querySubObject("Range")->querySubObject("InlineShapes");
        QVERIFY(shapes);
        AutomationObject *shape = shapes->querySubObject("AddPicture(const QString&)", m_jpeg);
        QVERIFY(shape);
        // 600 x 300 pixels at 72 dpi is 600 x 300 points; the cell has 8600 twips less two
        // margins of 108: 419.2 points wide, so the picture shrinks to that, keeping its shape.
        QCOMPARE(shape->property("Width").toDouble(), 419.2);
        QCOMPARE(shape->property("Height").toDouble(), 209.6);
        // The engine's 98 %.
        QVERIFY(shape->setProperty("Width", 419.2 * 0.98));
        QVERIFY(shape->setProperty("Height", 209.6 * 0.98));
        QVERIFY(!shape->setProperty("Width", 0.0));
        QVERIFY(!shape->setProperty("Height", QStringLiteral("wide")));
        const QString out = m_dir.filePath(QStringLiteral("picture.docx"));
        QVERIFY(saveWordAs(word, out));

        const QList<Shape> shapesSaved = shapesOf(out);
        QCOMPARE(shapesSaved.size(), 1);
        const Shape s = shapesSaved.first();
        QCOMPARE(s.cx, qRound64(419.2 * 0.98 * EMU));
        QCOMPARE(s.cy, qRound64(209.6 * 0.98 * EMU));
        QCOMPARE(s.picCx, s.cx);
        QCOMPARE(s.picCy, s.cy);

        OpcPackage package;
        QVERIFY(package.load(out));
        // The file's bytes, unchanged, as a media part with a content type and a relationship.
        QCOMPARE(package.part(QStringLiteral("word/media/image1.jpeg")), testenv::readAll(m_jpeg));
        QVERIFY(package.part(QStringLiteral("[Content_Types].xml")).contains("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"));
        QVERIFY(package.part(QStringLiteral("word/_rels/document.xml.rels"))
                    .contains("Id=\"" + s.embed.toUtf8() + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"media/image1.jpeg\""));
        // The bookmark still holds the picture, so it can be found again.
        QVERIFY(package.part(QStringLiteral("word/document.xml")).contains("<w:bookmarkStart w:id=\"99\" w:name=\"Image\"/><w:r><w:rPr><w:noProof/></w:rPr><w:drawing>"));
        const QStringList problems = OoxmlChecks::check(package);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void smallPictureKeepsItsSizeAndKinds()
    {
        // A PNG at 96 dpi in the text: 100 x 50 pixels is 75 x 37.5 points, not enlarged.
        const QString png = m_dir.filePath(QStringLiteral("small.png"));
        QVERIFY(WordFixtures::writePicture(png, 100, 50, "png", 96));
        WordFixtures::TemplateOptions options;
        options.rootDeclaresDrawing = true;  // Word's documents bind the drawing prefixes on the root
        const QString path = m_dir.filePath(QStringLiteral("declared.dotm"));
        QVERIFY(WordFixtures::writeTemplate(path, WordFixtures::reportBody(), options));
        WordEngineNew word;
        QVERIFY(word.createNewWord(path, false));
        QVERIFY(word.insertBookMarkPicture(QStringLiteral("fBuildDepth"), png));
        QVERIFY(word.insertBookMarkPicture(QStringLiteral("Image"), m_jpeg));
        const QString out = m_dir.filePath(QStringLiteral("two.docx"));
        QVERIFY(saveWordAs(word, out));
        const QList<Shape> shapes = shapesOf(out);
        QCOMPARE(shapes.size(), 2);
        // In document order: the table's picture first, then the one in the text after it.
        // PNG stores its resolution per metre: 3780 dots, 96.012 dpi.
        QVERIFY(qAbs(shapes.at(1).cx - 75 * 0.98 * EMU) < 75 * EMU / 1000);
        QVERIFY(qAbs(shapes.at(1).cy - 37.5 * 0.98 * EMU) < 37.5 * EMU / 1000);
        // Every picture has its own drawing id and relationship.
        QVERIFY(shapes.at(0).docPrId != shapes.at(1).docPrId);
        QVERIFY(shapes.at(0).embed != shapes.at(1).embed);
        OpcPackage package;
        QVERIFY(package.load(out));
        QVERIFY(package.part(QStringLiteral("[Content_Types].xml")).contains("<Default Extension=\"png\" ContentType=\"image/png\"/>"));
        QVERIFY(package.contains(QStringLiteral("word/media/image1.png")));
        QVERIFY(package.contains(QStringLiteral("word/media/image2.jpeg")));
        // Namespaces the root binds are not declared again.
        QVERIFY(!package.part(QStringLiteral("word/document.xml")).contains("<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" xmlns:wp="));
        const QStringList problems = OoxmlChecks::check(package);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void pictureInACell()
    {
        WordEngineNew word;
        QVERIFY(word.createNewWord(m_report, false));
        std::unique_ptr<AutomationObject> table(word.getWorkDocument()->querySubObject("Tables(int)", 1));
        AutomationObject *shapes = table->querySubObject("Cell(int, int)", 2, 2)->querySubObject("Range")->querySubObject("InlineShapes");
        QVERIFY(shapes->querySubObject("AddPicture(const QString&)", m_jpeg));
        const QString out = m_dir.filePath(QStringLiteral("cell.docx"));
        QVERIFY(saveWordAs(word, out));
        // A cell of four columns: 3440 - 216 twips = 161.2 points wide.
        const QList<Shape> shapes2 = shapesOf(out);
        QCOMPARE(shapes2.size(), 1);
        QCOMPARE(shapes2.first().cx, qRound64(161.2 * EMU));
        QCOMPARE(shapes2.first().cy, qRound64(80.6 * EMU));
        QVERIFY(OoxmlChecks::check(testenv::readAll(out)).isEmpty());
    }

    void unreadablePictureLeavesTheDocument()
    {
        const QString broken = m_dir.filePath(QStringLiteral("broken.jpg"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xFF\xD8\xFF\xE0 truncated jpeg", 20));
        f.close();
        const QString text = m_dir.filePath(QStringLiteral("notes.jpg"));
        QFile t(text);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("not a picture at all");
        t.close();

        WordEngineNew word;
        QVERIFY(word.createNewWord(m_report, false));
        const QString before = m_dir.filePath(QStringLiteral("before.docx"));
        QVERIFY(saveWordAs(word, before));
        std::unique_ptr<AutomationObject> bookmark(word.getWorkDocument()->querySubObject("Bookmarks(QString)", QStringLiteral("szProject")));
        AutomationObject *shapes = bookmark->querySubObject("Range")->querySubObject("InlineShapes");
        for (const QString &path : {broken, text, m_dir.filePath(QStringLiteral("missing.jpg"))})
            QVERIFY2(shapes->querySubObject("AddPicture(const QString&)", path) == nullptr, qPrintable(path));
        // The bookmark keeps its text, the package gains nothing.
        const QString after = m_dir.filePath(QStringLiteral("after.docx"));
        QVERIFY(saveWordAs(word, after));
        QCOMPARE(WordFixtures::partOf(after, QStringLiteral("word/document.xml")),
                 WordFixtures::partOf(before, QStringLiteral("word/document.xml")));
        OpcPackage package;
        QVERIFY(package.load(after));
        for (const QString &name : package.partNames())
            QVERIFY2(!name.startsWith(QLatin1String("word/media/")), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestWordPictures)
#include "tst_wordpictures.moc"
