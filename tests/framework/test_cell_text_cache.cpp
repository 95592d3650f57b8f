// The line a grid cell shows: laid out once, it must still read as
// QPainter::drawText(rect, Qt::TextSingleLine) with QFontMetrics::elidedText
// would show it, whatever the text's length and its characters' widths.
#include "grid/CellTextCache.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

QString shownByDrawText(QString text, const QFont& font, int width)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width, Qt::TextSingleLine);
}

struct Case {
    const char* what;
    QString text;
    int width;
    bool bold;
};

} // namespace

TEST(CellTextCache, ShowsWhatDrawTextShowsForEveryKindOfText)
{
    const QString description = QStringLiteral("PARAFUSO SEXTAVADO ZINCADO M8 X 40 ");
    const Case cases[] = {
        {"a number that fits", QStringLiteral("1016"), 89, false},
        {"a text that fits exactly its own width", QStringLiteral("17/12/2026"), 0, false},
        {"a description too long for its cell", description.repeated(3), 120, false},
        {"a note of thousands of characters", description.repeated(100), 200, false},
        {"narrow characters, many more than the average ones would fill", QString(600, QLatin1Char('i')), 100,
         false},
        {"narrow characters that fit after all", QString(40, QLatin1Char('.')) + QStringLiteral("X"), 400, false},
        {"line breaks read as spaces", QStringLiteral("linha um\nlinha dois"), 400, false},
        {"bold, elided by the bold font's widths", description.repeated(2), 150, true},
        {"a cell narrower than the ellipsis", description, 2, false},
    };
    grid::CellTextCache cache;
    for (const Case& c : cases) {
        QFont font;
        font.setBold(c.bold);
        const int width = c.width > 0 ? c.width : QFontMetrics(font).horizontalAdvance(c.text);
        const QString expected = shownByDrawText(c.text, font, width);
        EXPECT_EQ(cache.line(c.text, font, width).text(), expected) << c.what;
        EXPECT_EQ(cache.line(c.text, font, width).text(), expected) << c.what << ", the second time";
    }
}

// The same text in a wider cell (a column widened) is not the line laid out for
// the narrower one.
TEST(CellTextCache, AWiderCellShowsMoreOfTheText)
{
    const QString text = QStringLiteral("REPOSIÇÃO ANUAL DE MATERIAL DE ESCRITÓRIO");
    const QFont font;
    grid::CellTextCache cache;
    const QString narrow = cache.line(text, font, 80).text();
    EXPECT_EQ(narrow, shownByDrawText(text, font, 80));
    EXPECT_EQ(cache.line(text, font, 2000).text(), text);
    EXPECT_NE(narrow, text);
}
