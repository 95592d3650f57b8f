/*
 * Builds the text for page numbers and print dates from the paint context. textToPaint picks the
 * page or the date branch by kind, and an empty display format falls back to a default for that
 * kind. The text is made while painting because the page count is not known during layout.
 */
#include "report/SystemData.h"

#include "db/Format.h"
#include "db/FormatSettings.h"
#include "report/PaintContext.h"

namespace report {

SystemData::SystemData(SystemDataKind kind, const QRectF& geometryMm)
    : TextItem(geometryMm)
    , m_kind(kind)
{
}

std::unique_ptr<ReportItem> SystemData::clone() const
{
    return std::make_unique<SystemData>(*this);
}

QString SystemData::textToPaint(const PaintContext& context) const
{
    switch (m_kind) {
    case SystemDataKind::PageNumber:
    case SystemDataKind::PageNumberOfTotal:
        return pageText(context);
    case SystemDataKind::Date:
    case SystemDataKind::Time:
    case SystemDataKind::DateTime:
        return dateTimeText(context);
    }
    // Reached only if m_kind holds a value outside the enumeration.
    return {};
}

QString SystemData::pageText(const PaintContext& context) const
{
    QString format = m_displayFormat;
    if (format.isEmpty())
        format = m_kind == SystemDataKind::PageNumber ? QStringLiteral("%1") : QStringLiteral("Página %1 de %2");
    // Substituted one by one so that a format without %2 is not an error.
    return QString(format)
        .replace(QLatin1String("%1"), QString::number(context.pageNumber))
        .replace(QLatin1String("%2"), QString::number(context.pageCount));
}

QString SystemData::defaultDateTimeFormat() const
{
    const auto& settings = db::FormatSettings::global();
    switch (m_kind) {
    case SystemDataKind::Time:
        return settings.longTimeFormat;
    case SystemDataKind::DateTime:
        return settings.shortDateFormat + QLatin1Char(' ') + settings.longTimeFormat;
    // dateTimeText is called only for the three date and time kinds, so this is the Date case.
    default:
        return settings.shortDateFormat;
    }
}

QString SystemData::dateTimeText(const PaintContext& context) const
{
    const QString format = m_displayFormat.isEmpty() ? defaultDateTimeFormat() : m_displayFormat;
    return db::formatDateTime(format, context.printDateTime);
}

} // namespace report
