#pragma once

#include <QAbstractFileIconProvider>

namespace customer {

// Icons and kinds for a file list told by the entry alone (folder or file,
// and the name's ending), never by reading a file: Qt's own provider opens
// a file whose name it does not know to guess its kind, and opening the
// tables beside a running program from outside SQLite drops SQLite's locks.
class NameOnlyFileIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace customer
