/*
 * Builds document packages in memory from named parts, turns them into zip bytes or files, and
 * checks that reading them back gives the same parts. Inputs that must be refused are mostly made
 * by patching the bytes of a good package, with zip headers found by signature and entry name. The
 * later tests parse XML into a part that hands back its source bytes while unmodified, and check
 * nodes taken out of its tree. The tests share no state and can run in any order; a slot ending in
 * _data supplies the rows for the slot of the same name.
 */
#include "platform/office/OpcPackage.h"
#include "platform/office/XmlPart.h"

#include "common/TestEnv.h"
#include "UnprivilegedRun.h"

#include <QtTest>

#include <cstring>

namespace {

// The content types are deliberately set second, so that a round trip shows them moving to the
// front.
OpcPackage threeParts()
{
    OpcPackage p;
    p.setPart(QStringLiteral("word/document.xml"), "<doc/>");
    p.setPart(QStringLiteral("[Content_Types].xml"), "<Types/>");
    // The explicit length keeps the leading NUL, which would otherwise end the string: three raw
    // bytes, a space and six letters make 10. Comparing this part also covers bytes that are not
    // text.
    p.setPart(QStringLiteral("docProps/app.xml"), QByteArray("\x00\x01\xFF binary", 10));
    return p;
}

// Offsets of the zip headers of the first entry named `name`: its local header and its
// central directory header.
int find(const QByteArray &zip, const char *signature, const QByteArray &name)
{
    int at = 0;
    while ((at = zip.indexOf(signature, at)) >= 0) {
        // In the zip format the entry name starts 30 bytes into a local header and 46 bytes into a
        // central directory header.
        const int nameOffset = std::strcmp(signature, "PK\x03\x04") == 0 ? 30 : 46;
        // Compares as many bytes as the name has, so an entry whose longer name starts with it
        // would match too. The names used here are not prefixes of one another.
        if (zip.mid(at + nameOffset, name.size()) == name)
            return at;
        // Steps past this signature, or the next search would find the same header again.
        ++at;
    }
    return -1;
}

// Overwrites four bytes in zip's little-endian order, whatever the machine's own order is:
// 0x12345678 is stored as 78 56 34 12. The bytes must already exist in the array.
void putUInt32(QByteArray *bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        (*bytes)[offset + i] = char((value >> (8 * i)) & 0xFF);
}

}

class TestOpcPackage : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsPartsAndOrder()
    {
        OpcPackage p = threeParts();
        const QByteArray zip = p.toData();
        QVERIFY2(!zip.isEmpty(), qPrintable(p.errorString()));

        OpcPackage back;
        QVERIFY2(back.loadFromData(zip), qPrintable(back.errorString()));
        // The content types come first, the others keep their order.
        QCOMPARE(back.partNames(), (QStringList{QStringLiteral("[Content_Types].xml"), QStringLiteral("word/document.xml"),
                                                QStringLiteral("docProps/app.xml")}));
        for (const QString &name : p.partNames())
            QCOMPARE(back.part(name), p.part(name));
        // The same package gives the same bytes (fixed entry times).
        QCOMPARE(back.toData(), zip);
    }

    void refusesWhatIsNoPackage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The reason is a fragment that the error text must contain, so a refusal for some other
        // cause fails the row.
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("[Content_Types].xml");  // an empty archive
        QTest::newRow("text") << QByteArray("<w:document/>") << QStringLiteral("not a zip");
        OpcPackage noTypes;
        noTypes.setPart(QStringLiteral("word/document.xml"), "<doc/>");
        QTest::newRow("zip without content types") << noTypes.toData() << QStringLiteral("[Content_Types].xml");
        QByteArray damaged = threeParts().toData();
        const int local = find(damaged, "PK\x03\x04", "word/document.xml");
        // The length of the extra field sits in bytes 28 and 29 of the local header, low byte
        // first. It has to be read because the entry's data starts after the 30 fixed bytes, the
        // 17 bytes of "word/document.xml" and this field.
        const int extra = uchar(damaged[local + 28]) | (uchar(damaged[local + 29]) << 8);
        const int data = local + 30 + 17 + extra;
        // XOR with a non-zero value is sure to change the byte. The headers stay as they were, so
        // the refusal has to come from the entry's own data.
        damaged[data + 2] = char(damaged[data + 2] ^ 0x55);
        QTest::newRow("damaged entry") << damaged << QStringLiteral("damaged");
        // A few bytes claiming more than the limit once inflated: refused before reading.
        QByteArray bomb = threeParts().toData();
        // Bytes 24 to 27 of a central directory header give the size once inflated. Only this
        // claim is raised to one byte over the limit; the entry's data stays small.
        const int central = find(bomb, "PK\x01\x02", "word/document.xml");
        putUInt32(&bomb, central + 24, quint32(OpcPackage::MAX_TOTAL_SIZE + 1));
        QTest::newRow("claims too much") << bomb << QStringLiteral("exceed");
    }

    void refusesWhatIsNoPackage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        OpcPackage p;
        QVERIFY(!p.loadFromData(bytes));
        QVERIFY2(p.errorString().contains(reason), qPrintable(p.errorString()));
        // A refused load leaves no parts behind, not even those that could be read before the
        // fault was met.
        QVERIFY(p.partNames().isEmpty());
    }

    void loadsFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.docx"));
        OpcPackage p = threeParts();
        QVERIFY(p.saveAs(path));
        OpcPackage back;
        QVERIFY(back.load(path));
        QCOMPARE(back.part(QStringLiteral("docProps/app.xml")), p.part(QStringLiteral("docProps/app.xml")));
        // Loading again into a package that already holds parts: the failure must still be
        // reported, with its own error text.
        QVERIFY(!back.load(dir.filePath(QStringLiteral("missing.docx"))));
        QVERIFY(back.errorString().contains(QLatin1String("cannot open")));
    }

    void failedSaveLeavesNoFileAndKeepsAnOldOne()
    {
        QTemporaryDir dir;
        OpcPackage p = threeParts();
        // A folder that does not exist: no file appears.
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/out.docx"));
        QVERIFY(!p.saveAs(missing));
        QVERIFY(!p.errorString().isEmpty());
        QVERIFY(!QFile::exists(missing));

        // A read-only folder holding an earlier file: the save fails, the file is unchanged
        // and no temporary file is left beside it.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                      | QFile::ExeOther));
        const QString open = dir.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkpath(open));
        // Qt's permission flags use one hex digit each for owner, user, group and others, so
        // 0x7777 gives read, write and execute to all of them.
        QVERIFY(QFile::setPermissions(open, QFile::Permissions(0x7777)));
        // The child can write where others may write: the refusal below is the folder's.
        QCOMPARE(UnprivilegedRun::run([&] { return p.saveAs(open + QStringLiteral("/ok.docx")) ? 1 : 0; }), 1);
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/report.docx");
        QVERIFY(testenv::writeAll(target, "earlier report"));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                   | QFile::ReadOther | QFile::ExeOther));
        // The lambda's 1 or 0 comes back as the result of run, so 0 means that the save itself
        // reported failure.
        const int saved = UnprivilegedRun::run([&] { return p.saveAs(target) ? 1 : 0; });
        // Write permission comes back before the checks: a failing QCOMPARE leaves the test at
        // once, and the temporary folder could then not be removed with its contents.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(saved, 0);
        QCOMPARE(testenv::readAll(target), QByteArray("earlier report"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("report.docx")});

        // Writable again: the same save replaces it.
        QVERIFY(p.saveAs(target));
        OpcPackage back;
        QVERIFY(back.load(target));
    }

    void relationshipNames_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("part");
        QTest::newRow("sibling") << "word/document.xml" << "media/image1.jpeg" << "word/media/image1.jpeg";
        // Targets are resolved against the folder of the source part: from "word/", one ".."
        // reaches the package's root.
        QTest::newRow("parent") << "word/document.xml" << "../customXml/item1.xml" << "customXml/item1.xml";
        QTest::newRow("absolute") << "word/document.xml" << "/word/styles.xml" << "word/styles.xml";
        QTest::newRow("package") << "" << "word/document.xml" << "word/document.xml";
        QTest::newRow("dot") << "word/document.xml" << "./settings.xml" << "word/settings.xml";
        QTest::newRow("fragment") << "word/document.xml" << "styles.xml#x" << "word/styles.xml";
        // The first ".." already reaches the root and the second climbs above it, so the target
        // names no part.
        QTest::newRow("outside") << "word/document.xml" << "../../x.xml" << "";
    }

    void relationshipNames()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, part);
        QCOMPARE(OpcPackage::resolveTarget(source, target), part);
        // The relationships of a part lie in a "_rels" folder beside it, with ".rels" added to the
        // full file name; those of the package itself lie at the root. These two checks do not
        // depend on the row.
        QCOMPARE(OpcPackage::relationshipsPartName(QStringLiteral("word/document.xml")),
                 QStringLiteral("word/_rels/document.xml.rels"));
        QCOMPARE(OpcPackage::relationshipsPartName(QString()), QStringLiteral("_rels/.rels"));
    }

    void xmlPartKeepsUntouchedBytes_data()
    {
        // The rows hold details that parsing and writing again would tend to lose. The CRLF inside
        // <y>, for one, is read as a single LF by an XML parser, so equal bytes need the source
        // text to be kept.
        QTest::addColumn<QByteArray>("xml");
        // As Word writes: CRLF after the declaration, self-closed empty elements, raw quotes.
        QTest::newRow("word") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                            "<w:document xmlns:w=\"x\"><w:body><w:p><w:r><w:t xml:space=\"preserve\"> </w:t>"
                                            "</w:r><w:r><w:t>\"a\" &amp; &lt;b&gt; 检测</w:t></w:r></w:p><w:sectPr/></w:body>"
                                            "</w:document>");
        // Single-quoted declaration, indentation, comment, trailing newline.
        QTest::newRow("indented") << QByteArray("<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<!-- c -->\n"
                                                "<root a=\"1\">\n  <x/>\n  <y>t\r\nu</y>\n</root>\n");
    }

    void xmlPartKeepsUntouchedBytes()
    {
        QFETCH(QByteArray, xml);
        XmlPart part;
        QVERIFY(part.parse(xml));
        QCOMPARE(part.bytes(), xml);
        QVERIFY(!part.isModified());
    }

    void xmlPartRefusals()
    {
        XmlPart part;
        QString error;
        // This input is well-formed XML, so it is the document type with its entity that gets it
        // refused.
        QVERIFY(!part.parse("<!DOCTYPE x [<!ENTITY a \"b\">]><x>&a;</x>", &error));
        QVERIFY(!part.parse("<a><b></a>", &error));
        QVERIFY(error.contains(QLatin1String("XML error")));
        // UTF-16 with a byte order mark. The length of 10 is given because the text holds NUL
        // bytes: two for the mark and two for each of the four characters.
        QVERIFY(!part.parse(QByteArray("\xFF\xFE<\0a\0/\0>\0", 10), &error));
    }

    void detachedNodesStayValid()
    {
        XmlPart part;
        QVERIFY(part.parse("<r><a><b/></a><c/></r>"));
        pugi::xml_node a = part.root().child("a");
        pugi::xml_node b = a.child("b");
        // Detaching a takes its child b out with it. Both handles are used again below, so the
        // nodes must live on as long as the part does.
        part.detach(a);
        QVERIFY(part.isModified());
        QCOMPARE(part.bytes(), QByteArray("<r><c/></r>"));
        // Still readable and writable, outside the saved tree.
        QVERIFY(!part.isAttached(a));
        QVERIFY(!part.isAttached(b));
        // An edit below a detached node must not reach the saved bytes, which are compared again
        // next.
        QVERIFY(b.append_child("d"));
        QCOMPARE(part.bytes(), QByteArray("<r><c/></r>"));
        QVERIFY(part.isAttached(part.root().child("c")));
        part.detach(part.root());  // the root stays
        QVERIFY(part.isAttached(part.root()));
    }
};

// The test class is defined in this .cpp, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestOpcPackage)
#include "tst_opcpackage.moc"
