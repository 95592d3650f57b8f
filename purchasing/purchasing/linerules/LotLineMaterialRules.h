#pragma once

#include <QVariant>
#include <memory>

class LotLineContext;

namespace db {
class Query;
}

// Rules 2 to 9 of a line save: the material is in the warehouse (when requests are
// settled per warehouse), not blocked, allowed to the user, of the line's kind,
// with a default unit, released for purchase and of an active group; then the
// line takes its unit and the approval its material gives (a stored line keeps
// its own while its material is unchanged).
class LotLineMaterialRules {
public:
    explicit LotLineMaterialRules(LotLineContext& context) : m_context(context) {}
    void run();

    // Whether a material is blocked: the newest entry of its block history, or
    // its own situation when it has no history. Unknown materials are not blocked.
    static bool isBlocked(const QVariant& codigo_material);

private:
    QVariant material() const;
    void inWarehouse();
    void notBlocked();
    void allowedToUser();
    void unit();
    void released();
    void approval(const QVariant& serverTime, qint64 confirma);
    bool keepsStoredApproval() const;
    [[noreturn]] void inactiveGroup(db::Query& names);

    LotLineContext& m_context;
};
