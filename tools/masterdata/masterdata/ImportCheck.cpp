/*
 * Checks an import file against its own rows and the database, and counts each refusal before
 * passing it to the caller's sink. run() opens the file, prepares the lookups, then takes each row
 * through the cell parser, the key check and the reference checks. The ledger carries what must be
 * remembered between rows: the keys seen, and the references that a later line may still satisfy.
 * Those references are settled only after the last row.
 */
#include "masterdata/ImportCheck.h"

#include "masterdata/KindFile.h"
#include "masterdata/Kinds.h"
#include "masterdata/Texts.h"

namespace masterdata {

namespace {

QVariantList valuesAt(const QVariantList& values, const QList<int>& indexes)
{
    QVariantList picked;
    for (const int i : indexes)
        picked << values.at(i);
    return picked;
}

// True only when each of the columns was parsed and holds a value. A cell already refused thus
// does not draw a second refusal from a lookup, and a composite key with one part missing is not
// looked up at all.
bool allGiven(const QVariantList& values, const QList<bool>& parsed, const QList<int>& indexes)
{
    for (const int i : indexes)
        if (!parsed.at(i) || !values.at(i).isValid() || values.at(i).isNull())
            return false;
    return true;
}

// The indexes must be real positions: indexesOf() gives -1 for an unknown name, which at() does
// not accept.
QList<db::FieldType> typesOf(const Kind& kind, const QList<int>& indexes)
{
    QList<db::FieldType> types;
    for (const int i : indexes)
        types << kind.columns.at(i).fieldType();
    return types;
}

} // namespace

ImportCheck::ImportCheck(db::Database& database, const Kind& kind, bool update, int language)
    : m_database(database), m_kind(kind), m_update(update), m_language(language)
{
}

ImportCheck::~ImportCheck() = default;

void ImportCheck::refuse(const Refusal& refusal)
{
    ++m_result.refusals;
    m_refused(refusal);
}

void ImportCheck::prepareLookups()
{
    // Asked once, so that loading into an empty table spares checkKey() a query for each row.
    m_tableHadRows = RowLookup::tableHasRows(m_database, m_kind.table);
    m_keyLookup = std::make_unique<RowLookup>(m_database, m_kind.table, m_kind.key, typesOf(m_kind, m_kind.keyIndexes()),
                                              false);
    for (const Reference& reference : m_kind.references) {
        // Each reference must name a kind that Kinds lists, since the target is used at once. The
        // pointer can be kept because that list lives as long as the program.
        const Kind* target = Kinds::find(reference.kind);
        const QList<int> columns = m_kind.indexesOf(reference.columns);
        // The reference's columns are paired by position with the target's key, so both must list
        // them in the same order; checkReference() relies on this again when it words the subject.
        m_references.push_back({&reference, target, columns,
                                std::make_unique<RowLookup>(m_database, target->table, target->key, typesOf(m_kind, columns))});
    }
}

ImportCheck::Result ImportCheck::run(const QString& path, const RefusalSink& refused)
{
    m_refused = refused;
    m_result = {};
    KindFile file(path, m_kind, m_language);
    QList<Refusal> fileRefusals;
    if (!file.open(fileRefusals)) {
        for (const Refusal& refusal : fileRefusals)
            refuse(refusal);
        return m_result;
    }
    // Points into the local file, so the helpers that use it may run only within run().
    m_header = &file.header();
    prepareLookups();
    sheet::Row row;
    QVariantList values;
    while (file.next(row)) {
        ++m_result.rows;
        QList<Refusal> cellRefusals;
        QList<bool> parsed;
        file.parser().parse(row, values, parsed, cellRefusals);
        for (const Refusal& refusal : cellRefusals)
            refuse(refusal);
        checkRow(row, values, parsed);
    }
    // next() returns false both at the end and on a read error; without this question a file cut
    // short would pass as complete.
    if (const auto failure = file.failure())
        refuse(*failure);
    m_ledger.unresolved([this](qint64 line, const QString& column, const QString& subject) {
        refuse({line, column, Texts{"%1 não existe", "%1 no existe", "%1 does not exist"}.in(m_language).arg(subject)});
    });
    return m_result;
}

void ImportCheck::checkRow(const sheet::Row& row, const QVariantList& values, const QList<bool>& parsed)
{
    const QList<int> keyColumns = m_kind.keyIndexes();
    // The key goes into the ledger whether or not the row's references hold, so one bad reference
    // does not make the rows that name this key fail too.
    if (allGiven(values, parsed, keyColumns))
        checkKey(row, valuesAt(values, keyColumns));
    for (ReferenceCheck& check : m_references)
        checkReference(row, values, parsed, check);
}

QString ImportCheck::headerOfKey() const
{
    // A composite key is reported under its last column alone; the subject in the message is
    // worded from the whole key.
    return m_header->headerOf(m_kind.keyIndexes().last());
}

void ImportCheck::checkKey(const sheet::Row& row, const QVariantList& key)
{
    qint64 firstLine = 0;
    if (!m_ledger.add(key, row.line, firstLine)) {
        refuse({row.line, headerOfKey(),
                Texts{"%1 já aparece na linha %2", "%1 ya aparece en la línea %2", "%1 already appears on line %2"}
                    .in(m_language)
                    .arg(m_kind.subjectOf(key, m_language))
                    .arg(firstLine)});
        return;
    }
    if (!m_tableHadRows || !m_keyLookup->exists(key))
        return;
    // Counted with or without update; only the refusal depends on the mode.
    ++m_result.present;
    if (!m_update)
        refuse({row.line, headerOfKey(),
                Texts{"%1 já existe no banco; só --update altera o que já existe",
                      "%1 ya existe en la base; solo --update cambia lo que ya existe",
                      "%1 already exists in the database; only --update changes what exists"}
                    .in(m_language)
                    .arg(m_kind.subjectOf(key, m_language))});
}

void ImportCheck::checkReference(const sheet::Row& row, const QVariantList& values, const QList<bool>& parsed,
                                 ReferenceCheck& check)
{
    if (!allGiven(values, parsed, check.columns))
        return;
    // The database is asked first, so the ledger receives only the references it cannot satisfy.
    const QVariantList named = valuesAt(values, check.columns);
    if (check.lookup->exists(named))
        return;
    const QString column = m_header->headerOf(check.columns.last());
    const QString subject = check.target->subjectOf(named, m_language);
    // A kind naming itself (an account's parent) may name a row further down the file.
    if (check.target->name == m_kind.name) {
        m_ledger.expect(named, row.line, column, subject);
        return;
    }
    refuse({row.line, column, Texts{"%1 não existe", "%1 no existe", "%1 does not exist"}.in(m_language).arg(subject)});
}

} // namespace masterdata
