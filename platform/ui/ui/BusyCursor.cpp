/*
 * Ties one entry on Qt's override-cursor stack to an object's lifetime.
 */
#include "ui/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    // Pops one entry only, so an enclosing instance keeps its hourglass.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
