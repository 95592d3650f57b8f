#pragma once

#include "framework/TF_PesquisaGlobal5.h"

// The second generation of the lookup dialog. It shares the fifth's dialog and
// differs in: no initial order, "Contendo" first in the operator list, a search
// button that is always enabled, no acceptance of a single row found, ROWID
// columns shown and offered, Enter anywhere in the search panel searching, and
// the search text focused without being selected.
class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    static const QStringList& operatorNames2();

    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_PesquisaGlobal2"));

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    ui::SpeedButton* B_Pesquisa;  // the search button of this generation

    void FormShow(QObject* Sender) override;
    void QueryAfterOpen() override;
    void B_LocalizaClick(QObject* Sender) override;
    void Word_SearchChange(QObject* Sender) override;
};
