#pragma once
// Stands in for the per-thread set-up of the component services that the automation engines
// initialise before they start a server (multithreaded model) and release on every exit.
// Nothing needs setting up here; the levels are still counted per thread, so the engines'
// guards and their order stay real and can be checked.

class ComThreadScope
{
public:
    // initialize() for the lifetime of the scope object.
    ComThreadScope();
    ~ComThreadScope();
    ComThreadScope(const ComThreadScope &) = delete;
    ComThreadScope &operator=(const ComThreadScope &) = delete;

    bool isInitialized() const { return m_ok; }

    // One more level for the calling thread; true (it cannot fail here).
    static bool initialize();
    // One level less; does nothing on a thread without levels.
    static void uninitialize();
    // Levels the calling thread holds.
    static int depth();

private:
    bool m_ok;
};
