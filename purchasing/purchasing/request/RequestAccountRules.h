#pragma once

#include <QVariant>
#include <memory>

class RequestAccountHost;

namespace db {
class Query;
}

// The consumption classification of a request: who may change its commitment,
// which commitments (or, under the unified chart of accounts, ledger accounts) a
// request may use, which one it proposes, and how the cost object follows from the
// account. Works on the request form's row and controls
// through RequestAccountHost.
class RequestAccountRules {
public:
    explicit RequestAccountRules(RequestAccountHost& form);
    ~RequestAccountRules();

    // The commitment box, its lookup and caption follow the user's right.
    void verificaPermissaoEmpenho();
    // Leaving the commitment box.
    void commitmentRule();
    // The account of a commitment code decides the cost-object controls.
    void verificaContaContabil(const QVariant& codigoEmpenho);
    // Leaving the cost-object box.
    void costObjectRule();
    // The commitment a newly chosen material's group proposes.
    void proposeForMaterial(const QVariant& familia, const QVariant& grupo);
    // The commitment of a prefilled request (no rule runs).
    void proposeForPrefilled();
    void commitmentLookup();
    void costObjectLookup();

    db::Query& contaContabil() { return *m_contaContabil; }

private:
    bool unified() const;
    bool materialFamilyGroup(QVariant& familia, QVariant& grupo);
    void checkAllowedAccount();
    void refuseAccount(db::Query& allowed);
    void openAllowedAccounts(db::Query& allowed, bool oneCode, const QVariant& familia, const QVariant& grupo);
    void fillCostObjectFromGroup();
    void setCostObjectState(bool open);
    void setDescription(const QString& column, const QVariant& value);

    RequestAccountHost& m_form;
    std::unique_ptr<db::Query> m_contaContabil;
};
