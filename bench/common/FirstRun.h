#pragma once
// The first run of a benchmark at each argument (state.range(0)): what the user meets first,
// before caches, mapped pages and kept buffers are warm. Google Benchmark calls a benchmark
// function several times while it settles the iteration count; the first time stopped for an
// argument stays.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

class FirstRun
{
public:
    void start() { m_start = std::chrono::steady_clock::now(); }
    void stop(const benchmark::State &state)
    {
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - m_start;
        m_first.emplace(int(state.range(0)), ms.count());
    }
    bool measured(const benchmark::State &state) const { return m_first.count(int(state.range(0))) > 0; }
    // In ms; 0 before the first stop.
    double ms(const benchmark::State &state) const
    {
        const auto it = m_first.find(int(state.range(0)));
        return it == m_first.end() ? 0.0 : it->second;
    }

private:
    std::chrono::steady_clock::time_point m_start;
    std::map<int, double> m_first;
};
