#pragma once
// The retranslation check: under the English catalogue no text a user reads may still hold
// Chinese. Widgets are walked for their labels, buttons, group boxes, tabs, headers, combo
// entries, window titles, tool tips and actions; painted texts are checked on a recording.

#include "common/views/RecordingPaintDevice.h"

#include <QStringList>
#include <QTranslator>

class QWidget;

namespace retranslation {

// Installs the project's English catalogue for its lifetime and delivers the language change to
// every widget; afterwards the Chinese source texts come back the same way.
class EnglishScope
{
public:
    EnglishScope();
    ~EnglishScope();
    EnglishScope(const EnglishScope &) = delete;
    EnglishScope &operator=(const EnglishScope &) = delete;
    bool isLoaded() const { return m_loaded; }
    // Where the catalogue was looked for.
    static QString cataloguePath();

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// Delivers pending language-change events (installing a translator posts them).
void deliverLanguageChange();

// Texts under root (root included) that hold CJK characters, as "Class 'objectName': text".
QStringList cjkTexts(QWidget *root);
// Painted texts that hold CJK characters.
QStringList cjkTexts(const paintrec::Recording &recording);

} // namespace retranslation
