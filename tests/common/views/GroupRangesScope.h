#pragma once
// Keeps the process-wide mud and dry group ranges and the report options of one test, and puts
// them back when the test ends, so that the next test starts from what this one found.

#include "core/FykGlobals.h"
#include "core/SysConfig.h"

#include <utility>

namespace viewfixture {

class GroupRangesScope
{
public:
    GroupRangesScope() : m_mud(getMudGroupRange()), m_dry(getDryGroupRange()), m_options(ReportOptions) {}
    ~GroupRangesScope()
    {
        setMudGroupRange(m_mud.first, m_mud.second);
        setDryGroupRange(m_dry.first, m_dry.second);
        ReportOptions = m_options;
    }
    GroupRangesScope(const GroupRangesScope &) = delete;
    GroupRangesScope &operator=(const GroupRangesScope &) = delete;

private:
    std::pair<int, int> m_mud, m_dry;
    _report_options m_options;
};

} // namespace viewfixture
