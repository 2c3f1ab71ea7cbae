#pragma once
// The font of the selection or of a range in our Word server: "Size" (points), "Bold" and
// "Name". The selection's font is the formatting the next typed text gets; a range's font is
// applied to its runs and paragraph marks.

#include "platform/office/WordLocation.h"
#include "platform/office/WordObject.h"

class WordFont : public WordObject
{
public:
    // The selection's font.
    explicit WordFont(std::shared_ptr<WordPackage> document);
    WordFont(std::shared_ptr<WordPackage> document, WordLocation location);
    QString kind() const override { return QStringLiteral("Font"); }
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

    // Applies a name, size (0: none) and bold (-1: none) to every run and paragraph mark of a range.
    static bool apply(WordPackage &document, const WordLocation &location, const QString &name, double size, int bold);

private:
    bool m_selection;
    WordLocation m_location;
};
