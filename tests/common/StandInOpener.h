#pragma once
// A stand-in for the desktop's opener (xdg-open) in a folder of its own, first on PATH while it
// lives: it opens nothing and records every call, so that a test sees what the program handed
// to the desktop.
#include "common/ScopedEnv.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class StandInOpener
{
public:
    StandInOpener();
    // False when the stand-in could not be made.
    bool ok() const { return m_ok; }
    // The stand-in program's path.
    QString program() const;
    // The calls so far, in order, each its arguments joined by '\n' (a call with one argument
    // is that argument), once at least `count` of them are there or after 10 s without.
    QStringList calls(int count = 0) const;

private:
    QTemporaryDir m_bin;
    bool m_ok = false;
    std::unique_ptr<ScopedEnv> m_path;
};
