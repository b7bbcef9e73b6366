/*
 * Recolours a grid's selection highlight by focus, reading colours from the application palette so
 * repeated calls never build on the grid's own earlier changes.
 */
#include "startup/GridFocusColours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPalette>

namespace modInventory {

void SetGridFocusColours(QAbstractItemView& grid, bool hasFocus)
{
    // A grid with no model or no rows keeps its palette.
    if (!grid.model() || grid.model()->rowCount() == 0)
        return;
    const QPalette system = QApplication::palette();
    QPalette palette = grid.palette();
    const QColor background = system.color(hasFocus ? QPalette::ToolTipBase : QPalette::Base);
    // Both colour groups match, so window activation leaves the look unchanged.
    palette.setColor(QPalette::Active, QPalette::Highlight, background);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, background);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, system.color(QPalette::Text));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, system.color(QPalette::Text));
    grid.setPalette(palette);
}

} // namespace modInventory
