#pragma once

#include <QString>
#include <QVariant>
#include <Qt>

namespace db {
class Field;
}

namespace grid {

class TableView;

enum class SortOrder { None, Ascending, Descending };
enum class SummaryKind { None, Count, Sum };

// A column of a view: which field it shows and how. Columns belong to their view
// (TableView::addColumn); every change is shown at once.
class Column {
public:
    Column(TableView& view, const QString& fieldName);
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;

    TableView& view() const { return m_view; }
    int index() const;  // position in the view

    const QString& name() const { return m_name; }  // the component name screens refer to
    void setName(const QString& name) { m_name = name; }

    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& fieldName);
    db::Field* field() const;  // nullptr while the query is closed or has no such field

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);

    int width() const { return m_width; }
    void setWidth(int width);
    int minWidth() const { return m_minWidth; }
    void setMinWidth(int minWidth);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // Left, centre or right; unset (0) means right for numbers and left otherwise.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment effectiveAlignment() const;
    Qt::Alignment headerAlignment() const { return m_headerAlignment; }
    void setHeaderAlignment(Qt::Alignment alignment);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // A text column the user may type into (double click, F2 or a key), as an
    // in-place editor: the value goes to the field when the editor closes and the
    // record stays in edit state until it is left or posted. Off by default.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // A check-box column shows the field as ticked when it holds checkedValue and
    // writes checkedValue / uncheckedValue when the user toggles it.
    void setCheckBox(const QVariant& checkedValue, const QVariant& uncheckedValue);
    bool isCheckBox() const { return m_checkBox; }
    const QVariant& checkedValue() const { return m_checkedValue; }
    const QVariant& uncheckedValue() const { return m_uncheckedValue; }
    bool isChecked(const QVariant& value) const;
    // Posts the record after each toggle instead of leaving it in edit state.
    bool immediatePost() const { return m_immediatePost; }
    void setImmediatePost(bool on) { m_immediatePost = on; }

    int bandIndex() const { return m_bandIndex; }  // -1: no band
    void setBandIndex(int bandIndex);

    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order);

    SummaryKind footerKind() const { return m_footerKind; }
    const QString& footerFormat() const { return m_footerFormat; }
    void setFooterSummary(SummaryKind kind, const QString& format = {});

private:
    void changed();

    TableView& m_view;
    QString m_name;
    QString m_fieldName;
    QString m_caption;
    int m_width = 64;
    int m_minWidth = 0;
    bool m_visible = true;
    Qt::Alignment m_alignment;
    Qt::Alignment m_headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_readOnly = false;
    bool m_editable = false;
    bool m_checkBox = false;
    QVariant m_checkedValue;
    QVariant m_uncheckedValue;
    bool m_immediatePost = false;
    int m_bandIndex = -1;
    SortOrder m_sortOrder = SortOrder::None;
    SummaryKind m_footerKind = SummaryKind::None;
    QString m_footerFormat;
};

} // namespace grid
