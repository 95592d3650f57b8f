#pragma once

#include <QString>

namespace grid {

class TableView;

// A captioned header over a group of adjacent columns of a banded view.
class Band {
public:
    Band(TableView& view, const QString& caption) : m_view(view), m_caption(caption) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

private:
    TableView& m_view;
    QString m_caption;
    bool m_visible = true;
};

} // namespace grid
