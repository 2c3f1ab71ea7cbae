// Our Word server, documents from templates filled by the report's Word engine: bookmark texts,
// what a save writes, and the start rules of the application object.
#include "platform/office/AutomationObject.h"
#include "platform/office/OpcPackage.h"

#include "OoxmlChecks.h"
#include "UnprivilegedRun.h"
#include "WordFixtures.h"
#include "WordEngineSave.h"

#include <QtTest>

namespace {

// The main part's body up to the section properties.
QByteArray bodyOf(const QString &docx)
{
    const QByteArray xml = WordFixtures::partOf(docx, QStringLiteral("word/document.xml"));
    const int start = xml.indexOf("<w:body>") + 8;
    return xml.mid(start, xml.indexOf("<w:sectPr>") - start);
}

const QByteArray T = "<w:t xml:space=\"preserve\">";

}

class TestWordBookmarks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString templateWith(const QByteArray &body, const WordFixtures::TemplateOptions &options = {})
    {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("t%1.dotm").arg(++n));
        if (!WordFixtures::writeTemplate(path, body, options))
            return QString();
        return path;
    }

private slots:
    void startingTheServer()
    {
        AutomationObject word;
        QVERIFY(word.setControl(QStringLiteral("word.Application")));
        QVERIFY(word.setProperty("Visible", false));
        QCOMPARE(word.property("Visible"), QVariant(false));
        AutomationObject *documents = word.querySubObject("Documents");
        QVERIFY(documents);
        QVERIFY(word.querySubObject("ActiveDocument") == nullptr);  // nothing added yet

        // Templates that are missing, not packages, or not Word documents make no document.
        const QString notZip = m_dir.filePath(QStringLiteral("plain.dotm"));
        QFile f(notZip);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("just text") > 0);
        f.close();
        OpcPackage sheet;
        sheet.setPart(QStringLiteral("[Content_Types].xml"),
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
        const QString noMain = m_dir.filePath(QStringLiteral("nomain.dotm"));
        QVERIFY(sheet.saveAs(noMain));
        for (const QString &path : {m_dir.filePath(QStringLiteral("missing.dotm")), notZip, noMain}) {
            documents->dynamicCall("Add(QString)", path);
            QVERIFY2(word.querySubObject("ActiveDocument") == nullptr, qPrintable(path));
        }

        // A template makes the active document; the other servers are not installed.
        documents->dynamicCall("Add(QString)", templateWith("<w:p/>"));
        QVERIFY(word.querySubObject("ActiveDocument") != nullptr);
        AutomationObject wps;
        QVERIFY(!wps.setControl(QStringLiteral("kwps.Application")));
        QVERIFY(!wps.setControl(QStringLiteral("Excel.Application")));

        // Quit closes every document: no active one, and saving a closed one fails.
        AutomationObject *document = word.querySubObject("ActiveDocument");
        word.dynamicCall("Quit()");
        QVERIFY(word.querySubObject("ActiveDocument") == nullptr);
        QCOMPARE(document->dynamicCall("SaveAs (const QString&)", m_dir.filePath(QStringLiteral("closed.docx"))),
                 QVariant(false));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("closed.docx"))));
    }

    void bookmarkText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray s = "<w:bookmarkStart w:id=\"1\" w:name=\"b\"/>";
        const QByteArray e = "<w:bookmarkEnd w:id=\"1\"/>";
        // The first replaced run's properties go to the new run.
        const QByteArray twoRuns = "<w:p>" + s + "<w:r><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr><w:t>old</w:t></w:r>"
                                   "<w:r><w:rPr><w:i/></w:rPr><w:t>er</w:t></w:r>" + e + "</w:p>";
        const QByteArray bold = "<w:p>" + s + "<w:r><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr>";
        QTest::newRow("chinese") << twoRuns << QStringLiteral("超声波成孔（成槽）检测报告")
                                 << bold + T + "超声波成孔（成槽）检测报告</w:t></w:r>" + e + "</w:p>";
        QTest::newRow("escaped") << twoRuns << QStringLiteral("a<b&c\"d") << bold + T + "a&lt;b&amp;c\"d</w:t></w:r>" + e + "</w:p>";
        QTest::newRow("line break and tab") << twoRuns << QStringLiteral("line1\nline2\r\nz\tq")
                                            << bold + T + "line1</w:t><w:br/>" + T + "line2</w:t><w:br/>" + T + "z</w:t><w:tab/>"
                                                   + T + "q</w:t></w:r>" + e + "</w:p>";
        QTest::newRow("empty") << twoRuns << QString() << "<w:p>" + s + e + "</w:p>";
        QTest::newRow("control character") << twoRuns << QStringLiteral("x\x01y\x1F")
                                           << bold + T + "xy</w:t></w:r>" + e + "</w:p>";
        QTest::newRow("beyond the basic plane")
            << twoRuns << QString::fromUcs4(U"\U00020000") + QChar(0xD800) + QStringLiteral("k")
            << bold + T + QString::fromUcs4(U"\U00020000k").toUtf8() + "</w:t></w:r>" + e + "</w:p>";

        // A collapsed bookmark takes the properties of the run before it.
        QTest::newRow("collapsed after a run")
            << "<w:p><w:r><w:rPr><w:sz w:val=\"28\"/></w:rPr><w:t>深度：</w:t></w:r>" + s + e + "</w:p>"
            << QStringLiteral("25.37m")
            << "<w:p><w:r><w:rPr><w:sz w:val=\"28\"/></w:rPr><w:t>深度：</w:t></w:r>" + s
                   + "<w:r><w:rPr><w:sz w:val=\"28\"/></w:rPr>" + T + "25.37m</w:t></w:r>" + e + "</w:p>";
        // ... or of the paragraph mark, less the marks only a paragraph mark may carry.
        QTest::newRow("collapsed in an empty paragraph")
            << "<w:p><w:pPr><w:rPr><w:ins w:id=\"5\" w:author=\"a\"/><w:b/></w:rPr></w:pPr>" + s + e + "</w:p>"
            << QStringLiteral("v")
            << "<w:p><w:pPr><w:rPr><w:ins w:id=\"5\" w:author=\"a\"/><w:b/></w:rPr></w:pPr>" + s
                   + "<w:r><w:rPr><w:b/></w:rPr>" + T + "v</w:t></w:r>" + e + "</w:p>";
        // Over two paragraphs: the start paragraph keeps its own properties and takes the rest
        // of the end paragraph.
        QTest::newRow("two paragraphs")
            << "<w:p><w:r><w:t>A</w:t></w:r>" + s + "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>x</w:t></w:r></w:p>"
                   "<w:p><w:r><w:t>middle</w:t></w:r></w:p>"
                   "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>y</w:t></w:r>" + e + "<w:r><w:t>Z</w:t></w:r></w:p>"
            << QStringLiteral("new")
            << "<w:p><w:r><w:t>A</w:t></w:r>" + s + "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr>" + T + "new</w:t></w:r>" + e
                   + "<w:r><w:t>Z</w:t></w:r></w:p>";
        // Around whole paragraphs: one paragraph takes their place, with the first one's properties.
        QTest::newRow("whole paragraphs")
            << s + "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:i/></w:rPr><w:t>p1</w:t></w:r></w:p><w:p/>" + e
            << QStringLiteral("one")
            << s + "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:i/></w:rPr>" + T + "one</w:t></w:r></w:p>" + e;
        // The same inside a table cell: the cell still ends with its paragraph and the end marker.
        const QByteArray grid = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>";
        QTest::newRow("whole paragraphs of a cell")
            << grid + s + "<w:p><w:r><w:t>old</w:t></w:r></w:p>" + e + "</w:tc></w:tr></w:tbl><w:p/>"
            << QStringLiteral("new")
            << grid + s + "<w:p><w:r>" + T + "new</w:t></w:r></w:p>" + e + "</w:tc></w:tr></w:tbl><w:p/>";
        // Other bookmarks inside keep their markers (collapsed), so none loses its partner.
        QTest::newRow("nested bookmark")
            << "<w:p>" + s + "<w:bookmarkStart w:id=\"2\" w:name=\"inner\"/><w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id=\"2\"/>" + e
                   + "</w:p>"
            << QStringLiteral("y")
            << "<w:p>" + s + "<w:bookmarkStart w:id=\"2\" w:name=\"inner\"/><w:bookmarkEnd w:id=\"2\"/><w:r>" + T + "y</w:t></w:r>" + e
                   + "</w:p>";
        // Inside a hyperlink the new run stays inside it.
        QTest::newRow("inside a hyperlink")
            << "<w:p><w:hyperlink w:anchor=\"x\">" + s + "<w:r><w:t>old</w:t></w:r>" + e + "</w:hyperlink></w:p>"
            << QStringLiteral("new")
            << "<w:p><w:hyperlink w:anchor=\"x\">" + s + "<w:r>" + T + "new</w:t></w:r>" + e + "</w:hyperlink></w:p>";
    }

    void bookmarkText()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        WordEngineNew word;
        QVERIFY(word.createNewWord(templateWith(body), false));
        QVERIFY(word.getWorkDocument());
        QVERIFY(word.setBookMarkText(QStringLiteral("b"), text));
        const QString out = m_dir.filePath(QStringLiteral("out.docx"));
        QVERIFY(saveWordAs(word, out));
        QCOMPARE(bodyOf(out), expected);
        const QStringList problems = OoxmlChecks::check(testReadAll(out));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        // The range reads back what was written (line ends as Word shows them).
        std::unique_ptr<AutomationObject> bookmark(word.getWorkDocument()->querySubObject("Bookmarks(QString)", QStringLiteral("b")));
        AutomationObject *range = bookmark->querySubObject("Range");
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        shown.remove(QChar(0x01)).remove(QChar(0x1F)).remove(QChar(0xD800));
        QCOMPARE(range->property("Text").toString(), shown);
    }

    void missingOrBrokenBookmarks()
    {
        WordEngineNew word;
        QVERIFY(word.createNewWord(
            templateWith("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"noEnd\"/><w:r><w:t>keep</w:t></w:r></w:p>"
                         "<w:tbl><w:tblGrid><w:gridCol w:w=\"100\"/><w:gridCol w:w=\"100\"/></w:tblGrid><w:tr>"
                         "<w:tc><w:p><w:bookmarkStart w:id=\"2\" w:name=\"cells\"/><w:r><w:t>a</w:t></w:r></w:p></w:tc>"
                         "<w:tc><w:p><w:r><w:t>b</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:p></w:tc></w:tr></w:tbl><w:p/>"),
            false));
        QVERIFY(word.getWorkDocument());
        QVERIFY(word.getWorkDocument()->querySubObject("Bookmarks(QString)", QStringLiteral("nothing")) == nullptr);
        QVERIFY(word.getWorkDocument()->querySubObject("Bookmarks(QString)", QStringLiteral("NOEND")) == nullptr);  // exact names
        // A bookmark without an end, or one running from one cell into another, is refused
        // and leaves the document as it was.
        QVERIFY(!word.setBookMarkText(QStringLiteral("noEnd"), QStringLiteral("x")));
        QVERIFY(!word.setBookMarkText(QStringLiteral("cells"), QStringLiteral("x")));
        const QString out = m_dir.filePath(QStringLiteral("broken.docx"));
        QVERIFY(saveWordAs(word, out));
        QVERIFY(bodyOf(out).contains("<w:t>keep</w:t>"));
        QVERIFY(bodyOf(out).contains("<w:t>a</w:t>") && bodyOf(out).contains("<w:t>b</w:t>"));
    }

    void saveWritesADocumentAndKeepsWhatWasNotEdited()
    {
        const QByteArray untouched = "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
                                     "<w:r><w:rPr><w:b/></w:rPr><w:t>\"quoted\" &amp; kept</w:t></w:r></w:p>";
        const QString path = templateWith("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"b\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
                                          + untouched);
        const QString out = m_dir.filePath(QStringLiteral("report.docx"));
        {
            WordEngineNew word;
            QVERIFY(word.createNewWord(path, false));
            QVERIFY(word.setBookMarkText(QStringLiteral("b"), QStringLiteral("检测")));
            QVERIFY(saveWordAs(word, out));
        }
        OpcPackage before, after;
        QVERIFY(before.load(path));
        QVERIFY(after.load(out));
        // Untouched XML keeps its bytes: whole parts, and an untouched paragraph of the edited part.
        QCOMPARE(after.part(QStringLiteral("word/styles.xml")), before.part(QStringLiteral("word/styles.xml")));
        QVERIFY(after.part(QStringLiteral("word/document.xml")).contains(untouched));
        QVERIFY(after.part(QStringLiteral("word/document.xml")).startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document "));

        // A document, not a macro-enabled template: no VBA parts, no link to the template.
        const QByteArray types = after.part(QStringLiteral("[Content_Types].xml"));
        QVERIFY(types.contains("<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-"
                               "officedocument.wordprocessingml.document.main+xml\"/>"));
        QVERIFY(!types.contains("vbaProject") && !types.contains("vbaData") && !types.contains("Extension=\"bin\""));
        for (const QString &gone : {QStringLiteral("word/vbaProject.bin"), QStringLiteral("word/vbaData.xml"),
                                    QStringLiteral("word/_rels/vbaProject.bin.rels")})
            QVERIFY2(!after.contains(gone), qPrintable(gone));
        QVERIFY(!after.part(QStringLiteral("word/_rels/document.xml.rels")).contains("vbaProject"));
        QVERIFY(!after.part(QStringLiteral("word/settings.xml")).contains("attachedTemplate"));
        QVERIFY(after.part(QStringLiteral("word/settings.xml")).contains("<w:defaultTabStop w:val=\"420\"/>"));
        QVERIFY(!after.part(QStringLiteral("word/_rels/settings.xml.rels")).contains("attachedTemplate"));
        const QStringList problems = OoxmlChecks::check(after);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // The template itself is not changed.
        QVERIFY(before.contains(QStringLiteral("word/vbaProject.bin")));
    }

    // An engine ended without saving leaves nothing under the report's name and the template as
    // it was; closing with a save writes the filled document.
    void closingWithOrWithoutSaving()
    {
        const QString path = templateWith("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"b\"/><w:bookmarkEnd w:id=\"1\"/></w:p>");
        const QByteArray original = testReadAll(path);
        const QString out = m_dir.filePath(QStringLiteral("unsaved.docx"));
        {
            WordEngineNew word;
            QVERIFY(word.createNewWord(path, false));
            word.setFileName(out);
            QVERIFY(word.setBookMarkText(QStringLiteral("b"), QStringLiteral("检测")));
        }
        QVERIFY(!QFile::exists(out));
        QCOMPARE(testReadAll(path), original);

        WordEngineNew word;
        QVERIFY(word.createNewWord(path, false));
        word.setFileName(out);
        QVERIFY(word.setBookMarkText(QStringLiteral("b"), QStringLiteral("检测")));
        word.closeWord(true);
        QVERIFY(!word.getWorkDocument());
        QVERIFY(bodyOf(out).contains("检测"));
        QCOMPARE(testReadAll(path), original);
    }

    void failedSaveReportsAndKeepsTheOldFile()
    {
        WordEngineNew word;
        QVERIFY(word.createNewWord(templateWith("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"b\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"), false));
        QVERIFY(word.setBookMarkText(QStringLiteral("b"), QStringLiteral("new report")));
        // Into a folder that does not exist.
        QVERIFY(!saveWordAs(word, m_dir.filePath(QStringLiteral("nowhere/report.docx"))));
        // Over an earlier report in a read-only folder.
        QTemporaryDir place;
        QVERIFY(QFile::setPermissions(place.path(), QFile::Permissions(0x7755)));
        const QString folder = place.filePath(QStringLiteral("reports"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/ZK-07.docx");
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier report") == 14);
        earlier.close();
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x5555)));
        const int result = UnprivilegedRun::run([&] { return saveWordAs(word, target) ? 1 : 0; });
        QFile::setPermissions(folder, QFile::Permissions(0x7700));
        QCOMPARE(result, 0);
        QCOMPARE(testReadAll(target), QByteArray("earlier report"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("ZK-07.docx")});
        // Once the folder can be written the same document saves.
        QVERIFY(saveWordAs(word, target));
        QVERIFY(bodyOf(target).contains("new report"));
    }

    void blankDocument()
    {
        AutomationObject word(QStringLiteral("word.Application"));
        AutomationObject *documents = word.querySubObject("Documents");
        documents->dynamicCall("Add (void)");
        AutomationObject *document = word.querySubObject("ActiveDocument");
        QVERIFY(document);
        // A new document has no file name: Save() writes nothing until SaveAs named one.
        QCOMPARE(document->dynamicCall("Save()"), QVariant(false));
        const QString out = m_dir.filePath(QStringLiteral("blank.docx"));
        QCOMPARE(document->dynamicCall("SaveAs (const QString&)", out), QVariant(true));
        QCOMPARE(document->property("FullName").toString(), out);
        QCOMPARE(document->dynamicCall("Save()"), QVariant(true));
        const QStringList problems = OoxmlChecks::check(testReadAll(out));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

private:
    static QByteArray testReadAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QTEST_GUILESS_MAIN(TestWordBookmarks)
#include "tst_wordbookmarks.moc"
