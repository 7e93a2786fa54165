// Feeds arbitrary bytes to the picture decoder as a stored picture column.
// Refusing them is fine; a crash, a sanitizer report or a slow input is not.
#include "BitmapDecoder.h"
#include "DatabaseError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray column(reinterpret_cast<const char*>(bytes), qsizetype(size));
    try {
        (void)data::BitmapDecoder::decodeColumn(column);
    } catch (const data::DatabaseError&) {
    }
    return 0;
}
