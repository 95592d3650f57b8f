#pragma once

#include <QColor>
#include <QString>

namespace grid {

// A named set of colours and fonts a view paints with. The two built-in sheets
// are "Default" (for table views) and "Default2" (for banded table views), both
// captioned "Windows Standard".
struct StyleSheet {
    QString name;
    QString caption;
    QColor content;          // first, third, ... row
    QColor contentEven;      // second, fourth, ... row
    QColor contentText;
    QColor selection;
    QColor selectionText;
    QColor header;
    QColor headerText;
    QColor bandHeader;
    QString bandHeaderFontFamily;
    QColor footer;
    QColor gridLine;

    QColor rowBackground(int recNo) const { return recNo % 2 == 0 ? contentEven : content; }

    // db::Exception naming the sheet when there is no built-in sheet of that name.
    static const StyleSheet& builtIn(const QString& name);
    static const StyleSheet& standard();  // "Default"
};

} // namespace grid
