// Writes each program's picture into a hicolor icon tree:
//   icon_export FOLDER SIZE...  ->  FOLDER/<SIZE>x<SIZE>/apps/{brilopro,reklam}.png
#include "Artwork.h"
#include "Icons.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <functional>

namespace {

// Pairs an icon's file name, without suffix, with the function that draws it at a given size.
struct ProgramArtwork {
    QString iconName;
    std::function<QImage(int)> picture;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        QTextStream(stderr) << "usage: icon_export FOLDER SIZE...\n";
        // Wrong usage exits with 2, a failed write with 1.
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const ProgramArtwork programs[] = {
        {QStringLiteral("brilopro"), customer::Icons::programPicture},
        {QStringLiteral("reklam"), BannerArtwork::picture},
    };
    for (int argument = 2; argument < argc; ++argument) {
        const int size = QByteArray(argv[argument]).toInt();
        // Both %1 take the same number: 48 gives "48x48/apps".
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        // Creates missing parents and succeeds when the folder already exists, so the export can
        // be repeated.
        if (!root.mkpath(folder))
            return 1;
        for (const ProgramArtwork& program : programs) {
            // The .png suffix selects the format. The first failure ends the run; icons written
            // before it stay.
            if (!program.picture(size).save(
                    root.filePath(folder + QLatin1Char('/') + program.iconName + QStringLiteral(".png"))))
                return 1;
        }
    }
    return 0;
}
