#pragma once

#include <QIcon>

namespace tessel {

// The program's icon, drawn by the program itself: a key cap with the accent mark.
QIcon programIcon();

} // namespace tessel
