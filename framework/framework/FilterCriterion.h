#pragma once

#include <QString>

namespace framework {

// One row of the filter dialog's criteria table, read as typed.
struct FilterCriterion {
    QString conector;  // "E" or "OU"; ignored on the first row
    QString campo;     // a column name of the list query
    QString operador;  // one of FilterClause::operatorWords()
    QString valor1;
    QString valor2;    // only with "ENTRE"
};

} // namespace framework
