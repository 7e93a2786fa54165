#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

namespace customer::Icons {

// The program's own picture (the person of the first tab) at any size.
QImage programPicture(int size);
// The same as the icon of every window that has none of its own.
QIcon program();

// The four 16 x 16 tab icons of the card, index = tab position: the person,
// the work log, the notes and the money.
QList<QIcon> tabIcons();

// The toolbar pictures.
QIcon addCustomer();
QIcon deleteCustomer();
QIcon findCustomer();
QIcon reminderSettings();
// The birthday reminder's own picture: a bell.
QIcon reminder();

} // namespace customer::Icons
