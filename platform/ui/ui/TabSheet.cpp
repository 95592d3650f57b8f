/*
 * Reads and changes the tab that belongs to this page. Each call looks the index up again, since
 * it shifts when tabs are inserted, removed or moved.
 */
#include "ui/TabSheet.h"

#include "ui/Component.h"
#include "ui/PageControl.h"

namespace ui {

TabSheet::TabSheet(PageControl* pageControl, const QString& name) : QWidget(pageControl), m_pageControl(pageControl)
{
    registerComponent(this);
    setObjectName(name);
}

QString TabSheet::caption() const
{
    const int index = m_pageControl->indexOf(const_cast<TabSheet*>(this));
    // The index is -1 while the page has no tab, as between construction and addTab.
    return index < 0 ? QString() : m_pageControl->tabText(index);
}

void TabSheet::setCaption(const QString& caption)
{
    const int index = m_pageControl->indexOf(this);
    if (index >= 0)
        m_pageControl->setTabText(index, caption);
}

void TabSheet::setTabVisible(bool visible)
{
    const int index = m_pageControl->indexOf(this);
    if (index >= 0)
        m_pageControl->setTabVisible(index, visible);
}

} // namespace ui
