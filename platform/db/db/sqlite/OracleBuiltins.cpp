/*
 * Gives SQLite functions that behave as Oracle's do, and registers them on one connection. Each
 * function reads its arguments through textOf(), dateOf() or as a raw number, and leaves one
 * result in the context. Dates travel as Julian day numbers, and an empty text result becomes
 * null. Functions that throw a DbError run their body in guarded(), which makes it the statement's
 * error. Sequence values and the date language pass from one function to another through the
 * connection's session values. The connection reaches the functions as SQLite's user data, so it
 * must live as long as they can be called.
 */
#include "db/sqlite/OracleBuiltins.h"

#include "db/Julian.h"
#include "db/oracle/OracleFormat.h"
#include "db/sqlite/LatinCaseMap.h"
#include "db/sqlite/OracleBuiltinSupport.h"
#include "db/sqlite/OracleNumberBuiltins.h"

#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace db {

namespace {

using namespace builtins;

// A number is already a Julian day; anything else is parsed as text with no format given. A null
// would arrive as an empty text, so callers test for null first.
QDateTime dateOf(sqlite3_value* v)
{
    if (isNumber(v))
        return fromJulian(sqlite3_value_double(v));
    const QDateTime parsed = OracleFormat::parseDate(textOf(v), {});
    return parsed;
}

void resultDate(sqlite3_context* context, const QDateTime& value)
{
    sqlite3_result_double(context, toJulian(value));
}

void resultNumber(sqlite3_context* context, double value)
{
    // The 9e15 limit lies below 2^53, where a double still holds every integer exactly; it also
    // keeps infinity away from the cast to qint64.
    if (value == std::floor(value) && std::fabs(value) < 9e15)
        sqlite3_result_int64(context, qint64(value));
    else
        sqlite3_result_double(context, value);
}

// Turns a stored name back into its Oracle form for messages: talvo__seq_lote is shown as
// TALVO.SEQ_LOTE.
QString displayName(const QString& mapped)
{
    return QString(mapped).replace(QLatin1String("__"), QLatin1String(".")).toUpper();
}

DbError noSequence(const QString& mapped)
{
    return DbError(QStringLiteral("ORA-02289: sequence does not exist: %1").arg(displayName(mapped)), ErrorCategory::NotFound);
}

// --- functions -----------------------------------------------------------------------

void userFunction(sqlite3_context* context, int, Args)
{
    resultText(context, connectionOf(context).userName().toUpper());
}

// Advances the sequence and reads its old position in one UPDATE, so no other connection can take
// the same value between a read and a write. The value is then kept in the session for
// currvalFunction().
void nextvalFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        SqliteConnection& connection = connectionOf(context);
        const QString name = textOf(argv[0]);
        sqlite3_stmt* stmt = nullptr;
        // RETURNING sees the row after the update, hence the subtraction: with next_value 5 and
        // increment 2 the row becomes 7, and the columns give 5, the value handed out, and 7, the
        // next one.
        const char* sql = "UPDATE oracle_sequences SET next_value = next_value + increment WHERE name = ?1 "
                          "RETURNING next_value - increment, next_value";
        if (sqlite3_prepare_v2(connection.raw(), sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw noSequence(name);  // no sequence was ever created in this file
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        // One step is enough: SQLite makes all the changes of an UPDATE with RETURNING before it
        // gives the first row. SQLITE_DONE without a row means that no sequence has this name.
        const int rc = sqlite3_step(stmt);
        // Both columns are copied now because they are gone once the statement is finalized.
        const qint64 value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        const qint64 next = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 1) : 0;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            const DbError failure = connection.error(rc);  // a lock, a full disk: not a missing sequence
            // Finalized before the throw, as nothing else would release the statement.
            sqlite3_finalize(stmt);
            throw failure;
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE)
            throw noSequence(name);
        // Reached only when the update gave a row, so a failed call leaves the session's earlier
        // CURRVAL as it was.
        connection.noteSequenceAdvance(name, next);
        connection.setSessionValue(QStringLiteral("oracle.currval.") + name, value);
        sqlite3_result_int64(context, value);
    });
}

// CURRVAL is the session's own last NEXTVAL, as in Oracle.
void currvalFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        const QString name = textOf(argv[0]);
        const QVariant value = connectionOf(context).sessionValue(QStringLiteral("oracle.currval.") + name);
        // An invalid QVariant means that nextvalFunction() has stored nothing under this name in
        // this session.
        if (!value.isValid())
            throw DbError(QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(displayName(name)));
        sqlite3_result_int64(context, value.toLongLong());
    });
}

void truncDateFunction(sqlite3_context* context, int argc, Args argv)
{
    guarded(context, [&] {
        // A null format makes the result null, while a missing one is passed on as an empty
        // QString.
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(context);
        resultDate(context, OracleFormat::truncateDate(dateOf(argv[0]), argc > 1 ? textOf(argv[1]) : QString()));
    });
}

void roundDateFunction(sqlite3_context* context, int argc, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(context);
        resultDate(context, OracleFormat::roundDate(dateOf(argv[0]), argc > 1 ? textOf(argv[1]) : QString()));
    });
}

// The date language: TO_CHAR's third argument ('NLS_DATE_LANGUAGE = ENGLISH'), or
// the session's (ALTER SESSION SET NLS_DATE_LANGUAGE), Portuguese by default.
QString dateLanguage(sqlite3_context* context, int argc, Args argv)
{
    if (argc > 2 && !isNull(argv[2])) {
        const QString setting = textOf(argv[2]);
        // Compiled once and shared by later calls. The lazy group leaves trailing blanks out:
        // "NLS_DATE_LANGUAGE = english  " gives "english", in the case it was written.
        static const QRegularExpression language(QStringLiteral("^\\s*NLS_DATE_LANGUAGE\\s*=\\s*'?([A-Z ]+?)'?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = language.match(setting);
        // This throws, so dateLanguage() must be called from inside a guarded() body.
        if (!match.hasMatch())
            throw DbError(QStringLiteral("ORA-12702: invalid NLS parameter string used in SQL function"), ErrorCategory::Other, 12702);
        return match.captured(1);
    }
    return connectionOf(context).sessionValue(QStringLiteral("oracle.nls_date_language")).toString();
}

void toCharDateFunction(sqlite3_context* context, int argc, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(context);
        // Here a null format means the default one, unlike in truncDateFunction(), where it makes
        // the result null.
        const QString format = isNull(argv[1]) ? OracleFormat::defaultDateFormat() : textOf(argv[1]);
        resultText(context, OracleFormat::formatDate(dateOf(argv[0]), format, dateLanguage(context, argc, argv)));
    });
}

// Lasts for the session: dateLanguage() reads this value whenever TO_CHAR's third argument is
// missing or null.
void setDateLanguageFunction(sqlite3_context* context, int, Args argv)
{
    connectionOf(context).setSessionValue(QStringLiteral("oracle.nls_date_language"), textOf(argv[0]));
    sqlite3_result_null(context);
}

void toCharNumberFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(context);
        // A text is returned as it is, with its format unread; only real numbers are formatted.
        if (!isNumber(argv[0]))
            return resultText(context, textOf(argv[0]));
        const double value = sqlite3_value_double(argv[0]);
        resultText(context, isNull(argv[1]) ? OracleFormat::numberText(value) : OracleFormat::formatNumber(value, textOf(argv[1])));
    });
}

void toDateFunction(sqlite3_context* context, int argc, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(context);
        // A number is taken to be a Julian day already and passes through unchanged, without a
        // round trip through text.
        if (isNumber(argv[0]))
            return sqlite3_result_double(context, sqlite3_value_double(argv[0]));
        const QString format = argc > 1 && !isNull(argv[1]) ? textOf(argv[1]) : QString();
        resultDate(context, OracleFormat::parseDate(textOf(argv[0]).trimmed(), format));
    });
}

void addMonthsFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(context);
        // The month count is cut toward zero: 1.9 adds one month and -1.9 takes one away.
        resultDate(context, OracleFormat::addMonths(dateOf(argv[0]), int(std::trunc(sqlite3_value_double(argv[1])))));
    });
}

void lastDayFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(context);
        resultDate(context, OracleFormat::lastDay(dateOf(argv[0])));
    });
}

// Whole months when both days are the same day or both month ends; otherwise the
// rest counts in 31-day months, as Oracle computes it.
void monthsBetweenFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(context);
        const QDateTime a = dateOf(argv[0]);
        const QDateTime b = dateOf(argv[1]);
        const int months = (a.date().year() - b.date().year()) * 12 + a.date().month() - b.date().month();
        const bool bothEnds = a.date().day() == a.date().daysInMonth() && b.date().day() == b.date().daysInMonth();
        // 31 March 2023 against 28 February 2023 are both month ends, so the result is exactly 1
        // and the time of day is not looked at.
        if (a.date().day() == b.date().day() || bothEnds)
            return resultNumber(context, months);
        // The time of day counts as a part of the day. 1 March against 15 January, both at
        // midnight, is 2 + (1 - 15) / 31, about 1.548.
        const double dayA = a.date().day() + a.time().msecsSinceStartOfDay() / 86400000.0;
        const double dayB = b.date().day() + b.time().msecsSinceStartOfDay() / 86400000.0;
        sqlite3_result_double(context, months + (dayA - dayB) / 31.0);
    });
}

// Shared by RPAD and LPAD, which differ only in the side that gets the fill. The width counts
// QString's UTF-16 units, not bytes.
void padFunction(sqlite3_context* context, int argc, Args argv, bool right)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(context);
    const QString text = textOf(argv[0]);
    const int width = int(std::trunc(sqlite3_value_double(argv[1])));
    const QString pad = argc > 2 ? textOf(argv[2]) : QStringLiteral(" ");
    // An empty pad must stop here: the loop below would never reach its width with it.
    if (width <= 0 || pad.isEmpty())
        return sqlite3_result_null(context);
    // A text that is too long loses its right end in both functions: LPAD('abcdef', 4) is 'abcd'.
    if (text.size() >= width)
        return resultText(context, text.left(width));
    QString fill;
    while (fill.size() < width - text.size())
        fill += pad;
    // Whole copies of pad may overshoot: to bring '7' to width 4 with 'xy', the fill grows to
    // 'xyxy' and is cut to 'xyx', giving 'xyx7' or '7xyx'.
    fill.truncate(width - text.size());
    resultText(context, right ? text + fill : fill + text);
}

void rpadFunction(sqlite3_context* context, int argc, Args argv)
{
    padFunction(context, argc, argv, true);
}

void lpadFunction(sqlite3_context* context, int argc, Args argv)
{
    padFunction(context, argc, argv, false);
}

// SUBSTR counts from 1 (0 counts as 1) and from the end when negative.
void substrFunction(sqlite3_context* context, int argc, Args argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(context);
    const QString text = textOf(argv[0]);
    qint64 start = qint64(std::trunc(sqlite3_value_double(argv[1])));
    if (start == 0)
        start = 1;
    // For 'ABCDE', -2 becomes 5 - 2 + 1 = 4 and starts at 'D'. The test for 0 must come before
    // this step, since -6 also ends at 0 here and has to give null, not the whole text.
    if (start < 0)
        start = text.size() + start + 1;
    if (start < 1 || start > text.size())
        return sqlite3_result_null(context);
    // Without a length the text's own size is used, and mid() stops at the end of the text. A
    // length of 0.5 is cut to 0 and gives null.
    const qint64 length = argc > 2 ? qint64(std::trunc(sqlite3_value_double(argv[2]))) : text.size();
    if (length < 1)
        return sqlite3_result_null(context);
    resultText(context, text.mid(start - 1, length));
}

// Oracle's || skips nulls; a result with no text at all is null. Text is joined as
// the UTF-8 bytes SQLite holds, in a buffer kept between calls: lists put names
// together for every row they read, and converting each piece to QString and back
// cost more than the rest of such a row.
void concatFunction(sqlite3_context* context, int argc, Args argv)
{
    thread_local std::string out;
    // The buffer still holds the last call's result. clear() keeps its capacity, so later rows
    // seldom need a new allocation.
    out.clear();
    for (int i = 0; i < argc; ++i)
        appendText(out, argv[i]);
    if (out.empty())  // Oracle has no empty string
        return sqlite3_result_null(context);
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because the next call
    // overwrites the buffer.
    sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// INSTR(text, sought [, start [, occurrence]]): a negative start counts from the
// end and searches backwards, as Oracle does.
void instrFunction(sqlite3_context* context, int argc, Args argv)
{
    guarded(context, [&] {
        // A null in any argument, start and occurrence included, makes the result null.
        for (int i = 0; i < argc; ++i) {
            if (isNull(argv[i]))
                return sqlite3_result_null(context);
        }
        const QString text = textOf(argv[0]);
        const QString sought = textOf(argv[1]);
        const qint64 start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
        const qint64 occurrence = argc > 3 ? sqlite3_value_int64(argv[3]) : 1;
        if (start == 0)
            return sqlite3_result_int(context, 0);
        if (occurrence < 1)
            throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence), ErrorCategory::Other, 1428);
        qsizetype found = -1;
        // Positions count from 0 here. In 'banana' a start of 1 gives 0, and a start of -1 gives
        // 5, the last character.
        qsizetype from = start > 0 ? start - 1 : text.size() + start;
        for (qint64 n = 0; n < occurrence; ++n) {
            found = start > 0 ? text.indexOf(sought, from) : text.lastIndexOf(sought, from);
            if (found < 0)
                break;
            // Moves one place from the start of the match, not from its end, so occurrences may
            // overlap: 'aa' is found in 'aaa' at 1 and at 2.
            from = start > 0 ? found + 1 : found - 1;
            // A match at the very front leaves from at -1, which lastIndexOf() would take as the
            // last character and search the text again. If more occurrences are wanted, there are
            // none.
            if (from < 0 && n + 1 < occurrence) {
                found = -1;
                break;
            }
        }
        sqlite3_result_int64(context, found < 0 ? 0 : found + 1);
    });
}

// TRANSLATE(text, from, to): each character of "from" becomes the one in the same
// place of "to", or goes when "to" is shorter.
void translateFunction(sqlite3_context* context, int, Args argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(context);
    const QString text = textOf(argv[0]);
    const QString from = textOf(argv[1]);
    const QString to = textOf(argv[2]);
    QString out;
    for (const QChar c : text) {
        // The first place wins when a character stands twice in from. TRANSLATE('a-b-c', '-abc',
        // '_xy') gives 'x_y_': c has place 3, beyond the end of to, and is dropped.
        const qsizetype at = from.indexOf(c);
        if (at < 0)
            out += c;
        else if (at < to.size())
            out += to[at];
    }
    resultText(context, out);
}

// TRIM's Oracle forms: TRIM([LEADING|TRAILING|BOTH] [c] FROM text), as
// oracle_trim(text, c, 'L'|'T'|'B'); one character only, and an empty result is null.
void trimFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(context);
        const QString text = textOf(argv[0]);
        const QString set = textOf(argv[1]);
        if (set.size() != 1)
            throw DbError(QStringLiteral("ORA-30001: trim set should have only one character"), ErrorCategory::Other, 30001);
        const QString side = textOf(argv[2]);
        qsizetype begin = 0;
        qsizetype end = text.size();
        // 'T' leaves the front alone and 'L' the back; any other side trims both. On 'xxaxx' with
        // 'x', 'L' leaves 'axx'.
        if (side != QLatin1String("T")) {
            while (begin < end && text[begin] == set[0])
                ++begin;
        }
        // begin bounds this loop, so a text made only of the trim character ends up empty and the
        // result is null.
        if (side != QLatin1String("L")) {
            while (end > begin && text[end - 1] == set[0])
                --end;
        }
        resultText(context, text.mid(begin, end - begin));
    });
}

// A stored text is mapped in place where it can be (see LatinCaseMap); numbers,
// and texts with other letters, through QString.
void caseFunction(sqlite3_context* context, Args argv, bool toUpper)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        thread_local std::string mapped;
        // The text is asked for before its size, because sqlite3_value_text() may convert the
        // value and sqlite3_value_bytes() then tells the size of the converted form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int bytes = sqlite3_value_bytes(argv[0]);
        if (bytes == 0)  // Oracle has no empty string
            return sqlite3_result_null(context);
        // The mapping keeps the byte count, so bytes is also the length of the result. When it
        // answers false, mapped may be half written; it is ignored and the argument is read again
        // below.
        if (mapLatinCase(text, bytes, toUpper, mapped))
            return sqlite3_result_text(context, mapped.data(), bytes, SQLITE_TRANSIENT);
    }
    const QString text = textOf(argv[0]);
    resultText(context, toUpper ? text.toUpper() : text.toLower());
}

void upperFunction(sqlite3_context* context, int, Args argv)
{
    caseFunction(context, argv, true);
}

void lowerFunction(sqlite3_context* context, int, Args argv)
{
    caseFunction(context, argv, false);
}

void initcapFunction(sqlite3_context* context, int, Args argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    // Lowered as a whole first, so that only the letters raised in the loop end as capitals.
    QString text = textOf(argv[0]).toLower();
    bool start = true;
    for (QChar& c : text) {
        if (start && c.isLetter())
            c = c.toUpper();
        // A digit counts as part of a word, other signs end it: '3rd LOT-b' becomes '3rd Lot-B'.
        start = !c.isLetterOrNumber();
    }
    resultText(context, text);
}

// Refuses whatever role is asked for; the name serves only for the message.
void setRoleFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        throw DbError(QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(textOf(argv[0])));
    });
}

// --- LISTAGG -----------------------------------------------------------------------------

// An ordering key of LISTAGG's WITHIN GROUP: null, a number or a text.
struct ListaggKey {
    // Tells which of the two fields below holds the key; a null key uses neither.
    enum class Kind { Null, Number, Text } kind = Kind::Null;
    double number = 0;
    QString text;
};

// The values are kept as the UTF-8 bytes SQLite holds: a list of materials joins
// a name for every line of a lot, and nothing here needs them as QString.
struct ListaggEntry {
    std::string value;
    // Key k is compared in the direction that ListaggState::descending holds at k.
    std::vector<ListaggKey> keys;
};

// The collected rows of one group, made by listaggStep() on the group's first row and freed by
// listaggFinal().
struct ListaggState {
    std::string separator;
    std::vector<bool> descending;
    std::vector<ListaggEntry> entries;
};

// Integers and floats become one kind, so 2 and 2.5 are compared by value.
ListaggKey keyOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return {ListaggKey::Kind::Number, sqlite3_value_double(v), {}};
    case SQLITE_NULL:
        return {};
    default:
        return {ListaggKey::Kind::Text, 0, textOf(v)};
    }
}

// Oracle's order: nulls after every value ascending, before them descending;
// numbers before texts.
int compareKeys(const ListaggKey& a, const ListaggKey& b, bool descending)
{
    using Kind = ListaggKey::Kind;
    const bool aNull = a.kind == Kind::Null;
    const bool bNull = b.kind == Kind::Null;
    if (aNull || bNull) {
        const int nullOrder = aNull && bNull ? 0 : (aNull ? 1 : -1);
        return descending ? -nullOrder : nullOrder;
    }
    int order;
    if (a.kind == Kind::Number && b.kind == Kind::Number)
        order = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    else if (a.kind != b.kind)
        order = a.kind == Kind::Number ? -1 : 1;
    else
        order = a.text.compare(b.text);
    // The whole order is turned round, kinds included: descending puts texts before numbers.
    return descending ? -order : order;
}

// SQLite gives each group its own block, zeroed on the first request and the same one afterwards,
// so a null pointer means that no row has come yet. The block holds only a pointer because SQLite
// frees it without running C++ destructors.
ListaggState*& listaggSlot(sqlite3_context* context)
{
    return *static_cast<ListaggState**>(sqlite3_aggregate_context(context, sizeof(ListaggState*)));
}

// The arguments are the value, the separator, then pairs of sort key and direction: (v, ', ',
// name, 'A', id, 'D') takes its keys from places 2 and 4, and its directions, false and true, from
// 3 and 5. Each key needs its direction, since listaggFinal() looks one up for every key.
void listaggStep(sqlite3_context* context, int argc, Args argv)
{
    ListaggState*& state = listaggSlot(context);
    if (!state) {
        state = new ListaggState;
        // Read before the test for a null value, so the first row sets the separator and
        // directions even when it adds no entry. A null separator leaves this empty.
        appendText(state->separator, argv[1]);
        for (int i = 3; i < argc; i += 2)
            state->descending.push_back(textOf(argv[i]) == QLatin1String("D"));
    }
    if (isNull(argv[0]))
        return;
    ListaggEntry entry;
    appendText(entry.value, argv[0]);
    for (int i = 2; i < argc; i += 2)
        entry.keys.push_back(keyOf(argv[i]));
    state->entries.push_back(std::move(entry));
}

void listaggFinal(sqlite3_context* context)
{
    // The unique_ptr takes over the state and the slot is cleared, so the state is deleted once,
    // whichever way the function returns.
    std::unique_ptr<ListaggState> state(listaggSlot(context));
    listaggSlot(context) = nullptr;
    if (!state)
        return sqlite3_result_null(context);
    // Keys are compared in turn and the first difference decides. The sort is stable so that rows
    // equal in all keys, or given without keys, stay in the order they arrived.
    std::stable_sort(state->entries.begin(), state->entries.end(), [&state](const ListaggEntry& a, const ListaggEntry& b) {
        for (size_t k = 0; k < a.keys.size(); ++k) {
            const int order = compareKeys(a.keys[k], b.keys[k], state->descending[k]);
            if (order != 0)
                return order < 0;
        }
        return false;
    });
    std::string joined;
    for (const ListaggEntry& entry : state->entries) {
        // Compares addresses, not values, so a later entry with the same text as the first still
        // gets its separator.
        if (&entry != &state->entries.front())
            joined += state->separator;
        joined += entry.value;
    }
    if (joined.empty())  // Oracle has no empty string
        return sqlite3_result_null(context);
    sqlite3_result_text(context, joined.data(), int(joined.size()), SQLITE_TRANSIENT);
}

// --- registration ------------------------------------------------------------------------

void addFunction(SqliteConnection& connection, const char* name, int nArgs,
                 void (*function)(sqlite3_context*, int, sqlite3_value**), bool deterministic)
{
    // SQLite may reuse the result of a deterministic function for equal arguments, so the flag
    // must stay off for one that changes data or reads a session value that can change.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    // The &connection passed here is what connectionOf() reads back in each call.
    const int rc = sqlite3_create_function_v2(connection.raw(), name, nArgs, flags, &connection, function, nullptr,
                                              nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw connection.error(rc);
}

void addRange(SqliteConnection& connection, const char* name, int least, int most,
              void (*function)(sqlite3_context*, int, sqlite3_value**), bool deterministic = true)
{
    // SQLite keeps one entry for each argument count, so 2 to 4 makes three entries, and a call
    // with a count outside the range is refused when its statement is prepared.
    for (int n = least; n <= most; ++n)
        addFunction(connection, name, n, function, deterministic);
}

// Schemas of tables already in the file (talvo__config_talvo was created as
// talvo.config_talvo), so schema-qualified names work on any suite file.
void registerExistingSchemas(SqliteConnection& connection)
{
    sqlite3_stmt* stmt = nullptr;
    // In LIKE a bare underscore matches any character, so both are escaped; otherwise every name
    // of two or more characters would match.
    const char* sql = "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name LIKE '%\\_\\_%' ESCAPE '\\'";
    if (sqlite3_prepare_v2(connection.raw(), sql, -1, &stmt, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // Takes the part before the first "__". A schema with several tables is handed over once
        // for each of them.
        connection.catalog().addSchema(name.section(QLatin1String("__"), 0, 0));
    }
    sqlite3_finalize(stmt);
}

} // namespace

// A refused registration throws, and the functions added before it stay registered on the
// connection.
void registerOracleBuiltins(SqliteConnection& connection)
{
    // A temporary view: every connection has its own DUAL and the file is not written.
    connection.execNative("CREATE TEMP VIEW IF NOT EXISTS dual AS SELECT 'X' AS dummy");
    addFunction(connection, "oracle_user", 0, userFunction, true);
    // Not deterministic: every call must run, as each one hands out a new value.
    addFunction(connection, "oracle_nextval", 1, nextvalFunction, false);
    addFunction(connection, "oracle_currval", 1, currvalFunction, false);
    addRange(connection, "oracle_trunc_date", 1, 2, truncDateFunction);
    addRange(connection, "oracle_round_date", 1, 2, roundDateFunction);
    // Not deterministic, as the same date gives another text after oracle_set_date_language.
    addRange(connection, "oracle_to_char_date", 2, 3, toCharDateFunction, false);
    addFunction(connection, "oracle_set_date_language", 1, setDateLanguageFunction, false);
    addRange(connection, "oracle_to_char_number", 2, 3, toCharNumberFunction);
    addRange(connection, "oracle_to_date", 1, 2, toDateFunction);
    addFunction(connection, "oracle_add_months", 2, addMonthsFunction, true);
    addFunction(connection, "oracle_last_day", 1, lastDayFunction, true);
    addFunction(connection, "oracle_months_between", 2, monthsBetweenFunction, true);
    addRange(connection, "oracle_rpad", 2, 3, rpadFunction);
    addRange(connection, "oracle_lpad", 2, 3, lpadFunction);
    addRange(connection, "oracle_substr", 2, 3, substrFunction);
    // -1 accepts any number of arguments, so a chain of || can be joined in one call.
    addFunction(connection, "oracle_concat", -1, concatFunction, true);
    addFunction(connection, "oracle_initcap", 1, initcapFunction, true);
    addRange(connection, "oracle_instr", 2, 4, instrFunction);
    addFunction(connection, "oracle_translate", 3, translateFunction, true);
    addFunction(connection, "oracle_trim", 3, trimFunction, true);
    // Oracle's UPPER and LOWER know accented letters ("ção" -> "ÇÃO"); SQLite's only ASCII.
    addFunction(connection, "upper", 1, upperFunction, true);
    addFunction(connection, "lower", 1, lowerFunction, true);
    addFunction(connection, "set_role", 2, setRoleFunction, false);
    // Registered directly because an aggregate needs step and final callbacks, which addFunction()
    // does not pass on.
    const int rc = sqlite3_create_function_v2(connection.raw(), "oracle_listagg", -1, SQLITE_UTF8, &connection, nullptr,
                                              listaggStep, listaggFinal, nullptr);
    if (rc != SQLITE_OK)
        throw connection.error(rc);
    registerOracleNumberBuiltins(connection);
    registerExistingSchemas(connection);
}

} // namespace db
