/*
 * Builds the two built-in sheets, which differ only in name, and finds them by name without regard
 * to case. Both are made at the first lookup and live until the process ends, so the references
 * handed out stay valid.
 */
#include "grid/StyleSheet.h"

#include "db/Exception.h"
#include "grid/BgrColor.h"

namespace grid {

namespace {

StyleSheet windowsStandard(const QString& name)
{
    StyleSheet s;
    s.name = name;
    s.caption = QStringLiteral("Windows Standard");
    s.content = Qt::white;
    s.contentEven = colorFromBgr(15593713);
    s.contentText = Qt::black;
    s.selection = colorFromBgr(6956042);
    s.selectionText = Qt::white;
    s.header = colorFromBgr(12377822);
    s.headerText = Qt::black;
    s.bandHeader = colorFromBgr(13160660);
    s.bandHeaderFontFamily = QStringLiteral("Tahoma");
    s.footer = colorFromBgr(13160660);
    s.gridLine = colorFromBgr(13160660);
    return s;
}

} // namespace

const StyleSheet& StyleSheet::builtIn(const QString& name)
{
    static const StyleSheet tableSheet = windowsStandard(QStringLiteral("Default"));
    static const StyleSheet bandedSheet = windowsStandard(QStringLiteral("Default2"));
    if (name.compare(tableSheet.name, Qt::CaseInsensitive) == 0)
        return tableSheet;
    if (name.compare(bandedSheet.name, Qt::CaseInsensitive) == 0)
        return bandedSheet;
    // An unknown name does not fall back to the standard sheet; the caller has to expect the
    // exception.
    throw db::Exception(QStringLiteral("Style sheet \"%1\" not found").arg(name));
}

const StyleSheet& StyleSheet::standard()
{
    return builtIn(QStringLiteral("Default"));
}

} // namespace grid
