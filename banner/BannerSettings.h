#pragma once

#include <QColor>
#include <QString>

// Everything about how the banner looks and moves. One instance lives for the
// whole run: the settings dialog edits it, the banner's tick reads it.
struct BannerSettings {
    QString message = QStringLiteral("Kavrel");
    int textColour = 11; // PaletteIndex
    int backgroundColour = 0; // PaletteIndex
    int size = 100; // points
    int speed = 50; // milliseconds between two steps
    int step = 5; // pixels per step
    int position = -1; // -1 none chosen, 0 random, 1 top, 2 middle, 3 bottom

    static constexpr int PaletteSize = 16;
    static QColor paletteColour(int index);

    // The message is one line: each line break (CR LF, CR or LF) becomes a
    // space, so that it stays on its own line of the file and reads back as
    // it was shown and saved.
    static QString oneLine(QString text);

    // The program's own path with ".INI" in place of its extension.
    static QString filePathFor(const QString& programPath);
    // The settings file a run uses: the one beside the program when it is
    // there, else the file of the same name in the user's configuration folder.
    static QString locate(const QString& programPath, const QString& configFolder);
    // A missing file, section or key gives the defaults.
    static BannerSettings load(const QString& path);
    // Keeps the file's encoding. Throws BannerError, writing nothing, when the
    // message holds a character that encoding cannot, or when the file or its
    // folder refuses the write.
    void save(const QString& path) const;

    bool operator==(const BannerSettings&) const = default;
};
