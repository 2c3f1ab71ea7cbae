#pragma once
// An independent check of a saved WordprocessingML package against the rules Word enforces
// when it opens a file: every part has a content type, relationships are unique and resolve,
// bookmarks pair up, drawing ids are unique, table rows fill their grid, cells end with a
// paragraph, and the children of the elements the Word server writes come in the order the
// schema's sequences give (typed here from the schema, not taken from the server's code).

#include "platform/office/OpcPackage.h"

#include <QStringList>

namespace OoxmlChecks {

// Every problem found, one line each; empty when the package passes.
QStringList check(const OpcPackage &package);
QStringList check(const QByteArray &zip);

}
