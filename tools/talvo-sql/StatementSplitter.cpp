/*
 * Collects input lines in one buffer and hands back a statement once a line closes it. addLine
 * decides when that happens, asking isBlock about the text gathered so far. take then empties the
 * buffer through normalize, which strips the terminators.
 */
#include "StatementSplitter.h"

#include <QRegularExpression>

bool StatementSplitter::isBlock(const QString& text)
{
    static const QRegularExpression blockStart(QStringLiteral("^\\s*(BEGIN|DECLARE)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    return blockStart.match(text).hasMatch();
}

QString StatementSplitter::normalize(const QString& statement)
{
    QString text = statement.trimmed();
    if (text.endsWith(QLatin1Char('/')))
        text = text.chopped(1).trimmed();
    // A block needs its closing semicolon, so only other statements lose theirs: "SELECT 1;;"
    // becomes "SELECT 1", while "BEGIN x; END;" stays whole.
    if (!isBlock(text))
        while (text.endsWith(QLatin1Char(';')))
            text = text.chopped(1).trimmed();
    return text;
}

QString StatementSplitter::take()
{
    const QString statement = normalize(m_buffer);
    m_buffer.clear();
    return statement;
}

QStringList StatementSplitter::addLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    // Blank and comment lines are dropped only between statements; inside a pending one they stay
    // in its text.
    if (m_buffer.trimmed().isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))) {
        m_buffer.clear();
        return {};
    }
    if (trimmed == QLatin1String("/")) {
        const QString statement = take();
        return statement.isEmpty() ? QStringList() : QStringList{statement};
    }
    m_buffer += line + QLatin1Char('\n');
    if (!isBlock(m_buffer) && trimmed.endsWith(QLatin1Char(';')))
        return {take()};
    return {};
}
