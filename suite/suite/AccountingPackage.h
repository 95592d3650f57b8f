#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {
class SqliteConnection;
}

namespace suite {

// The ledger and the online accounting of purchase requests:
//   talvo_fis.pkg_conta_contabil.possui_filhos(account key)  1 with child accounts, 0 for a leaf
//   talvo_fis.pkg_contabilizacao.contabiliza_solicitacao(...) called by the request
//     triggers for companies that post online (empresa.contabiliza_online = 1);
//     refuses the document with an error carrying "CTB_ONLINE" and keeps what it
//     found in the session
//   talvo_fis.pkg_inconsistencia_contabil.grava_inconsistencia   writes what was kept
//     into talvo_fis.inconsistencia_contabilizacao (private to the connection)
//   talvo_fis.pkg_inconsistencia_contabil.zera_inconsistencia    forgets it
class AccountingPackage {
public:
    static constexpr const char* kPendingKey = "talvo_fis.inconsistencias";

    static void registerOn(db::SqliteConnection& connection);

    static QVariant hasChildren(db::SqliteConnection& c, const QVariantList& args);
    static QVariant postRequest(db::SqliteConnection& c, const QVariantList& args);
    static QVariant writeInconsistencies(db::SqliteConnection& c, const QVariantList& args);
    static QVariant resetInconsistencies(db::SqliteConnection& c, const QVariantList& args);

private:
    static QStringList requestInconsistencies(db::SqliteConnection& c, qint64 company, qint64 commitment);
};

} // namespace suite
