#pragma once

// The lot detail screen opened from the lot list on a demo database (the list's
// own fixture: lots of March 2001 of their own), with the helpers its tests share:
// a step run inside the screen for a lot or a new lot, a step run inside the
// request form a line command shows, lines given what the line rules would give
// them, and the closing report written to a folder of the test's own.
#include "LotListFixture.h"

#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchasing/lotdetail/TF_SolicitacaoCompraLoteDetalhe.h"

#include <QTemporaryDir>
#include <functional>

class LotDetailFixture : public LotListFixture {
public:
    using DetailStep = std::function<void(TF_SolicitacaoCompraLoteDetalhe&)>;
    using FormStep = std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>;

    // Fills what a new line needs (year, number, lot values, the material and a
    // quantity), as the line rules will; the line rules' own defaults run first.
    static void fillNewLines(TF_SolicitacaoCompraLoteDetalhe& screen, qint64 material);
    static qint64 requestableMaterial(SuiteFixture& suite);

protected:
    void SetUp() override;

    TF_SolicitacaoCompraLoteDetalhe& detail() const { return *m_screen->F_SolicitacaoCompraLoteDetalhe; }
    // Opens the lot through the list's "Altera" and runs step in the screen; the
    // screen is closed afterwards (unsaved changes dropped).
    void inLot(const QString& name, const DetailStep& step);
    // The same for a new lot through the list's "Novo".
    void inNewLot(const DetailStep& step);
    void closeDroppingChanges();
    // Runs step in the request form the next line command shows.
    void whenRequestForm(const FormStep& step);
    qint64 lotIdOf(const QString& name);
    int storedLines(qint64 lot);
    QVariant lotValue(qint64 lot, const char* column);
    QByteArray storedReport(qint64 lot);

    QTemporaryDir m_reportDir;
};
