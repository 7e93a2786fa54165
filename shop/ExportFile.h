#pragma once

#include <QByteArrayView>
#include <QString>

namespace customer {

// The file an export writes. A slip of the finger (`csv Veri.db`) or a
// planted link must never cost the tables, so before anything is written the
// target is refused (ExportRefused) when it is, by any path, link or hard
// link, one of the tables of `dataFolder` (empty: the working directory) or
// their logs, when it lies in their backup folder, or when it exists but is
// not a writable regular file. The bytes go to a new side file in the
// target's folder, which commit() syncs and renames over the target; a side
// file never committed is removed, so a failed export leaves the target as
// it was. Failures on the way throw DatabaseError "Cannot write '%1': %2"
// with the system's words.
class ExportFile {
public:
    ExportFile(const QString& target, const QString& dataFolder);
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Straight to the file: a record is large enough that a buffer of our
    // own would only copy it once more.
    void write(QByteArrayView bytes);
    void commit();

private:
    [[noreturn]] void fail() const; // with errno's words

    QString m_target;
    QString m_sidePath;
    int m_descriptor = -1;
};

} // namespace customer
