#pragma once
// Drives "word.Application" through AutomationObject with the member strings and call
// sequences of the report's Word engine (bookmark text, row deletion, blank-and-merge of a
// value cell, picture at a bookmark scaled to 98 %, SaveAs), so the server's tests and the
// read-back tests exercise exactly what the report road sends.

#include "platform/office/AutomationObject.h"

#include <QString>

class WordSession
{
public:
    // Starts the server and adds a document from the template (no document when that fails).
    explicit WordSession(const QString &templatePath);
    ~WordSession();

    bool started() const { return !m_app.isNull(); }
    AutomationObject &application() { return m_app; }
    AutomationObject *document() const { return m_document; }

    bool setBookmarkText(const QString &name, const QString &text);
    bool deleteTableRow(int row);
    bool clearAndMergeCell(int row, int column);
    bool insertBookmarkPicture(const QString &name, const QString &picture);
    bool saveAs(const QString &path);
    void close();

private:
    AutomationObject m_app;
    AutomationObject *m_documents = nullptr;
    AutomationObject *m_document = nullptr;
};
