// Our Word server building a document at its selection: typing with the selection's font,
// paragraphs and page breaks, the page setup of the section, text ranges, new tables with
// their style, borders, paddings and widths, vertical merges, new rows and row heights. The
// saved packages pass the package checker; the XML is read back with pugixml.
#include "platform/office/AutomationObject.h"

#include "OoxmlChecks.h"
#include "WordFixtures.h"

#include <QtTest>

#include <cstring>

#include <pugixml.hpp>

namespace {

// A blank document of our server, driven through the automation layer.
class Blank
{
public:
    // The document has to be added before ActiveDocument is asked for. Calls go by signature text,
    // as they would through QAxObject, so a misspelt one shows up when the test runs and not when
    // it is compiled.
    Blank()
        : app(QStringLiteral("word.Application"))
    {
        app.querySubObject("Documents")->dynamicCall("Add (void)");
        document = app.querySubObject("ActiveDocument");
    }
    AutomationObject *selection() { return app.querySubObject("Selection"); }
    // n counts from 1 in document order.
    AutomationObject *table(int n) { return document->querySubObject("Tables(int)", n); }
    // Saves and parses the main part; problems of the package go to *problems.
    pugi::xml_node save(const QString &path, QStringList *problems)
    {
        // A refused save returns a null node and leaves *problems as it was. Reads from a null
        // node give empty text, so the comparisons after it fail without a crash.
        if (!document->dynamicCall("SaveAs (const QString&)", path).toBool())
            return pugi::xml_node();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        *problems = OoxmlChecks::check(file.readAll());
        const QByteArray xml = WordFixtures::partOf(path, QStringLiteral("word/document.xml"));
        // load_buffer makes its own copy, so the local byte array may go. It also drops the tree
        // loaded before: nodes from an earlier save of the same Blank are no longer valid.
        xml_.load_buffer(xml.constData(), size_t(xml.size()));
        return xml_.document_element().child("w:body");
    }

    AutomationObject app;
    AutomationObject *document = nullptr;

private:
    // Owns the nodes that save() hands out; they must not be used after the Blank is gone.
    pugi::xml_document xml_;
};

// Reads the attribute of the first node the XPath finds below node. A missing node and a missing
// attribute both give an empty string, so a test that something is absent has to look at the node
// itself. Prefixes such as "w:" are matched as plain text, since pugixml does not resolve
// namespaces.
QString attr(pugi::xml_node node, const char *path, const char *name)
{
    const pugi::xpath_node found = node.select_node(path);
    return QString::fromUtf8(found.node().attribute(name).value());
}

// Joins all w:t texts below the node with nothing between them, across runs, paragraphs and cells.
// A table with 上 and 下 in it reads 上下.
QString text(pugi::xml_node node)
{
    QString out;
    for (pugi::xpath_node t : node.select_nodes(".//w:t"))
        out += QString::fromUtf8(t.node().child_value());
    return out;
}

}

// The tests check twice: what the objects answer while the document is open, and what the saved
// XML holds. The units differ: lengths are set in points and saved in twentieths of a point, font
// sizes are saved in half points.
class TestWordTyping : public QObject
{
    Q_OBJECT

private slots:
    void typing()
    {
        QTemporaryDir dir;
        Blank word;
        AutomationObject *sel = word.selection();
        QVERIFY(sel);
        // This one font object serves the whole test. It stands for the selection's font at the
        // time of the call, so a change made through it applies to what is typed next.
        AutomationObject *font = sel->querySubObject("Font");
        font->setProperty("Name", QStringLiteral("宋体"));
        font->setProperty("Size", 15);
        font->setProperty("Bold", true);
        sel->querySubObject("ParagraphFormat")->setProperty("Alignment", QStringLiteral("wdAlignParagraphCenter"));
        sel->dynamicCall("TypeText(const QString&)", QStringLiteral("标题 <1> & 2"));
        // Bold goes off after the title is typed and before the new paragraph. The title's run
        // must stay bold while the size and the alignment carry over.
        font->setProperty("Bold", false);
        sel->dynamicCall("TypeParagraph(void)");
        sel->dynamicCall("TypeText(const QString&)", QStringLiteral("正文"));
        QCOMPARE(font->property("Size").toDouble(), 15.0);
        QVERIFY(!font->property("Bold").toBool());
        // Other kinds of breaks are not made; a page break starts a new paragraph.
        QVERIFY(!sel->dynamicCall("InsertBreak(WdBreakType)", QStringLiteral("wdSectionBreakNextPage")).isValid());
        sel->dynamicCall("InsertBreak(WdBreakType)", QStringLiteral("wdPageBreak"));
        sel->dynamicCall("TypeText(const QString&)", QStringLiteral("第二页"));
        QList<QVariant> end{6, 0};
        QCOMPARE(sel->dynamicCall("EndOf(QVariant&, QVariant&)", end).toInt(), 0);

        // The document's text, read through a range; a range outside it is refused.
        sel->dynamicCall("SetRange(int, int)", 3, 6);
        // Positions count from 0 and the end is not included: in "标题 <1> & 2" the characters 3, 4
        // and 5 are "<", "1" and ">".
        QCOMPARE(sel->dynamicCall("GetText(void)").toString(), QStringLiteral("<1>"));
        // The end lies far beyond the text. The call answers with an invalid value, and the
        // selection stays where it was, as the next line shows.
        QVERIFY(!sel->dynamicCall("SetRange(int, int)", 5, 400).isValid());
        QCOMPARE(sel->dynamicCall("GetText(void)").toString(), QStringLiteral("<1>"));
        // Typing an empty text while "<1>" is selected leaves nothing selected but deletes
        // nothing: the saved title below still contains "<1>".
        sel->dynamicCall("TypeText(const QString&)", QString());
        QCOMPARE(sel->dynamicCall("GetText(void)").toString(), QString());

        QStringList problems;
        const pugi::xml_node body = word.save(dir.filePath(QStringLiteral("t.docx")), &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        const std::vector<pugi::xml_node> paragraphs = [&] {
            // Takes the direct children of the body, so paragraphs inside tables would not be
            // counted.
            std::vector<pugi::xml_node> out;
            for (pugi::xml_node p : body.children("w:p"))
                out.push_back(p);
            return out;
        }();
        // The title, the body text with the page break at its end, and the second page. The
        // refused section break added none.
        QCOMPARE(int(paragraphs.size()), 3);
        QCOMPARE(text(paragraphs[0]), QStringLiteral("标题 <1> & 2"));
        QCOMPARE(attr(paragraphs[0], "w:pPr/w:jc", "w:val"), QStringLiteral("center"));
        // 15 points are 30 half points.
        QCOMPARE(attr(paragraphs[0], "w:r/w:rPr/w:sz", "w:val"), QStringLiteral("30"));
        QCOMPARE(attr(paragraphs[0], "w:r/w:rPr/w:rFonts", "w:eastAsia"), QStringLiteral("宋体"));
        QVERIFY(paragraphs[0].select_node("w:r/w:rPr/w:b"));
        // Bold that is on is written as a bare element, while bold that is off is written as "0",
        // as the next paragraph shows.
        QVERIFY(!paragraphs[0].select_node("w:r/w:rPr/w:b").node().attribute("w:val"));
        // The next paragraph keeps the alignment; its text is not bold.
        QCOMPARE(text(paragraphs[1]), QStringLiteral("正文"));
        QCOMPARE(attr(paragraphs[1], "w:pPr/w:jc", "w:val"), QStringLiteral("center"));
        QCOMPARE(attr(paragraphs[1], "w:r/w:rPr/w:b", "w:val"), QStringLiteral("0"));
        // The break sits in a run of the paragraph that was being typed; the text after it goes
        // into a paragraph of its own.
        QCOMPARE(attr(paragraphs[1], "w:r/w:br", "w:type"), QStringLiteral("page"));
        QCOMPARE(text(paragraphs[2]), QStringLiteral("第二页"));
        // The section's properties must stay the last child of the body, so typed paragraphs have
        // to be inserted before them.
        QVERIFY(std::strcmp(body.last_child().name(), "w:sectPr") == 0);
    }

    void pageSetup()
    {
        QTemporaryDir dir;
        Blank word;
        AutomationObject *sections = word.document->querySubObject("Sections");
        QCOMPARE(sections->property("Count").toInt(), 1);
        QVERIFY(!sections->querySubObject("Item(int)", 2));
        AutomationObject *setup = sections->querySubObject("Item(int)", 1)->querySubObject("pageSetup");
        // A4 in points: the saved sides of 11906 and 16838 twentieths give 595.3 and 841.9.
        QCOMPARE(setup->property("PageWidth").toFloat(), 595.3f);
        QCOMPARE(setup->property("PageHeight").toFloat(), 841.9f);
        QVERIFY(setup->setProperty("LeftMargin", 28.35f));
        // A negative margin and one that is no number are both refused; setProperty reports this
        // by returning false.
        QVERIFY(!setup->setProperty("TopMargin", -3));
        QVERIFY(!setup->setProperty("TopMargin", QStringLiteral("wide")));
        QCOMPARE(setup->property("LeftMargin").toFloat(), 28.35f);
        // Landscape swaps the page's sides once; writing it again changes nothing.
        AutomationObject *selectionSetup = word.selection()->querySubObject("PageSetup");
        // Written through the selection's page setup and read back through the section's: both
        // work on the same section.
        QVERIFY(selectionSetup->setProperty("Orientation", QStringLiteral("wdOrientLandscape")));
        // The number 1 means landscape as well. If this second write swapped the sides again, the
        // width below would be back at 595.3.
        QVERIFY(selectionSetup->setProperty("Orientation", 1));
        QVERIFY(!selectionSetup->setProperty("Orientation", QString()));
        QCOMPARE(setup->property("PageWidth").toFloat(), 841.9f);
        QCOMPARE(setup->property("Orientation").toInt(), 1);
        AutomationObject *view = word.app.querySubObject("ActiveWindow")->querySubObject("View");
        QVERIFY(view->setProperty("Type", QStringLiteral("wdPrintView")));
        QVERIFY(!view->setProperty("Type", QString()));
        // The view type is set by its constant's name and read back as a number.
        QCOMPARE(view->property("Type").toInt(), 3);
        // 25.4 mm are one inch, which is 72 points, and 72 points are 96 pixels at 96 pixels per
        // inch.
        QCOMPARE(word.app.dynamicCall("MillimetersToPoints(Single)", 25.4f).toFloat(), 72.0f);
        QCOMPARE(word.app.dynamicCall("PointsToPixels(Single)", 72.0f).toFloat(), 96.0f);

        QStringList problems;
        const pugi::xml_node body = word.save(dir.filePath(QStringLiteral("p.docx")), &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // 28.35 points times 20 is 567.
        QCOMPARE(attr(body, "w:sectPr/w:pgMar", "w:left"), QStringLiteral("567"));
        QCOMPARE(attr(body, "w:sectPr/w:pgSz", "w:w"), QStringLiteral("16838"));
        // The sides themselves are swapped in the file, besides the orient attribute: the height
        // is now the former width.
        QCOMPARE(attr(body, "w:sectPr/w:pgSz", "w:h"), QStringLiteral("11906"));
        QCOMPARE(attr(body, "w:sectPr/w:pgSz", "w:orient"), QStringLiteral("landscape"));
    }

    void tables()
    {
        QTemporaryDir dir;
        Blank word;
        AutomationObject *sel = word.selection();
        AutomationObject *tables = word.document->querySubObject("Tables");
        // At an empty paragraph the table comes before it; after text, after it with a new
        // paragraph following.
        QList<QVariant> args{sel->querySubObject("Range")->asVariant(), 2, 2};
        // The arguments are the place, the rows and the columns. The selection stays in the
        // paragraph behind the new table, so the text typed next lands after it.
        QVERIFY(tables->querySubObject("Add(QAxObject*, int, int, QVariant&, QVariant&)", args));
        sel->dynamicCall("TypeText(const QString&)", QStringLiteral("后文"));
        // The range is asked for again, because the selection has moved on with the typed text.
        args = {sel->querySubObject("Range")->asVariant(), 5, 3};
        QVERIFY(tables->querySubObject("Add(QAxObject*, int, int, QVariant&, QVariant&)", args));
        QCOMPARE(tables->property("Count").toInt(), 2);
        // Not at a cell, not with sizes out of range.
        QList<QVariant> bad{word.table(1)->querySubObject("Cell(int, int)", 1, 1)->querySubObject("Range")->asVariant(), 2, 2};
        // The range lies in a cell of the first table, and a table is not made inside another.
        QVERIFY(!tables->querySubObject("Add(QAxObject*, int, int, QVariant&, QVariant&)", bad));
        bad = {sel->querySubObject("Range")->asVariant(), 0, 2};
        QVERIFY(!tables->querySubObject("Add(QAxObject*, int, int, QVariant&, QVariant&)", bad));

        AutomationObject *table = sel->querySubObject("Tables(int)", 2);
        // The Chinese and the English name of the grid style mean the same style: both tables end
        // up with the one "TableGrid" in the styles part.
        QVERIFY(table->setProperty("Style", QStringLiteral("网格型")));
        QVERIFY(word.table(1)->setProperty("Style", QStringLiteral("Table Grid")));
        QVERIFY(!table->setProperty("Style", QStringLiteral("浅色底纹")));
        AutomationObject *borders = table->querySubObject("Borders");
        QVERIFY(borders->setProperty("InsideLineStyle", 1));
        QVERIFY(borders->setProperty("OutsideLineStyle", 1));
        QVERIFY(!borders->setProperty("OutsideLineStyle", 7));
        for (const char *padding : {"LeftPadding", "RightPadding", "TopPadding", "BottomPadding"})
            QVERIFY(table->setProperty(padding, 0));
        QVERIFY(table->setProperty("PreferredWidthType", QStringLiteral("wdPreferredWidthPoints")));
        QVERIFY(table->setProperty("PreferredWidth", 480.0));
        // The columns add up to the table's width: 192 + 192 + 96 = 480 points.
        const double widths[] = {192, 192, 96};
        for (int c = 1; c <= 3; ++c) {
            AutomationObject *column = table->querySubObject("Columns(int)", c);
            QVERIFY(column->setProperty("PreferredWidthType", QStringLiteral("wdPreferredWidthPoints")));
            QVERIFY(column->setProperty("PreferredWidth", widths[c - 1]));
        }
        QVERIFY(!table->querySubObject("Columns(int)", 4));
        QCOMPARE(table->querySubObject("Columns")->property("Count").toInt(), 3);
        AutomationObject *top = table->querySubObject("Cell(int, int)", 1, 3);
        // Both texts lie inside the coming merge of rows 1 to 4, so the test can see that the
        // merged cell keeps them, joined in row order.
        top->querySubObject("Range")->dynamicCall("SetText(QString)", QStringLiteral("上"));
        table->querySubObject("Cell(int, int)", 3, 3)->querySubObject("Range")->dynamicCall("SetText(QString)", QStringLiteral("下"));
        // A vertical merge, then a horizontal one; cells of different columns do not merge.
        QVERIFY(top->dynamicCall("Merge(QAxObject *)", table->querySubObject("Cell(int, int)", 4, 3)->asVariant()).isNull());
        // A cell covered by the merge can no longer be addressed by its own row and column.
        QVERIFY(!table->querySubObject("Cell(int, int)", 2, 3));
        // Joins the whole last row, so the width of its one remaining cell is that of all three
        // columns, 480 points.
        table->querySubObject("Cell(int, int)", 5, 1)->dynamicCall("Merge(QAxObject *)", table->querySubObject("Cell(int, int)", 5, 3)->asVariant());
        AutomationObject *a = table->querySubObject("Cell(int, int)", 1, 1);
        AutomationObject *b = table->querySubObject("Cell(int, int)", 2, 2);
        // These cells differ in both row and column. The call changes nothing, which is seen from
        // cell (2, 2) still being there.
        a->dynamicCall("Merge(QAxObject *)", b->asVariant());
        QVERIFY(table->querySubObject("Cell(int, int)", 2, 2));  // still there
        QCOMPARE(table->querySubObject("Cell(int, int)", 5, 1)->property("Width").toFloat(), 480.0f);
        // Sets the width of this one cell; the cell above it in the same column keeps its 192
        // points.
        table->querySubObject("Cell(int, int)", 2, 1)->dynamicCall("SetWidth(Single, WdRulerStyle)", 100, QStringLiteral("wdAdjustNone"));
        QCOMPARE(table->querySubObject("Cell(int, int)", 2, 1)->property("Width").toFloat(), 100.0f);
        QCOMPARE(table->querySubObject("Cell(int, int)", 1, 1)->property("Width").toFloat(), 192.0f);

        // Rows: "Item(2)" by name, a new row before it, one at the end; the row height.
        AutomationObject *rows = table->querySubObject("Rows");
        QCOMPARE(rows->property("Count").toInt(), 5);
        // The index is part of the name here, not an argument, so the server has to read it out of
        // the text. "Item(x)" below has no number there and gives no row.
        AutomationObject *second = rows->querySubObject("Item(2)");
        QVERIFY(second);
        // With a row as its argument, Add puts the new one before that row; without one it goes to
        // the end. Five rows become seven.
        QVERIFY(rows->querySubObject("Add(Variant)", second->asVariant()));
        QVERIFY(rows->querySubObject("Add(Variant)"));
        QCOMPARE(rows->property("Count").toInt(), 7);
        QVERIFY(!rows->querySubObject("Item(8)"));
        QVERIFY(!rows->querySubObject("Item(x)"));
        table->dynamicCall("Select(void)");
        // Row 1 has three cells, the merged one included, so the fourth cell is the first of the
        // row just added.
        AutomationObject *row = sel->querySubObject("Cells(int)", 4)->querySubObject("Row");
        QVERIFY(row->setProperty("HeightRule", QStringLiteral("wdRowHeightExactly")));
        QVERIFY(row->setProperty("Height", 30.5f));
        // Row 1 of the table and its alignment.
        rows->querySubObject("Item(int)", 1)->querySubObject("Range")->querySubObject("ParagraphFormat")
            ->setProperty("Alignment", QStringLiteral("wdAlignParagraphRight"));
        AutomationObject *range = word.document->querySubObject("Range");
        // The range covers the whole document with both tables. Its row and column answers come
        // from the first table, while the rows of both are counted together: 2 + 7 = 9.
        QCOMPARE(range->property("Row").toInt(), 1);
        QCOMPARE(range->querySubObject("Rows")->property("Count").toInt(), 9);
        QCOMPARE(range->querySubObject("Columns")->property("Count").toInt(), 2);
        // Cell fonts.
        AutomationObject *cellRange = table->querySubObject("Cell(int,int)", 1, 3)->querySubObject("Range");
        cellRange->querySubObject("Font")->setProperty("Size", 9);
        cellRange->dynamicCall("SetBold(int)", true);
        QCOMPARE(cellRange->querySubObject("Font")->property("Size").toDouble(), 9.0);
        QVERIFY(cellRange->querySubObject("Font")->property("Bold").toBool());

        QStringList problems;
        const pugi::xml_node body = word.save(dir.filePath(QStringLiteral("t.docx")), &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QStringList order;
        for (pugi::xml_node n : body.children())
            order << QString::fromUtf8(n.name()) + QLatin1Char(':') + text(n);
        // The empty paragraph behind the second table is the one made when that table was added
        // after text.
        QCOMPARE(order, QStringList({"w:tbl:", "w:p:后文", "w:tbl:上下", "w:p:", "w:sectPr:"}));
        const pugi::xml_node t = body.select_node("w:tbl[2]").node();
        QCOMPARE(attr(t, "w:tblPr/w:tblStyle", "w:val"), QStringLiteral("TableGrid"));
        // 480 points times 20 is 9600; the third column's 96 points become 1920 in the same way.
        QCOMPARE(attr(t, "w:tblPr/w:tblW", "w:w"), QStringLiteral("9600"));
        QCOMPARE(attr(t, "w:tblPr/w:tblW", "w:type"), QStringLiteral("dxa"));
        QCOMPARE(attr(t, "w:tblPr/w:tblBorders/w:insideH", "w:val"), QStringLiteral("single"));
        QCOMPARE(attr(t, "w:tblPr/w:tblCellMar/w:left", "w:w"), QStringLiteral("0"));
        QCOMPARE(attr(t, "w:tblGrid/w:gridCol[3]", "w:w"), QStringLiteral("1920"));
        // Rows: 1, the new one, 2, 3, 4, 5, the one at the end.
        const pugi::xpath_node_set trs = t.select_nodes("w:tr");
        QCOMPARE(int(trs.size()), 7);
        // A vertical merge is marked row by row: "restart" opens it, and the cells below carry a
        // vMerge of their own to continue it.
        QCOMPARE(attr(trs[0].node(), "w:tc[3]/w:tcPr/w:vMerge", "w:val"), QStringLiteral("restart"));
        QCOMPARE(text(trs[0].node().select_node("w:tc[3]").node()), QStringLiteral("上下"));
        QVERIFY(trs[0].node().select_node("w:tc[3]/w:p/w:r/w:rPr/w:b"));
        // The new row was put between rows 1 and 2, in the middle of the merge. Without the mark
        // here the merged cell would be cut in two.
        QVERIFY(trs[1].node().select_node("w:tc[3]/w:tcPr/w:vMerge"));  // inside the merge
        for (int r = 2; r <= 4; ++r)
            QVERIFY(trs[r].node().select_node("w:tc[3]/w:tcPr/w:vMerge"));
        // The former row 5 has moved down by one and now stands at index 5, counted from 0.
        QCOMPARE(attr(trs[5].node(), "w:tc/w:tcPr/w:gridSpan", "w:val"), QStringLiteral("3"));
        // Cell 4 of the selected table lies in the new second row.
        QCOMPARE(attr(trs[1].node(), "w:trPr/w:trHeight", "w:val"), QStringLiteral("610"));
        // The height of 30.5 points is saved as 610 twentieths, and "exact" comes from the rule
        // set before it.
        QCOMPARE(attr(trs[1].node(), "w:trPr/w:trHeight", "w:hRule"), QStringLiteral("exact"));
        // The height belongs to one row: the first row must not have received any row properties.
        QVERIFY(!trs[0].node().child("w:trPr"));
        QCOMPARE(attr(trs[0].node(), "w:tc/w:p/w:pPr/w:jc", "w:val"), QStringLiteral("right"));
        // One grid style in the styles part, though two tables use it.
        const QByteArray styles = WordFixtures::partOf(dir.filePath(QStringLiteral("t.docx")), QStringLiteral("word/styles.xml"));
        // Counted in the raw XML: a second definition with the same id would make the styles part
        // invalid.
        QCOMPARE(styles.count("w:styleId=\"TableGrid\""), 1);
    }
};

// Unlike QTEST_GUILESS_MAIN, this sets up a GUI application when Qt's GUI module is part of the
// build.
QTEST_MAIN(TestWordTyping)
#include "tst_wordtyping.moc"
