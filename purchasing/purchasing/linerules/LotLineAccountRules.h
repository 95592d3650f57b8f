#pragma once

class LotLineContext;

// The accounting rules of a line save: the cost object an account requires
// (rule 10), the user's right to the cost object (11), the account's own rules
// (13), the stock line's account and cost object (14), the refresh of what hangs
// on the account box (15) and the account present (17). The classification
// rules run only while the form shows its "Classificação Consumo" box.
class LotLineAccountRules {
public:
    explicit LotLineAccountRules(LotLineContext& context) : m_context(context) {}

    void costObjectRequired();
    void costObjectOfUser();
    void accountRules();
    void stockDefaults();
    void refreshAccount();
    void accountPresent();

private:
    bool unifiedAndVisible() const;
    void costObjectOfAccount();
    void financialAccount();
    void stockAccount();
    void warehouseCostObject();

    LotLineContext& m_context;
};
