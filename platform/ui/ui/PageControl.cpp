/*
 * Creates tab pages and gives access to the current one; addSheet builds the page, adds its tab
 * and returns it.
 */
#include "ui/PageControl.h"

#include "ui/Component.h"
#include "ui/TabSheet.h"

namespace ui {

PageControl::PageControl(QWidget* parent, const QString& name) : QTabWidget(parent)
{
    registerComponent(this);
    setObjectName(name);
}

TabSheet* PageControl::addSheet(const QString& name, const QString& caption)
{
    auto* sheet = new TabSheet(this, name);
    addTab(sheet, caption);
    return sheet;
}

TabSheet* PageControl::activePage() const
{
    // Null when there are no pages or the current one is not a TabSheet.
    return qobject_cast<TabSheet*>(currentWidget());
}

void PageControl::setActivePage(TabSheet* sheet)
{
    setCurrentWidget(sheet);
}

} // namespace ui
