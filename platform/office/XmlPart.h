#pragma once
// One XML part of a package, parsed for editing. Saving writes the text before and after the
// root element exactly as it was read and the elements through pugixml's raw form, so XML
// that no edit touched keeps its bytes (in the forms Word writes: self-closed empty elements,
// quotes in text not escaped).
//
// Nodes taken out of the tree are never freed while the part lives: detach() moves them to a
// holder outside the root, so a server object that still points at removed XML stays valid
// (and edits through it change nothing that is saved).

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

class XmlPart
{
public:
    XmlPart();
    XmlPart(const XmlPart &) = delete;
    XmlPart &operator=(const XmlPart &) = delete;

    // False (and a reason) for text that is not well-formed UTF-8 XML or declares a DTD.
    bool parse(const QByteArray &bytes, QString *error = nullptr);
    QByteArray bytes() const;

    pugi::xml_node root() const { return m_document.document_element(); }
    // Moves a node out of the tree into the holder.
    void detach(pugi::xml_node node);
    // True when the node lies inside the root element (not detached, not null).
    bool isAttached(pugi::xml_node node) const;

    bool isModified() const { return m_modified; }
    void setModified() { m_modified = true; }

private:
    pugi::xml_document m_document;
    pugi::xml_node m_holder;
    QByteArray m_prolog;
    QByteArray m_epilogue;
    bool m_modified = false;
};
