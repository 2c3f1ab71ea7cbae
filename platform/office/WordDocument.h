#pragma once
// A document of our Word server: "Bookmarks(name)", "Tables(n)" (1-based, main story),
// "Tables", "Sections", "Range" (the main story), "ActiveWindow", "SaveAs(path)" and
// "Save()" answering whether the file was written, "Close(save)".

#include "platform/office/WordObject.h"

class WordDocument : public WordObject
{
public:
    explicit WordDocument(std::shared_ptr<WordPackage> document);
    QString kind() const override { return QStringLiteral("Document"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;

private:
    bool save(const QString &path);
};
