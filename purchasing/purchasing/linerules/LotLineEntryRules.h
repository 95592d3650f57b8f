#pragma once

class LotLineContext;

// The rules of a line save on what was typed: quantity (rule 12), delivery date
// against the lot's date (16), requester (18) and the material's stock record in
// the warehouse (19).
class LotLineEntryRules {
public:
    explicit LotLineEntryRules(LotLineContext& context) : m_context(context) {}

    void quantity();
    void deliveryDate();
    void requester();
    void stockRecord();

private:
    LotLineContext& m_context;
};
