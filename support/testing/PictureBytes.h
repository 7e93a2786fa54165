#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace support {

// What a picture file of `format` ("jpeg", "png", "webp", "gif") holds for
// `picture`, written by Qt's image writers: a phone's photo or a screenshot
// made in the test. For suites that link Qt Gui.
inline QByteArray pictureBytes(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// The same for a picture of one colour.
inline QByteArray pictureBytes(QSize size, const char* format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return pictureBytes(picture, format);
}

} // namespace support
