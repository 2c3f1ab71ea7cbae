/*
 * Keeps one level counter per thread; a scope adds a level when built and gives it back when
 * destroyed.
 */
#include "platform/office/ComThreadScope.h"

namespace {
thread_local int t_depth = 0;
}

ComThreadScope::ComThreadScope()
    : m_ok(initialize())
{
}

ComThreadScope::~ComThreadScope()
{
    if (m_ok)
        uninitialize();
}

bool ComThreadScope::initialize()
{
    ++t_depth;
    return true;
}

void ComThreadScope::uninitialize()
{
    if (t_depth > 0)
        --t_depth;
}

int ComThreadScope::depth()
{
    return t_depth;
}
