/*
 * Stores a band's caption and visibility and notifies the view whenever either is set.
 */
#include "grid/Band.h"

#include "grid/TableView.h"

namespace grid {

void Band::setCaption(const QString& caption)
{
    m_caption = caption;
    m_view.bandsChanged();
}

void Band::setVisible(bool visible)
{
    m_visible = visible;
    m_view.bandsChanged();
}

} // namespace grid
