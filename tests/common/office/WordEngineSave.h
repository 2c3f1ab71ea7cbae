#pragma once
// The report's Word engine saving its new document under a chosen name, as the report road
// does: the name first, then the engine's own save.

#include "reports/WordEngineNew.h"

#include <QString>

inline bool saveWordAs(WordEngineNew &engine, const QString &path)
{
    engine.setFileName(path);
    return engine.saveWord();
}
