#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// Text drawn freely, to compare with what the windows draw: white ink on a
// black greyscale canvas, with a line height of room all round.
QImage renderOnCanvas(const QFont& font, const QString& text);
