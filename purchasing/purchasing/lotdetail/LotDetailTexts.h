#pragma once

#include <QString>

class ClosingReportFailure;

namespace grid {
class TableView;
}
namespace lang {
class LangComponent;
}

// The lot detail screen's texts in its three languages (Portuguese, Spanish,
// English): the captions of its components, its messages, and its line grid's
// columns, which no translation component reaches.
class LotDetailTexts {
public:
    static void addCaptions(lang::LangComponent& component);
    static void addMessages(lang::LangComponent& component);

    // The line grid's columns, in order, with their widths; the four status
    // columns the colours read are hidden.
    static void addLineColumns(grid::TableView& view);
    // The column captions in the language; the account column reads "Conta
    // Contábil" under the unified chart of accounts, "Empenho" otherwise.
    static void translateLineColumns(grid::TableView& view, int language, bool unifiedChart);

    // Why a closing stopped at its report, in the component's language: the
    // reason, the path and the system's reason, inside the message that the lot
    // was not closed.
    static QString closingReportFailure(const lang::LangComponent& component, const ClosingReportFailure& failure);
};
