/*
 * Runs the import, export and template subcommands by handing the parsed arguments to the
 * masterdata classes and turning the outcome into a line in the user's language and an exit
 * status. The three methods don't depend on each other: each looks up the kind named in the
 * arguments, passes file and language to one masterdata class, and reports. Only the import
 * catches db::Exception itself; from the other two it passes on to the caller.
 */
#include "DataCommands.h"

#include "masterdata/Kinds.h"
#include "masterdata/MasterExport.h"
#include "masterdata/MasterImport.h"
#include "masterdata/MasterTemplate.h"

#include "suite/SuiteTexts.h"

#include "db/DbError.h"
#include "db/Exception.h"

using suite::SuiteTexts;

DataCommands::DataCommands(const AdminArguments& args, QTextStream& out, QTextStream& err)
    : m_args(args), m_out(out), m_err(err)
{
}

int DataCommands::importFile(db::Database& database)
{
    // Precondition: m_args.kind names a kind that Kinds::find() knows, because the result is
    // dereferenced at once.
    const masterdata::Kind& kind = *masterdata::Kinds::find(m_args.kind);
    masterdata::MasterImport::Options options;
    options.checkOnly = m_args.checkOnly;
    options.update = m_args.update;
    options.language = m_args.language;
    masterdata::MasterImport::Result result;
    try {
        // The flush after each refusal puts it on screen while a long file is still being read.
        result = masterdata::MasterImport(database, kind, options).run(m_args.file, [this](const masterdata::Refusal& refusal) {
            m_err << refusal.text(m_args.language) << '\n';
            m_err.flush();
        });
    } catch (const db::Exception& e) {
        // Caught here and not left to the caller, so that the error is followed by the word that
        // nothing was written.
        m_err << e.message() << '\n'
              << SuiteTexts::pick("Nada foi gravado.", "No se grabó nada.", "Nothing was written.") << '\n';
        return 1;
    }
    const auto& check = result.check;
    // Refusals are tested before result.written, so that a refused file is not reported below as a
    // file that was merely checked.
    if (!check.ok()) {
        m_err << SuiteTexts::pick("%1: %2 recusa(s) em %3 linha(s); nada foi gravado.\n",
                                  "%1: %2 rechazo(s) en %3 línea(s); no se grabó nada.\n",
                                  "%1: %2 refusal(s) in %3 row(s); nothing was written.\n")
                     .arg(m_args.file)
                     .arg(check.refusals)
                     .arg(check.rows);
        return 1;
    }
    // Nothing refused and nothing written: the counts are worded as what a real import would do.
    if (!result.written) {
        m_out << SuiteTexts::pick("%1: %2 linha(s) conferida(s), nenhuma recusa (%3 já existe(m) e seria(m) alterada(s)).\n",
                                  "%1: %2 línea(s) revisada(s), ningún rechazo (%3 ya existe(n) y se cambiaría(n)).\n",
                                  "%1: %2 row(s) checked, nothing refused (%3 already exist(s) and would be changed).\n")
                     .arg(m_args.file)
                     .arg(check.rows)
                     .arg(check.present);
        return 0;
    }
    // A row is either present already or new, so the added count is the remainder: 10 rows with 3
    // present give 7 added and 3 changed.
    m_out << SuiteTexts::pick("%1: %2 linha(s) gravada(s) em %3: %4 incluída(s), %5 alterada(s).\n",
                              "%1: %2 línea(s) grabada(s) en %3: %4 incluida(s), %5 cambiada(s).\n",
                              "%1: %2 row(s) written to %3: %4 added, %5 changed.\n")
                 .arg(m_args.file)
                 .arg(check.rows)
                 .arg(kind.table)
                 .arg(check.rows - check.present)
                 .arg(check.present);
    return 0;
}

int DataCommands::exportFile(db::Database& database)
{
    const masterdata::Kind& kind = *masterdata::Kinds::find(m_args.kind);
    const qint64 rows = masterdata::MasterExport(database, kind, m_args.language).run(m_args.file);
    m_out << SuiteTexts::pick("%1: %2 linha(s) de %3.\n", "%1: %2 línea(s) de %3.\n", "%1: %2 row(s) of %3.\n")
                 .arg(m_args.file)
                 .arg(rows)
                 .arg(kind.table);
    return 0;
}

int DataCommands::writeTemplate()
{
    const masterdata::Kind& kind = *masterdata::Kinds::find(m_args.kind);
    masterdata::MasterTemplate::write(kind, m_args.file, m_args.language);
    m_out << SuiteTexts::pick("%1: modelo de %2 (cabeçalho e uma linha de exemplo).\n",
                              "%1: plantilla de %2 (encabezado y una línea de ejemplo).\n",
                              "%1: template of %2 (the header and one example row).\n")
                 .arg(m_args.file, kind.name);
    return 0;
}
