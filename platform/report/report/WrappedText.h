#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace report {

class DeviceMetrics;

// Text broken into lines at word boundaries (inside a word only when the word is
// wider than the box), with explicit line breaks kept. The lines are computed
// once on the layout device and painted as they are, so a page shows exactly
// the lines its layout counted.
class WrappedText {
public:
    struct Line {
        QString text;
        qreal topMm = 0;
        qreal heightMm = 0;
    };

    static QList<Line> wrap(const QString& text, const QFont& font, qreal widthMm, const DeviceMetrics& metrics);
    static qreal height(const QList<Line>& lines);
};

} // namespace report
