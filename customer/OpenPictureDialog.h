#pragma once

#include "NameOnlyFileIcons.h"

#include <QFileDialog>

class QLabel;

namespace customer {

// The open-picture dialog: Qt's own file dialog (the desktop's reads files
// to guess their kind), listing folders and the picture kinds only, with a
// preview of the picture chosen beside the list. Nothing but that one file
// is read: the tables in the same folder stay SQLite's alone.
class OpenPictureDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr QSize PreviewSize {160, 160};

    explicit OpenPictureDialog(QWidget* parent = nullptr);

    // The picture the preview shows for `path`: a bitmap or a photo as the
    // picture control will show it; null for another kind, a file that
    // cannot be read or decoded or is over the limits of a photo, and
    // anything that is not a regular file.
    static QImage previewOf(const QString& path);
    QLabel* preview() const;

public slots:
    // Only one of the offered kinds is taken: a name typed past the filter
    // (a table file, say) keeps the dialog open.
    void accept() override;

private:
    void showPreview(const QString& path);

    NameOnlyFileIcons m_icons;
    QLabel* m_preview;
};

} // namespace customer
