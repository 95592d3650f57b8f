#pragma once

#include <QString>
#include <QStringList>

namespace masterdata {

// Columns of a kind that name a row of another kind (or of the same one) by its
// key: `columns` in the order of that kind's key columns. Checked only when every
// one of them holds a value; a refusal names the last of them ("coluna
// CODIGO_GRUPO: o grupo 9 da família 2 não existe").
struct Reference {
    QStringList columns;
    QString kind;
};

} // namespace masterdata
