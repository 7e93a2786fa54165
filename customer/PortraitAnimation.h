#pragma once

#include <QtGlobal>

#include <functional>

namespace customer {

// The placeholder portrait's flashes: on every tick of the 100 ms timer a
// draw r in 0 … 99; the smiling face shows when r > 95, the sparkling one
// when r < 5, each for one tick. Also the rule that the picture control
// covers the placeholder exactly when the customer has a picture.
class PortraitAnimation {
public:
    // random(n): uniform in 0 … n − 1 (0 when n is 0).
    using Random = std::function<int(int)>;
    // A generator never seeded from the clock: the draws repeat from run to run.
    static Random unseededRandom();

    explicit PortraitAnimation(Random random = unseededRandom());

    void tick();
    int lastDraw() const; // 0 before the first tick
    static bool smilingFor(int draw);
    static bool sparklingFor(int draw);

    static bool showsPicture(qint64 pictureBlobSize);

private:
    Random m_random;
    int m_lastDraw = 0;
};

} // namespace customer
