/*
 * Edits the list of lines and calls changed() after each edit, so the owner's callback already
 * sees the new text. Edits by index check it first and throw before anything is altered.
 */
#include "db/SqlLines.h"

#include "db/DbError.h"

#include <QRegularExpression>

namespace db {

QString SqlLines::text() const
{
    return m_lines.join(QLatin1Char('\n'));
}

int SqlLines::indexOfContaining(const QString& text) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).contains(text))
            return i;
    }
    return -1;
}

void SqlLines::setText(const QString& text)
{
    // The pair comes first so that it counts as one break: "a\r\nb" gives two lines, not three.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // Splitting an empty text would give one empty line instead of none.
    m_lines = text.isEmpty() ? QStringList() : text.split(lineBreak);
    changed();
}

void SqlLines::setLines(const QStringList& lines)
{
    m_lines = lines;
    changed();
}

namespace {

// An index from a caller's arithmetic must fail as an error, never as memory damage.
void checkIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw DbError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

void SqlLines::setLine(int index, const QString& line)
{
    checkIndex(index, count());
    m_lines[index] = line;
    changed();
}

void SqlLines::add(const QString& line)
{
    m_lines.append(line);
    changed();
}

void SqlLines::insert(int index, const QString& line)
{
    // One more than count() is allowed, so with 3 lines index 3 appends.
    checkIndex(index, count() + 1);
    m_lines.insert(index, line);
    changed();
}

void SqlLines::removeAt(int index)
{
    checkIndex(index, count());
    m_lines.removeAt(index);
    changed();
}

void SqlLines::clear()
{
    m_lines.clear();
    changed();
}

void SqlLines::changed()
{
    // The callback is optional, and calling an empty std::function would throw.
    if (m_onChange)
        m_onChange();
}

} // namespace db
