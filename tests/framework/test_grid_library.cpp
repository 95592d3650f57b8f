// The grid library's start and stop calls, its built-in style sheets and the
// text of footer summaries.
#include "db/Exception.h"
#include "grid/FooterSummary.h"
#include "grid/GridLibrary.h"
#include "grid/StyleSheet.h"

#include <gtest/gtest.h>

namespace {

TEST(GridLibrary, UnloadWithoutFinaliseIsRefusedWithTheLibraryText)
{
    grid::initialize();
    try {
        grid::checkFinalizedForUnload();
        // FAIL leaves the test function by returning, not by throwing, so it cannot end up in the
        // catch below.
        FAIL() << "unload accepted while the library was initialised";
    } catch (const db::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Need call dxFinalize before free library!"));
    }
    // The library's state is shared by the whole process, so the test must leave it finalised for
    // the others.
    grid::finalize();
    EXPECT_NO_THROW(grid::checkFinalizedForUnload());
}

TEST(GridLibrary, InitialisationIsCountedAndAnExtraFinaliseDoesNotUnderflow)
{
    grid::finalize();  // unmatched: must not let a later initialise count as finalised
    grid::initialize();
    grid::initialize();
    // Two starts and one stop leave a count of 1. Had the unmatched stop taken the count to -1, it
    // would now be 0 and the library would wrongly seem finalised.
    grid::finalize();
    EXPECT_TRUE(grid::isInitialized());
    EXPECT_THROW(grid::checkFinalizedForUnload(), db::Exception);
    grid::finalize();
    EXPECT_FALSE(grid::isInitialized());
    EXPECT_NO_THROW(grid::checkFinalizedForUnload());
}

TEST(GridStyleSheets, BuiltInSheetsAreWindowsStandardAndUnknownNamesFail)
{
    for (const char* name : {"Default", "Default2"}) {
        const grid::StyleSheet& s = grid::StyleSheet::builtIn(QString::fromLatin1(name));
        EXPECT_EQ(s.name, QString::fromLatin1(name));
        EXPECT_EQ(s.caption, QStringLiteral("Windows Standard"));
        EXPECT_EQ(s.content, QColor(Qt::white));
        // The numbers beside the colours hold red in the lowest byte: 237 x 65536 + 240 x 256 +
        // 241 = 15593713.
        EXPECT_EQ(s.contentEven, QColor(241, 240, 237));    // 15593713
        EXPECT_EQ(s.selection, QColor(10, 36, 106));        // 6956042
        EXPECT_EQ(s.selectionText, QColor(Qt::white));
        EXPECT_EQ(s.header, QColor(222, 222, 188));         // 12377822
        EXPECT_EQ(s.bandHeader, QColor(212, 208, 200));     // 13160660
        EXPECT_EQ(s.bandHeaderFontFamily, QStringLiteral("Tahoma"));
    }
    // An unknown name throws instead of quietly falling back to the standard sheet.
    EXPECT_THROW(grid::StyleSheet::builtIn(QStringLiteral("Office11")), db::Exception);
}

TEST(GridStyleSheets, RowsAlternateStartingWithTheContentColour)
{
    const grid::StyleSheet& s = grid::StyleSheet::standard();
    // Rows are counted from 1 here, so odd rows get the content colour and even ones the
    // alternate.
    EXPECT_EQ(s.rowBackground(1), s.content);
    EXPECT_EQ(s.rowBackground(2), s.contentEven);
    EXPECT_EQ(s.rowBackground(3), s.content);
}

TEST(GridFooterText, FormatsOfTheScreens)
{
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // A part after the semicolon serves negative values and brings its own sign: -12.5 gives "-
    // 12,50", while zero uses the first part. The output has a point for thousands and a comma for
    // decimals, and an empty format gives the plain number.
    const Case cases[] = {
        {"Total:,0", 12, "Total:12"},
        {"Total:,0", 1234, "Total:1.234"},
        {"Total:,0", 0, "Total:0"},
        {" ,0.00;- ,0.00", 1242.75, " 1.242,75"},
        {" ,0.00;- ,0.00", -12.5, "- 12,50"},
        {" ,0.00;- ,0.00", 0, " 0,00"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"", 7, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid::FooterSummary::text(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.expected))
            << "format \"" << c.format << "\" value " << c.value;
    }
}

} // namespace
