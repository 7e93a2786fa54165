/*
 * Adds unbound decoration to a card tab, at positions the caller chooses.
 */
#include "CardParts.h"

#include "Look.h"

#include <QFrame>
#include <QLabel>

namespace customer::CardParts {

void addCaption(QWidget* tab, const QString& text, QPoint position)
{
    Look::addLabel(tab, text, Look::boldFont(), position);
}

void addSignature(QWidget* tab, int y)
{
    auto* line = new QFrame(tab);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, y, 465, 2);
    // The caption starts 6 pixels below the line: with y = 334 it sits at 340.
    QLabel* caption = Look::addLabel(tab, Look::MakerCaption, Look::font(), QPoint(8, y + 6));
    caption->setEnabled(false);
}

} // namespace customer::CardParts
