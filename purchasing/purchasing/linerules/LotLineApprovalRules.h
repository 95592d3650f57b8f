#pragma once

#include <QStringList>
#include <QVariant>

class LotLineContext;

// Rule 1 of a line save: the approval-authority rules of a lot must agree. A lot's
// first line needs rules of its own; every later line is compared, one way only,
// with the lot's reference line (its lowest-numbered stored line): levels and
// value bands the new line's rules have and the reference's lack refuse it.
// Runs only where the company switches the rules on.
class LotLineApprovalRules {
public:
    explicit LotLineApprovalRules(LotLineContext& context) : m_context(context) {}
    void run();

private:
    struct Reference {
        bool exists = false;
        QVariant tipo;
        QVariant objeto = 0;
        QVariant familia = 0;
        QVariant grupo = 0;
    };
    bool enabled() const;
    Reference reference() const;
    void sameKind(const Reference& reference);
    void byCostObject(const Reference& reference);
    void byFamilyAndGroup(const Reference& reference);
    void judge(const QString& sql, const QVariantMap& values, bool compare, const QString& keyPrefix,
               const QStringList& names);

    LotLineContext& m_context;
};
