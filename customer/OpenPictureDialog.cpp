#include "OpenPictureDialog.h"

#include "BitmapDecoder.h"
#include "PictureArea.h"
#include "PictureFile.h"
#include "UserError.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace customer {

namespace {

// What the dialog offers: bitmaps, icons, enhanced metafiles, metafiles,
// and the photos of phones and cameras. Qt parts the patterns of one kind
// by spaces: "*.jpg;*.jpeg" would be a single pattern that lists nothing.
const QStringList pictureFilters {QStringLiteral("Bitmaps (*.bmp)"),
                                  QStringLiteral("Icons (*.ico)"),
                                  QStringLiteral("Enhanced Metafiles (*.emf)"),
                                  QStringLiteral("Metafiles (*.wmf)"),
                                  QStringLiteral("JPEG (*.jpg *.jpeg)"),
                                  QStringLiteral("PNG (*.png)"),
                                  QStringLiteral("WebP (*.webp)")};
// A preview never reads more than a picture the control could show.
constexpr qint64 largestPreviewBytes = 64 * 1024 * 1024;

} // namespace

OpenPictureDialog::OpenPictureDialog(QWidget* parent) : QFileDialog(parent), m_preview(new QLabel(this))
{
    setObjectName(QStringLiteral("OpenPictureDialog1"));
    setOptions(DontUseNativeDialog | DontUseCustomDirectoryIcons);
    setIconProvider(&m_icons);
    setFileMode(ExistingFile);
    setAcceptMode(AcceptOpen);
    setNameFilters(pictureFilters);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setFixedSize(PreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    // Qt's own dialog lays itself out on a grid: the preview goes to the
    // right of the list, over the rows of the list and the name.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_preview, 1, grid->columnCount(), 3, 1);
    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::showPreview);
}

QLabel* OpenPictureDialog::preview() const
{
    return m_preview;
}

QImage OpenPictureDialog::previewOf(const QString& path)
{
    const QFileInfo info(path);
    // A fifo or a device would block or never end.
    if (!data::PictureFile::isOffered(path) || !info.isFile() || info.size() > largestPreviewBytes)
        return {};
    try {
        if (data::PictureFile::isPhoto(path))
            return data::PictureFile::fittedPhoto(path, PictureArea::AreaSize);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return data::BitmapDecoder::decodeColumn(file.readAll());
    } catch (const support::UserError&) {
        return {};
    }
}

void OpenPictureDialog::showPreview(const QString& path)
{
    const QImage picture = previewOf(path);
    if (picture.isNull()) {
        m_preview->setText(QStringLiteral("Önizleme yok"));
        return;
    }
    m_preview->setPixmap(
        QPixmap::fromImage(picture.width() > PreviewSize.width() || picture.height() > PreviewSize.height()
                               ? picture.scaled(PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               : picture));
}

void OpenPictureDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (chosen.size() == 1 && QFileInfo(chosen.constFirst()).isFile()
        && !data::PictureFile::isOffered(chosen.constFirst()))
        return;
    QFileDialog::accept();
}

} // namespace customer
