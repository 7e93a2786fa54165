#include "UnseededRandom.h"

#include <memory>
#include <random>

namespace support {

RandomDraw unseededRandom()
{
    auto engine = std::make_shared<std::mt19937>(); // default seed, on purpose
    return [engine](int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(*engine); };
}

} // namespace support
