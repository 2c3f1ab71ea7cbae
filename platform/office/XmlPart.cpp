/*
 * Loads a part into a pugixml tree and keeps the raw bytes before the root's "<" and after the
 * last ">", which bytes() puts back around the printed root. Detached nodes move to a holder
 * element beside the root, so they drop out of the saved bytes while handles to them keep working.
 * parse() has to succeed before the other methods are of use.
 */
#include "platform/office/XmlPart.h"

#include <sstream>

namespace {

// Whitespace-only text is kept (a " " run must survive), line ends and attribute whitespace
// are left as written, comments and processing instructions are kept.
constexpr unsigned PARSE_FLAGS = (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi)
                                 & ~pugi::parse_eol & ~pugi::parse_wconv_attribute;

// Offset of the root element's "<": past the declaration, processing instructions and
// comments. -1 when there is none or a document type declaration comes first.
int rootStart(const QByteArray &bytes)
{
    int pos = 0;
    while (true) {
        pos = bytes.indexOf('<', pos);
        if (pos < 0 || pos + 1 >= bytes.size())
            return -1;
        const char next = bytes.at(pos + 1);
        if (next == '?') {
            pos = bytes.indexOf("?>", pos);
            if (pos < 0)
                return -1;
            // The search resumes at the "?>" itself, which holds no "<". In "<?xml?><!--a--><r>"
            // the positions found are 0, 7 and then 15, the root.
            continue;
        }
        if (next == '!') {
            if (!bytes.mid(pos, 4).startsWith("<!--"))
                return -1;  // DOCTYPE (or CDATA outside the root)
            pos = bytes.indexOf("-->", pos);
            if (pos < 0)
                return -1;
            continue;
        }
        return pos;
    }
}

}

XmlPart::XmlPart() = default;

bool XmlPart::parse(const QByteArray &bytes, QString *error)
{
    auto failWith = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // A UTF-8 byte order mark passes and ends up in the prolog, so it is written back.
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
        return failWith(QStringLiteral("UTF-16 parts are not supported"));
    const int start = rootStart(bytes);
    if (start < 0)
        return failWith(QStringLiteral("no root element, or a document type declaration"));
    // Loading discards the previous tree, so nodes from an earlier parse() must not be used
    // afterwards.
    const pugi::xml_parse_result result =
        m_document.load_buffer(bytes.constData(), size_t(bytes.size()), PARSE_FLAGS, pugi::encoding_utf8);
    if (!result)
        return failWith(QStringLiteral("XML error at byte %1: %2").arg(result.offset).arg(QString::fromUtf8(result.description())));
    if (!root())
        return failWith(QStringLiteral("no root element"));
    const int end = bytes.lastIndexOf('>');
    m_prolog = bytes.left(start);
    m_epilogue = bytes.mid(end + 1);
    // Appended after the root, so document_element(), which takes the first element, still finds
    // the real root.
    m_holder = m_document.append_child("fyk-detached");
    m_modified = false;
    return true;
}

QByteArray XmlPart::bytes() const
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, which would otherwise become part of the
    // document.
    root().print(out, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string text = out.str();
    return m_prolog + QByteArray(text.data(), int(text.size())) + m_epilogue;
}

void XmlPart::detach(pugi::xml_node node)
{
    // Null nodes, nodes already detached and the root itself are left alone, and the part is not
    // marked modified.
    if (!isAttached(node) || node == root())
        return;
    // A move relinks the same node instead of copying it, so handles to it and to its descendants
    // stay valid.
    m_holder.append_move(node);
    m_modified = true;
}

// Climbs the parents until it meets the root or the holder; a null node never enters the loop and
// gives false.
bool XmlPart::isAttached(pugi::xml_node node) const
{
    const pugi::xml_node top = root();
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (n == top)
            return true;
        if (n == m_holder)
            return false;
    }
    return false;
}
