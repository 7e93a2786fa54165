/*
 * Finds, reads and writes the banner's settings through IniFile. The struct's own initial values
 * serve as the fallbacks while loading, so the defaults are kept in one place. Loading replaces
 * colour indexes and positions outside their lists, and both directions put the message on one
 * line. Saving sets every key first and commits last.
 */
#include "BannerSettings.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

const QString SettingsSection = QStringLiteral("Ayarlar");
const QString AboutSection = QStringLiteral("About");

// The first and last eight colours of the system's 20-colour palette.
constexpr std::array<QRgb, BannerSettings::PaletteSize> palette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

bool inRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

// A colour index outside the palette cannot be shown: it reads as the default.
int readPaletteIndex(const IniFile& file, const QString& key, int fallback)
{
    // With 16 colours the valid range is 0 to 15: a stored 16 gives the fallback, 11 for the text
    // or 0 for the background.
    const int index = file.readInteger(SettingsSection, key, fallback);
    return inRange(index, 0, BannerSettings::PaletteSize - 1) ? index : fallback;
}

} // namespace

QColor BannerSettings::paletteColour(int index)
{
    // at() throws std::out_of_range for an index outside 0 to 15, negative ones included, so
    // callers must pass a checked index.
    return QColor::fromRgb(palette.at(index));
}

QString BannerSettings::filePathFor(const QString& programPath)
{
    const QFileInfo program(programPath);
    // completeBaseName cuts only at the last dot: "banner.v2.exe" gives "banner.v2.INI" in the
    // same folder.
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".INI"));
}

QString BannerSettings::oneLine(QString text)
{
    // The pair goes first, so "a\r\nb" becomes "a b"; replacing single characters first would
    // leave two spaces.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

QString BannerSettings::locate(const QString& programPath, const QString& configFolder)
{
    const QString beside = filePathFor(programPath);
    if (QFileInfo::exists(beside))
        return beside;
    // Returned whether or not the file exists; load then gives the defaults.
    return QDir(configFolder).filePath(QFileInfo(beside).fileName());
}

BannerSettings BannerSettings::load(const QString& path)
{
    const IniFile file(path);
    BannerSettings settings;
    settings.message = oneLine(file.readString(SettingsSection, QStringLiteral("Mesaj"), settings.message));
    settings.textColour = readPaletteIndex(file, QStringLiteral("FRenk"), settings.textColour);
    settings.backgroundColour = readPaletteIndex(file, QStringLiteral("BRenk"), settings.backgroundColour);
    settings.size = file.readInteger(SettingsSection, QStringLiteral("FBoy"), settings.size);
    settings.speed = file.readInteger(SettingsSection, QStringLiteral("Hiz"), settings.speed);
    settings.step = file.readInteger(SettingsSection, QStringLiteral("Adim"), settings.step);
    // The position is the chosen item of a four-item list: anything else is no item.
    const int position = file.readInteger(SettingsSection, QStringLiteral("Durum"), settings.position);
    // A stored 4 becomes -1, the same value as a fresh start with no item chosen.
    settings.position = inRange(position, 0, 3) ? position : -1;
    return settings;
}

void BannerSettings::save(const QString& path) const
{
    IniFile file(path);
    // message is a public field that any code can set, so it is flattened again here; a raw line
    // break would split the entry in the file.
    file.writeString(SettingsSection, QStringLiteral("Mesaj"), oneLine(message));
    file.writeString(SettingsSection, QStringLiteral("FRenk"), QString::number(textColour));
    file.writeString(SettingsSection, QStringLiteral("BRenk"), QString::number(backgroundColour));
    file.writeString(SettingsSection, QStringLiteral("FBoy"), QString::number(size));
    file.writeString(SettingsSection, QStringLiteral("Hiz"), QString::number(speed));
    file.writeString(SettingsSection, QStringLiteral("Adim"), QString::number(step));
    file.writeString(SettingsSection, QStringLiteral("Durum"), QString::number(position));
    file.writeString(AboutSection, QStringLiteral("Yazan"), QStringLiteral("Kavrel Yazılım"));
    file.writeString(AboutSection, QStringLiteral("Yapım"), QStringLiteral("Kavrel"));
    file.commit();
}
