#pragma once

#include "report/TextItem.h"

namespace report {

enum class SystemDataKind {
    PageNumber,         // "7"
    PageNumberOfTotal,  // "Página 7 de 12"
    Date,               // the print date, short date format
    Time,               // the print time, long time format
    DateTime,           // both
};

// Facts of the printing itself. The date and time are taken once when printing
// starts, so every page shows the same moment.
//
// The display format is, for the page kinds, a text in which %1 stands for the
// page number and %2 for the page count ("Pág. %1/%2"); for the date and time
// kinds a picture format such as "dd/mm/yyyy hh:nn".
class SystemData : public TextItem {
public:
    SystemData(SystemDataKind kind, const QRectF& geometryMm);

    SystemDataKind kind() const { return m_kind; }
    void setKind(SystemDataKind kind) { m_kind = kind; }
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }

    std::unique_ptr<ReportItem> clone() const override;

protected:
    QString textToPaint(const PaintContext& context) const override;

private:
    QString pageText(const PaintContext& context) const;
    QString dateTimeText(const PaintContext& context) const;
    QString defaultDateTimeFormat() const;

    SystemDataKind m_kind;
    QString m_displayFormat;
};

} // namespace report
