#pragma once

#include "UnseededRandom.h"

#include <QtGlobal>

namespace customer {

// The placeholder portrait's flashes: on every tick of the 100 ms timer a
// draw r in 0 … 99; the smiling face shows when r > 95, the sparkling one
// when r < 5, each for one tick. Also the rule that the picture control
// covers the placeholder exactly when the customer has a picture.
class PortraitAnimation {
public:
    explicit PortraitAnimation(support::RandomDraw random = support::unseededRandom());

    void tick();
    int lastDraw() const; // 0 before the first tick
    static bool smilingFor(int draw);
    static bool sparklingFor(int draw);

    static bool showsPicture(qint64 pictureBlobSize);

private:
    support::RandomDraw m_random;
    int m_lastDraw = 0;
};

} // namespace customer
