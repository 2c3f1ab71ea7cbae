/*
 * Turns a picture file into an inline drawing in the document and later reads or changes that
 * drawing's size. The expected path is read(), which loads and decodes the file without touching
 * the document, then sectionTextWidth() for the room at the target paragraph, then insert(), which
 * stores the bytes as a media part and builds the run that refers to it. Sizes pass through three
 * units: points in the interface, twips for the page and EMU in the drawing.
 */
#include "platform/office/WordPictures.h"

#include "platform/office/WordPackage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <cstring>

namespace {

// DrawingML has 914400 EMU to the inch, and 914400 / 72 points gives 12700.
constexpr double EMU_PER_POINT = 12700.0;
constexpr qint64 MAX_PICTURE_BYTES = qint64(64) * 1024 * 1024;

struct PictureType {
    const char *format;
    const char *extension;
    const char *contentType;
};
// The first column is compared with the lower-cased format name Qt reports; the other two go to
// addImage() for the stored part. A format must have a row here to be accepted.
const PictureType PICTURE_TYPES[] = {
    {"jpeg", "jpeg", "image/jpeg"},
    {"png", "png", "image/png"},
    {"gif", "gif", "image/gif"},
    {"bmp", "bmp", "image/bmp"},
};

// Whether the part's root leaves a prefix free or binds it to that namespace.
bool prefixUsable(pugi::xml_node root, const char *prefix, const char *uri)
{
    // The drawing is written with fixed prefixes, and declare() adds nothing where the root
    // already binds one. A root using "a" for some other namespace would thus silently change the
    // meaning of the inserted elements, so such a document has to be turned down beforehand.
    const std::string attribute = std::string("xmlns:") + prefix;
    const pugi::xml_attribute bound = root.attribute(attribute.c_str());
    return !bound || std::strcmp(bound.value(), uri) == 0;
}

// Declares a namespace on an inserted element unless the part's root binds it already, as
// Word does for the drawing namespaces.
void declare(pugi::xml_node root, pugi::xml_node element, const char *prefix, const char *uri)
{
    // Looks only at whether the prefix is bound, not to what; it relies on canPlaceIn() having
    // accepted the root.
    const std::string attribute = std::string("xmlns:") + prefix;
    if (!root.attribute(attribute.c_str()))
        element.append_attribute(attribute.c_str()) = uri;
}

long long emu(double points)
{
    // The lower bound of 1 keeps a very small size from rounding to a zero extent. 72 points give
    // 914400.
    return std::max(1LL, std::llround(points * EMU_PER_POINT));
}

pugi::xml_node pictureExtent(pugi::xml_node shape)
{
    // Null when any step of the path is missing, which setSize() checks for.
    return shape.child("a:graphic").child("a:graphicData").child("pic:pic").child("pic:spPr").child("a:xfrm").child("a:ext");
}

bool setSize(WordPackage &document, pugi::xml_node shape, double points, const char *attribute)
{
    // The negated comparison refuses NaN along with zero and negative sizes; infinity needs the
    // separate test.
    if (!document.isLive(shape) || !(points > 0) || !std::isfinite(points))
        return false;
    const long long value = emu(points);
    // The size is held twice, in the inline's extent and in the picture's own transform. Both are
    // written so they stay equal; width() and height() read only the first.
    WordXml::setAttribute(shape.child("wp:extent"), attribute, value);
    if (pugi::xml_node ext = pictureExtent(shape))
        WordXml::setAttribute(ext, attribute, value);
    document.touch();
    return true;
}

}

namespace WordPictures {

bool read(const QString &path, PictureFile *picture, QString *error)
{
    auto failWith = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    if (file.size() > MAX_PICTURE_BYTES)
        return failWith(QStringLiteral("%1 is too large for a picture").arg(path));
    // The result is filled in as the checks proceed, so after a false return it may already hold
    // the bytes. Use it only when read() returned true.
    picture->bytes = file.readAll();
    file.close();

    // The bytes read are the bytes stored: decoded from memory, not from the file again.
    QBuffer buffer(&picture->bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The content decides, not the file name: a PNG named photo.jpg is stored with the png
    // extension and content type.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    const PictureType *type = nullptr;
    for (const PictureType &t : PICTURE_TYPES)
        if (format == t.format)
            type = &t;
    if (!type)
        return failWith(QStringLiteral("%1 is not a JPEG, PNG, GIF or BMP picture").arg(path));
    // A full decode, not just the header, so a file with a recognised format but undecodable data
    // is refused before the document changes. It also supplies the pixel size and resolution.
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return failWith(QStringLiteral("cannot read the picture %1: %2").arg(path, reader.errorString()));
    // Dots per metre times 0.0254 metres per inch gives dpi. Each axis is converted on its own, so
    // non-square pixels keep their shape. At the 96 dpi fallback, 600 pixels become 600 * 72 / 96
    // = 450 points.
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
    picture->widthPoints = image.width() * 72.0 / dpiX;
    picture->heightPoints = image.height() * 72.0 / dpiY;
    // These point into the static type table, so the picture can be kept or copied without owning
    // the strings.
    picture->extension = type->extension;
    picture->contentType = type->contentType;
    picture->fileName = QFileInfo(path).fileName();
    return true;
}

bool canPlaceIn(WordPackage &document, QString *error)
{
    const pugi::xml_node root = document.main().root();
    if (prefixUsable(root, "wp", WordXml::NS_WP) && prefixUsable(root, "a", WordXml::NS_A)
        && prefixUsable(root, "pic", WordXml::NS_PIC) && prefixUsable(root, "r", WordXml::NS_R))
        return true;
    if (error)
        *error = QStringLiteral("the document binds a drawing prefix to another namespace");
    return false;
}

pugi::xml_node insert(WordPackage &document, const WordSlot &slot, const PictureFile &picture, int availableWidth)
{
    // The slot, paragraph and prefixes are checked before the package is touched, so a refusal
    // here leaves no media part behind.
    if (!slot.isValid() || !document.isLive(slot.paragraph) || !canPlaceIn(document))
        return pugi::xml_node();
    double widthPt = picture.widthPoints;
    double heightPt = picture.heightPoints;
    // With 9026 twips available, that is 451.3 points: a picture of 600 x 300 points shrinks to
    // 451.3 x 225.65. The height must be scaled first, while widthPt still holds the old width.
    // Narrower pictures are not enlarged.
    const double availablePt = availableWidth / 20.0;
    if (availableWidth > 0 && widthPt > availablePt) {
        heightPt *= availablePt / widthPt;
        widthPt = availablePt;
    }

    const pugi::xml_node root = document.main().root();
    // Done before any element is created: if the package refuses the part, the paragraph is still
    // unchanged. The returned id is what ties the drawing to the bytes.
    const QString relationship = document.addImage(picture.bytes, QString::fromLatin1(picture.extension),
                                                   QString::fromLatin1(picture.contentType));
    if (relationship.isEmpty())
        return pugi::xml_node();
    const unsigned id = document.nextDrawingId();
    const QByteArray name = picture.fileName.toUtf8();

    pugi::xml_node run = WordXml::insertRun({slot.paragraph, slot.before, pugi::xml_node()});
    run.append_child("w:rPr").append_child("w:noProof");
    pugi::xml_node inlineShape = run.append_child("w:drawing").append_child("wp:inline");
    for (const char *distance : {"distT", "distB", "distL", "distR"})
        inlineShape.append_attribute(distance) = "0";
    // Declarations sit on the outermost element using the prefix and cover everything inside it.
    // The "a" prefix is declared twice below because the locks and the graphic lie in separate
    // branches of the inline.
    declare(root, inlineShape, "wp", WordXml::NS_WP);
    pugi::xml_node extent = inlineShape.append_child("wp:extent");
    extent.append_attribute("cx") = emu(widthPt);
    extent.append_attribute("cy") = emu(heightPt);
    pugi::xml_node effect = inlineShape.append_child("wp:effectExtent");
    for (const char *side : {"l", "t", "r", "b"})
        effect.append_attribute(side) = "0";
    pugi::xml_node docPr = inlineShape.append_child("wp:docPr");
    // The id must differ from those of the document's other drawings, so it comes from the
    // package's counter. It also forms the visible name, such as "Picture 3", while the file name
    // goes on the inner pic:cNvPr.
    docPr.append_attribute("id") = id;
    docPr.append_attribute("name") = ("Picture " + std::to_string(id)).c_str();
    pugi::xml_node locks = inlineShape.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks");
    declare(root, locks, "a", WordXml::NS_A);
    locks.append_attribute("noChangeAspect") = "1";
    pugi::xml_node graphic = inlineShape.append_child("a:graphic");
    declare(root, graphic, "a", WordXml::NS_A);
    pugi::xml_node data = graphic.append_child("a:graphicData");
    data.append_attribute("uri") = WordXml::NS_PIC;
    pugi::xml_node pic = data.append_child("pic:pic");
    declare(root, pic, "pic", WordXml::NS_PIC);
    pugi::xml_node nv = pic.append_child("pic:nvPicPr");
    pugi::xml_node cNvPr = nv.append_child("pic:cNvPr");
    cNvPr.append_attribute("id") = "0";
    cNvPr.append_attribute("name") = name.constData();
    nv.append_child("pic:cNvPicPr");
    pugi::xml_node fill = pic.append_child("pic:blipFill");
    pugi::xml_node blip = fill.append_child("a:blip");
    declare(root, blip, "r", WordXml::NS_R);
    // This relationship id is the drawing's only link to the image data; the bytes themselves live
    // in the media part.
    blip.append_attribute("r:embed") = relationship.toUtf8().constData();
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node shapeProperties = pic.append_child("pic:spPr");
    pugi::xml_node transform = shapeProperties.append_child("a:xfrm");
    pugi::xml_node offset = transform.append_child("a:off");
    offset.append_attribute("x") = "0";
    offset.append_attribute("y") = "0";
    pugi::xml_node ext = transform.append_child("a:ext");
    // Must equal wp:extent above, the same pair setSize() keeps in step.
    ext.append_attribute("cx") = emu(widthPt);
    ext.append_attribute("cy") = emu(heightPt);
    pugi::xml_node geometry = shapeProperties.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
    document.touch();
    return inlineShape;
}

int sectionTextWidth(WordPackage &document, pugi::xml_node paragraph)
{
    const pugi::xml_node body = document.body();
    // Climbs to the ancestor directly under the body, so a paragraph in a table cell is
    // represented by its outermost table. If the climb runs out of parents, block becomes null and
    // the body's own section is used.
    pugi::xml_node block = paragraph;
    while (block && block.parent() != body)
        block = block.parent();
    // A section ends at the first paragraph carrying section properties, else at the body's end.
    pugi::xml_node section;
    // The search starts at the block itself, because a paragraph carrying section properties
    // belongs to the section it ends. Tables are stepped over, as only w:p elements are examined.
    for (pugi::xml_node n = block; n && !section; n = n.next_sibling())
        if (std::strcmp(n.name(), "w:p") == 0)
            section = n.child("w:pPr").child("w:sectPr");
    if (!section)
        section = body.child("w:sectPr");
    // The defaults apply where an attribute or the whole section is missing: 11906 - 1440 - 1440 -
    // 0 = 9026 twips. The gutter is subtracted because it takes its space from the text area.
    const int page = section.child("w:pgSz").attribute("w:w").as_int(11906);
    const pugi::xml_node margins = section.child("w:pgMar");
    const int width = page - margins.attribute("w:left").as_int(1440) - margins.attribute("w:right").as_int(1440)
                      - margins.attribute("w:gutter").as_int(0);
    return std::max(0, width);
}

double width(pugi::xml_node shape)
{
    return shape.child("wp:extent").attribute("cx").as_llong() / EMU_PER_POINT;
}

double height(pugi::xml_node shape)
{
    return shape.child("wp:extent").attribute("cy").as_llong() / EMU_PER_POINT;
}

bool setWidth(WordPackage &document, pugi::xml_node shape, double points)
{
    // Changes this dimension alone; a caller that wants the proportions kept has to set the height
    // as well.
    return setSize(document, shape, points, "cx");
}

bool setHeight(WordPackage &document, pugi::xml_node shape, double points)
{
    return setSize(document, shape, points, "cy");
}

}
