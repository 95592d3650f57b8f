#pragma once

#include <QTabWidget>

namespace ui {

class TabSheet;

// Pages with tabs; each page is a TabSheet.
class PageControl : public QTabWidget {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TPageControl")
public:
    explicit PageControl(QWidget* parent, const QString& name = {});

    TabSheet* addSheet(const QString& name, const QString& caption);
    TabSheet* activePage() const;
    void setActivePage(TabSheet* sheet);
};

} // namespace ui
