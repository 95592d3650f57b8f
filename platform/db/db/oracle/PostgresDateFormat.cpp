/*
 * Turns a literal Oracle date format into a PostgreSQL text expression. The format is read once
 * from left to right: ordinary elements, punctuation and quoted text gather in a run that becomes
 * one to_char call, while each month or day name ends the run and becomes a lookup in an array of
 * written-out names. The pieces are joined with || in format order, so the date expression is
 * repeated in each piece that needs it.
 */
#include "db/oracle/PostgresDateFormat.h"

#include "db/oracle/OracleTranslatorText.h"

#include <QLocale>

namespace db {

using namespace translation;

namespace {

// Longest first, so MONTH is not read as MON, nor DDD as DD.
const QStringList& elements()
{
    static const QStringList list{"MONTH", "HH24", "HH12", "YYYY", "RRRR", "DDD", "MON", "DAY", "YYY", "YY", "RR",
                                  "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "Q", "J", "D"};
    return list;
}

bool isName(const QString& element)
{
    return element == QLatin1String("MONTH") || element == QLatin1String("MON") || element == QLatin1String("DAY")
           || element == QLatin1String("DY");
}

// RRRR, RR and PM are replaced by elements that print the same in PostgreSQL; AM and PM both show
// whichever half of the day the time falls in.
QString pgElement(const QString& element)
{
    if (element == QLatin1String("RRRR"))
        return QStringLiteral("YYYY");
    if (element == QLatin1String("RR"))
        return QStringLiteral("YY");
    if (element == QLatin1String("PM"))
        return QStringLiteral("AM");
    return element;
}

// Oracle writes a name as its element is written: MONTH, Month or month.
QString inCaseOf(const QString& written, const QString& name)
{
    // The first two letters decide: MONTH gives MARÇO, Month gives Março, month gives março. The
    // text must not be empty.
    if (written.at(0).isLower())
        return name.toLower();
    if (written.size() < 2 || !written.at(1).isLower())
        return name;
    QString out = name.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        // Any character that is not a letter starts a new word, so Day gives Segunda-Feira.
        start = !c.isLetter();
    }
    return out;
}

QStringList englishNames(bool months, bool shortForm)
{
    const QLocale locale(QLocale::English);
    QStringList list;
    // QLocale numbers days from Monday as 1 to Sunday as 7, the order isodow uses.
    for (int i = 1; i <= (months ? 12 : 7); ++i) {
        const auto format = shortForm ? QLocale::ShortFormat : QLocale::LongFormat;
        list << (months ? locale.monthName(i, format) : locale.dayName(i, format)).toUpper();
    }
    return list;
}

} // namespace

QString PostgresDateFormat::toChar(const QString& date, const QString& format, const QString& language)
{
    QStringList pieces;
    QString plain;  // the PostgreSQL format of the run of elements since the last name
    const auto flush = [&] {
        if (!plain.isEmpty())
            pieces << QStringLiteral("to_char(%1, %2)").arg(date, sqlLiteral(plain));
        plain.clear();
    };
    bool fill = false;
    for (int i = 0; i < format.size();) {
        if (format[i] == QLatin1Char('"')) {
            const int close = int(format.indexOf(QLatin1Char('"'), i + 1));
            if (close < 0)
                return {};
            // The quotes are kept, because PostgreSQL also reads quoted text in a format as
            // literal.
            plain += format.mid(i, close - i + 1);
            i = close + 1;
            continue;
        }
        if (format.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) {
            // Each FM flips the mode for all that follows; true means no padding.
            fill = !fill;
            i += 2;
            continue;
        }
        QString element;
        for (const QString& candidate : elements()) {
            if (format.mid(i, candidate.size()).compare(candidate, Qt::CaseInsensitive) == 0) {
                element = candidate;
                break;
            }
        }
        if (element.isEmpty()) {
            if (format[i].isLetterOrNumber())
                return {};
            // Punctuation and spaces are copied; an unknown letter or digit refuses the whole
            // format.
            plain += format[i++];
            continue;
        }
        const QString written = format.mid(i, element.size());
        i += int(element.size());
        if (isName(element)) {
            // The pending run must come out before the name to keep the order: DD Month gives
            // to_char(date, 'DD ') and then the array lookup.
            flush();
            pieces << name(date, element, written, fill, language);
        } else {
            // FM is repeated for each element, so FMDD/MM becomes FMDD/FMMM.
            plain += (fill ? QStringLiteral("FM") : QString()) + pgElement(element);
        }
    }
    flush();
    return pieces.isEmpty() ? QStringLiteral("CAST(NULL AS text)") : pieces.join(QStringLiteral(" || "));
}

QString PostgresDateFormat::name(const QString& date, const QString& element, const QString& written, bool fill,
                                 const QString& language)
{
    static const QStringList months{"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO",
                                    "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    static const QStringList shortMonths{"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    static const QStringList days{"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA",
                                  "SÁBADO", "DOMINGO"};
    static const QStringList shortDays{"SEG", "TER", "QUA", "QUI", "SEX", "SÁB", "DOM"};
    const bool month = element.startsWith(QLatin1String("MON"));
    const bool shortForm = element == QLatin1String("MON") || element == QLatin1String("DY");
    // The index starts at 1, as PostgreSQL arrays do, and a null date makes the looked-up name
    // null.
    const QString index = QStringLiteral("CAST(extract(%1 from %2) AS integer)").arg(month ? QStringLiteral("month") : QStringLiteral("isodow"), date);
    const QStringList portuguese = month ? (shortForm ? shortMonths : months) : (shortForm ? shortDays : days);
    // The widths are the longest names: FEVEREIRO has 9 letters, SEGUNDA-FEIRA 13 characters. Zero
    // means short names get no padding.
    const QString inPortuguese = names(index, portuguese, written, fill, shortForm ? 0 : (month ? 9 : 13));
    const QString inEnglish = names(index, englishNames(month, shortForm), written, fill, shortForm ? 0 : 9);
    const QString lang = language.trimmed().toUpper();
    // A language named in the call settles the choice here, and any other than these two gives
    // Portuguese.
    if (!lang.isEmpty())
        return lang == QLatin1String("ENGLISH") || lang == QLatin1String("AMERICAN") ? inEnglish : inPortuguese;
    // The session decides when the query runs. With true, a missing setting reads as null instead
    // of failing, and the CASE falls to Portuguese.
    return QStringLiteral("CASE WHEN upper(current_setting('talvo.nls_date_language', true)) IN ('ENGLISH', 'AMERICAN') "
                          "THEN %1 ELSE %2 END")
        .arg(inEnglish, inPortuguese);
}

// Without FM a name is padded to the longest of its kind, as Oracle pads it.
QString PostgresDateFormat::names(const QString& index, const QStringList& list, const QString& written, bool fill, int width)
{
    QStringList literals;
    for (const QString& n : list)
        literals << sqlLiteral(inCaseOf(written, fill || width == 0 ? n : n.leftJustified(width)));
    return QStringLiteral("(ARRAY[%1])[%2]").arg(literals.join(QStringLiteral(", ")), index);
}

} // namespace db
