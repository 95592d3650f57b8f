/*
 * Answers, for a SQLite connection, the accounting package calls that the module makes on the
 * server. postRequest checks an account through requestInconsistencies, keeps any findings as a
 * session value under kPendingKey and refuses the document by throwing. writeInconsistencies later
 * turns the kept rows into table rows, and resetInconsistencies drops them. The session value is
 * the only link between these calls, so they must run on the same connection.
 */
#include "suite/AccountingPackage.h"

#include "suite/RawQuery.h"
#include "suite/ServerArgs.h"

#include "db/DbError.h"
#include "db/sqlite/SqliteConnection.h"

namespace suite {

using db::SqliteConnection;

QVariant AccountingPackage::hasChildren(SqliteConnection& c, const QVariantList& list)
{
    // A missing account key gives an invalid variant, which is distinct from 0 for a leaf.
    const auto account = ServerArgs(list).integer(0);
    if (!account)
        return {};
    // One child is enough for the answer, hence LIMIT 1.
    const QVariant child = RawQuery::scalar(
        c.raw(), QStringLiteral("SELECT 1 FROM talvo_fis__conta_contabil WHERE codigo_conta_pai = ?1 LIMIT 1"),
        {*account});
    return qint64(child.isValid() ? 1 : 0);
}

QStringList AccountingPackage::requestInconsistencies(SqliteConnection& c, qint64 company, qint64 commitment)
{
    // The account of the commitment in the request's company or in a company it is a
    // branch of; a leaf is preferred when both a leaf and a branch carry the code.
    RawQuery accounts(c.raw(), QStringLiteral(
        "SELECT cc.codigo_conta_contabil, cc.bloqueada,"
        "       EXISTS (SELECT 1 FROM talvo_fis__conta_contabil f WHERE f.codigo_conta_pai = cc.codigo_conta_contabil)"
        "  FROM talvo_fis__conta_contabil cc"
        " WHERE cc.conta = ?1"
        "   AND (cc.codigo_empresa = ?2 OR cc.codigo_empresa IN"
        "        (SELECT fi.codigo_empresa FROM talvo_fis__filial fi WHERE fi.codigo_empresa_filial = ?2))"
        " ORDER BY 3, 2"));
    // Only the first row is judged. Ordering by column 3 and then 2 puts leaves before branches
    // and, within each, unblocked accounts before blocked ones, so a problem is reported only when
    // no better account exists.
    accounts.bindAll({commitment, company});
    if (!accounts.next())
        return {QStringLiteral("Conta contábil %1 não cadastrada para a empresa %2.").arg(commitment).arg(company)};
    QStringList found;
    // Both findings can apply to one account, so the list may hold two entries.
    if (accounts.value(2).toInt() == 1)
        found << QStringLiteral("Conta contábil %1 é sintética (possui contas filhas) e não aceita lançamentos.")
                     .arg(commitment);
    if (accounts.value(1).toInt() == 1)
        found << QStringLiteral("Conta contábil %1 está bloqueada para lançamentos.").arg(commitment);
    return found;
}

QVariant AccountingPackage::postRequest(SqliteConnection& c, const QVariantList& list)
{
    const ServerArgs args(list);
    const auto company = args.integer(0);
    const auto commitment = args.integer(1);
    // Without a company or a commitment there is nothing to check, and the document passes.
    if (!company || !commitment)
        return {};
    const QStringList problems = requestInconsistencies(c, *company, *commitment);
    if (problems.isEmpty())
        return {};
    // Arguments 2 and 3 form the document label: 2024 and 15 give "2024/15". A missing one counts
    // as 0.
    const QString document = QStringLiteral("%1/%2").arg(args.integer(2).value_or(0)).arg(args.integer(3).value_or(0));
    QVariantList pending;
    for (const QString& problem : problems) {
        // The order of these six values is the order of the columns in writeInconsistencies, which
        // binds them by position.
        pending.append(QVariant(QVariantList{*company, args.julian(4).value_or(0.0), args.integer(3).value_or(0),
                                             QStringLiteral("SOLICITAÇÃO DE COMPRA"), document, problem}));
    }
    // Must precede the throw, since the exception ends the call and the session value is all that
    // remains of the findings.
    c.setSessionValue(QLatin1String(kPendingKey), pending);
    throw db::DbError(QStringLiteral("ORA-20100: CTB_ONLINE - Contabilização online recusou a Solicitação de Compra "
                                     "%1: %2 inconsistência(s).")
                          .arg(document)
                          .arg(problems.size()),
                      db::ErrorCategory::Other);
}

QVariant AccountingPackage::writeInconsistencies(SqliteConnection& c, const QVariantList&)
{
    RawQuery insert(c.raw(), QStringLiteral(
        "INSERT INTO talvo_fis__inconsistencia_contabilizacao"
        " (codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    const QVariantList pending = c.sessionValue(QLatin1String(kPendingKey)).toList();
    // With nothing kept, toList gives an empty list and no row is written.
    for (const QVariant& row : pending) {
        const QVariantList values = row.toList();
        for (int i = 0; i < values.size(); ++i)
            insert.bind(i + 1, values.at(i));
        insert.run();
    }
    return {};
}

QVariant AccountingPackage::resetInconsistencies(SqliteConnection& c, const QVariantList&)
{
    c.setSessionValue(QLatin1String(kPendingKey), QVariant());
    return {};
}

void AccountingPackage::registerOn(SqliteConnection& connection)
{
    // The number after each name is its count of arguments: postRequest reads positions 0 to 4,
    // hence 5.
    connection.registerFunction(QStringLiteral("talvo_fis.pkg_conta_contabil.possui_filhos"), 1, &hasChildren);
    connection.registerFunction(QStringLiteral("talvo_fis.pkg_contabilizacao.contabiliza_solicitacao"), 5,
                                &postRequest);
    connection.registerFunction(QStringLiteral("talvo_fis.pkg_inconsistencia_contabil.grava_inconsistencia"), 0,
                                &writeInconsistencies);
    connection.registerFunction(QStringLiteral("talvo_fis.pkg_inconsistencia_contabil.zera_inconsistencia"), 0,
                                &resetInconsistencies);
}

} // namespace suite
