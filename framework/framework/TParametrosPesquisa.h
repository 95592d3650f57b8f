#pragma once

#include "framework/pgStyle.h"

#include <QString>
#include <QVariant>

// The call parameters of the multi-select lookup. Reset after every call, so a
// caller sets each one it needs before each call.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;      // column returned for ticked rows, counted from 0 with SEL at 0
    QVariant DefaultField = 2;     // 1-based entry of the column list
    QVariant DefaultOperator = 3;  // 1-based entry of the operator list ("Contendo")
    QString nomeCampoAtivo;        // column of the active flag (1 / 0); empty for none
    pgStyle Style = pgWordSearch;  // not read: the search panel is always shown
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;

    void reset() { *this = TParametrosPesquisa(); }
};
