#pragma once
// The first run of a benchmark at each argument (state.range(0), or 0 for one without): what the
// user meets first, before caches, mapped pages and kept buffers are warm. Google Benchmark calls
// a benchmark function several times while it settles the iteration count; the first time
// stopped for an argument stays.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

class FirstRun
{
public:
    void start() { m_start = std::chrono::steady_clock::now(); }
    void stop(int argument = 0)
    {
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - m_start;
        m_first.emplace(argument, ms.count());
    }
    bool measured(int argument = 0) const { return m_first.count(argument) > 0; }
    // In ms; 0 before the first stop.
    double ms(int argument = 0) const
    {
        const auto it = m_first.find(argument);
        return it == m_first.end() ? 0.0 : it->second;
    }

private:
    std::chrono::steady_clock::time_point m_start;
    std::map<int, double> m_first;
};
