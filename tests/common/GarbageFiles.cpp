/*
 * Fills three one-mebibyte arrays in a single pass over one pseudo-random stream.
 */
#include "GarbageFiles.h"

#include <random>

std::vector<GarbageFile> garbageFiles()
{
    // A fixed seed: every run reads the same bytes.
    std::mt19937 random(34);
    QByteArray anyBytes(1 << 20, Qt::Uninitialized);
    QByteArray oneLine(1 << 20, Qt::Uninitialized);
    QByteArray highBytes(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < anyBytes.size(); ++i) {
        anyBytes[i] = char(random());
        // Apart from its line ends, this array equals anyBytes.
        oneLine[i] = anyBytes[i] == '\n' || anyBytes[i] == '\r' ? 'x' : anyBytes[i];
        // About one byte in 64 ends a line; others get the top bit, so 0x41 becomes 0xC1.
        highBytes[i] = random() % 64 == 0 ? '\n' : char(0x80 | random());
    }
    return {{"any bytes", anyBytes}, {"one line", oneLine}, {"high bytes", highBytes}};
}
