/*
 * Tests a text by its first character alone; guarding and unguarding share one condition, which
 * makes them exact inverses.
 */
#include "sheet/FormulaText.h"

namespace sheet {

namespace {

// "''=1" is tested as "=1"; a text of nothing but apostrophes leaves an empty rest, which is no
// formula.
bool formulaAfterApostrophes(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u'\'')
        ++i;
    return looksLikeFormula(text.mid(i));
}

} // namespace

bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

QString guardCsvText(const QString& text)
{
    return formulaAfterApostrophes(text) ? u'\'' + text : text;
}

QString unguardCsvText(const QString& text)
{
    return text.startsWith(u'\'') && formulaAfterApostrophes(text) ? text.mid(1) : text;
}

} // namespace sheet
