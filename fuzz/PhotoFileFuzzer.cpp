// Feeds arbitrary bytes to the photo reader as "Resim Ekle" hands it a
// chosen file's bytes. Refusing them is fine; a crash, a sanitizer report, a
// slow input or one that takes memory far beyond the picture limits is not.
#include "PictureFile.h"
#include "UserError.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// Qt finds its image readers (JPEG, WebP) through the application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(bytes), qsizetype(size));
    try {
        (void)data::PictureFile::fittedPhoto(file, QSize(113, 129), QStringLiteral("foto.jpg"));
    } catch (const support::UserError&) {
    }
    return 0;
}
