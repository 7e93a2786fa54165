#include "PortraitAnimation.h"

#include <memory>
#include <random>

namespace customer {

PortraitAnimation::Random PortraitAnimation::unseededRandom()
{
    auto engine = std::make_shared<std::mt19937>(); // default seed, on purpose
    return [engine](int n) {
        return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(*engine);
    };
}

PortraitAnimation::PortraitAnimation(Random random)
    : m_random(std::move(random))
{
}

void PortraitAnimation::tick()
{
    m_lastDraw = m_random(100);
}

int PortraitAnimation::lastDraw() const
{
    return m_lastDraw;
}

bool PortraitAnimation::smilingFor(int draw)
{
    return draw > 95;
}

bool PortraitAnimation::sparklingFor(int draw)
{
    return draw < 5;
}

bool PortraitAnimation::showsPicture(qint64 pictureBlobSize)
{
    return pictureBlobSize > 0;
}

} // namespace customer
