/*
 * Keeps the latest draw and turns draws into flashes by fixed thresholds.
 */
#include "PortraitAnimation.h"

namespace customer {

PortraitAnimation::PortraitAnimation(support::RandomDraw random) : m_random(std::move(random)) {}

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
    // True for 96 to 99, four draws in a hundred; sparklingFor() takes five, 0 to 4.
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
