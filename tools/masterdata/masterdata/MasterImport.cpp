/*
 * Loads one kind's file into the database in two passes: ImportCheck reads the whole file first,
 * and only when it refuses nothing does a second reading feed the rows to a writer. Outside
 * check-only mode both passes run under one transaction, which run() commits last, so an exception
 * or an early return undoes everything. The second pass pulls rows through a RowSource, and
 * whatever then fails to read is taken as proof that the file changed since the check.
 */
#include "masterdata/MasterImport.h"

#include "masterdata/EngineRowWriter.h"
#include "masterdata/KindFile.h"
#include "masterdata/ServerRowCopy.h"
#include "masterdata/Texts.h"

#include "db/Database.h"
#include "db/Exception.h"
#include "db/Transaction.h"
#include "db/postgresql/PostgresConnection.h"

namespace masterdata {

namespace {

// Only builds the exception; the caller throws it, which unwinds through run() and rolls its
// transaction back.
db::Exception fileChanged(const QString& path, int language)
{
    return db::Exception(Texts{"%1 mudou enquanto era carregado; nada foi gravado.",
                               "%1 cambió mientras se cargaba; no se grabó nada.",
                               "%1 changed while it was being loaded; nothing was written."}
                             .in(language)
                             .arg(path));
}

} // namespace

MasterImport::MasterImport(db::Database& database, const Kind& kind, const Options& options)
    : m_database(database), m_kind(kind), m_options(options)
{
}

MasterImport::Result MasterImport::run(const QString& path, const ImportCheck::RefusalSink& refused)
{
    Result result;
    // No transaction is opened here, as nothing will be written; `written` stays false.
    if (m_options.checkOnly) {
        result.check = ImportCheck(m_database, m_kind, m_options.update, m_options.language).run(path, refused);
        return result;
    }
    db::Transaction transaction(m_database);
    result.check = ImportCheck(m_database, m_kind, m_options.update, m_options.language).run(path, refused);
    if (!result.check.ok())
        return result;  // the guard rolls back: nothing was written
    // `present` comes from the check made in this same transaction.
    write(path, result.check.present);
    transaction.commit();
    result.written = true;
    return result;
}

void MasterImport::write(const QString& path, qint64 present)
{
    KindFile file(path, m_kind, m_options.language);
    QList<Refusal> refusals;
    if (!file.open(refusals))
        throw fileChanged(path, m_options.language);
    // The second reading of a file the check found whole: a cell it cannot read
    // now means the file was changed in between.
    const RowSource next = [&](QVariantList& values) {
        sheet::Row row;
        // A false from next() means either the end of the file or a failed reading; without asking
        // failure() a broken reading would pass for a short file and be committed.
        if (!file.next(row)) {
            if (file.failure())
                throw fileChanged(path, m_options.language);
            return false;
        }
        QList<bool> parsed;
        if (!file.parser().parse(row, values, parsed, refusals))
            throw fileChanged(path, m_options.language);
        return true;
    };
    // With update asked for but `present` at 0, the writers are told to insert only, which spares
    // a server the staging table.
    const bool update = m_options.update && present > 0;
    if (auto* server = dynamic_cast<db::PostgresConnection*>(&m_database.native()))
        ServerRowCopy(m_database, *server, m_kind, update).write(next);
    else
        EngineRowWriter(m_database, m_kind, update).write(next);
    // Asked after the last row and before run() commits, so a change that still parsed well is
    // caught too.
    if (!file.unchanged())
        throw fileChanged(path, m_options.language);
}

} // namespace masterdata
