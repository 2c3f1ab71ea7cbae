#pragma once
// The instruction sets the fast paths of the section images may use: what the processor has,
// capped by the environment variable FYK_CPU_LEVEL ("scalar", "ssse3" or "avx2"; read at the
// first use) or by a test. Each narrower level takes the plain path of the code that needs the
// wider one, so every path can be run and checked on one machine.

namespace cpu {

enum class Level { Scalar = 0, Ssse3 = 1, Avx2 = 2 };

// The widest level the processor has and the cap allows.
Level level();
inline bool has(Level wanted) { return int(level()) >= int(wanted); }

// The widest level the processor has, whatever the cap.
Level processorLevel();

// Caps the level from now on (the processor's own still bounds it); for tests.
void setCap(Level cap);

}
