#pragma once

#include <functional>

namespace support {

// random(n): a uniform integer in 0 … n − 1, and 0 when n is 0.
using RandomDraw = std::function<int(int)>;

// A generator never seeded from the clock: the draws repeat from run to run.
// Each call gives a generator of its own, starting from the same seed.
RandomDraw unseededRandom();

} // namespace support
