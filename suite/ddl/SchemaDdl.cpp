/*
 * Turns Oracle-style DDL text into the dialect of one backend by a short list of pattern
 * replacements. translate walks the source once, alternating between code, which translateCode
 * rewrites, and comments or quoted texts, which are copied as they are. codeEnd and passageEnd
 * find the borders between the two, and both give positions that the next step starts from. The
 * replacements run in list order, each over the result of the one before.
 */
#include "SchemaDdl.h"

#include <QRegularExpression>

namespace suite {

namespace {

// One replacement step; the patterns are case-sensitive, so keywords must be in upper case and
// schema names in lower case to be found.
struct Rewrite {
    QRegularExpression pattern;
    QString replacement;
};

const QList<Rewrite>& embeddedRewrites()
{
    // Built on first use and kept, so the expressions are not constructed again for each piece of
    // code. Here talvo_fis.empresa becomes talvo_fis__empresa.
    static const QList<Rewrite> rewrites{
        {QRegularExpression(QStringLiteral("\\bCONSTRAINT\\s+\\w+\\s+(?=REFERENCES\\b)")), QString()},
        {QRegularExpression(QStringLiteral("\\b(talvo(?:_[a-z]+)?)\\.(\\w)")), QStringLiteral("\\1__\\2")},
        {QRegularExpression(QStringLiteral("\\bNVL\\(")), QStringLiteral("ifnull(")},
    };
    return rewrites;
}

const QList<Rewrite>& serverRewrites()
{
    static const QList<Rewrite> rewrites{
        {QRegularExpression(QStringLiteral("\\b(CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+)talvo(?:_[a-z]+)?\\.")), QStringLiteral("\\1")},
        {QRegularExpression(QStringLiteral("\\bNUMBER\\b")), QStringLiteral("numeric")},
        {QRegularExpression(QStringLiteral("\\bVARCHAR2\\b")), QStringLiteral("varchar")},
        {QRegularExpression(QStringLiteral("\\bCHAR\\b")), QStringLiteral("char")},
        {QRegularExpression(QStringLiteral("\\bDATE\\b")), QStringLiteral("timestamp(0)")},
        {QRegularExpression(QStringLiteral("\\bBLOB\\b")), QStringLiteral("bytea")},
        {QRegularExpression(QStringLiteral("\\bCLOB\\b")), QStringLiteral("text")},
        {QRegularExpression(QStringLiteral("\\bNVL\\(")), QStringLiteral("coalesce(")},
    };
    return rewrites;
}

// Where the code before `from` ends: at a comment or a quoted text, or the end.
qsizetype codeEnd(const QString& text, qsizetype from)
{
    // A single hyphen is code, as in a subtraction; only two together open a comment.
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\'') || text.mid(i, 2) == QLatin1String("--"))
            return i;
    }
    return text.size();
}

// Where the comment or quoted text that starts at `from` ends (past its last character).
qsizetype passageEnd(const QString& text, qsizetype from)
{
    if (text.at(from) == QLatin1Char('-')) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), from);
        // The line break is left to the following code, and a comment on the last line may lack
        // one.
        return lineEnd < 0 ? text.size() : lineEnd;
    }
    qsizetype i = from + 1;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('\'')) {
            // For 'a''b' the scan steps over the middle pair and stops after the last quote.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\''))
                i += 2;  // a quote written twice stays inside the text
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    return text.size();
}

} // namespace

QString SchemaDdl::translateCode(QString code, Target target)
{
    for (const Rewrite& rewrite : target == Target::Embedded ? embeddedRewrites() : serverRewrites())
        code.replace(rewrite.pattern, rewrite.replacement);
    return code;
}

QString SchemaDdl::translate(const QString& oracleSource, Target target)
{
    QString result;
    qsizetype at = 0;
    while (at < oracleSource.size()) {
        const qsizetype end = codeEnd(oracleSource, at);
        result += translateCode(oracleSource.mid(at, end - at), target);
        if (end >= oracleSource.size())
            break;
        // passageEnd lies past end, so each round moves forward and the loop ends.
        const qsizetype passage = passageEnd(oracleSource, end);
        result += oracleSource.mid(end, passage - end);
        at = passage;
    }
    return result;
}

} // namespace suite
