#pragma once

#include <QWidget>

namespace ui {

class PageControl;

// One page of a PageControl; its caption is the text of its tab.
class TabSheet : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TTabSheet")
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    TabSheet(PageControl* pageControl, const QString& name = {});

    PageControl* pageControl() const { return m_pageControl; }
    QString caption() const;
    void setCaption(const QString& caption);
    // Hides or shows the page's tab.
    void setTabVisible(bool visible);

private:
    PageControl* m_pageControl;
};

} // namespace ui
