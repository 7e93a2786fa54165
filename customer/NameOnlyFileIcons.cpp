/*
 * Reduces each entry to one of two icons of the application's style and to a Turkish kind name.
 */
#include "NameOnlyFileIcons.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace customer {

QIcon NameOnlyFileIcons::icon(IconType type) const
{
    const bool folder = type == Folder || type == Drive || type == Network || type == Computer;
    return QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

QIcon NameOnlyFileIcons::icon(const QFileInfo& info) const
{
    return icon(info.isDir() ? Folder : File);
}

QString NameOnlyFileIcons::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QStringLiteral("Klasör");
    // suffix() takes what follows the last dot: "a.tar.gz" becomes "GZ dosyası", a name without a
    // dot plain "Dosya".
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("Dosya") : suffix.toUpper() + QStringLiteral(" dosyası");
}

} // namespace customer
