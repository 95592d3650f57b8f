#pragma once

#include <QString>
#include <QStringList>

// The SQL of the request detail form, in Oracle's dialect. Every value a user
// types reaches these statements as a bound parameter; the texts below only ever
// change by lines the program chooses (the type filter, the warehouse filter, the
// switchable last line of the allowed-accounts statement).
class RequestStatements {
public:
    // --- fixed queries of the form ---
    static QString validacao();          // :cod_material
    static QString pesquisaMaterial();   // :material
    static QString leadTime();           // :material
    static QString checagem();           // :familia, :grupo
    static QString checagem2();          // :familia, :grupo
    static QString checagem3();          // :familia, :grupo, :empenho
    static QString contaContabil();      // :codigo_empenho, :codigo_empresa
    // The allowed accounts of a company for a material's family and group; the
    // last line tests one code (:CODIGO_EMPENHO) and is blanked for the whole list.
    static QStringList verificaContaContabil();
    static QString verificaContaContabilLastLine();

    // --- statements built when a rule runs ---
    static QString permissaoEmpresa();       // :p_codigo_empresa
    static QString almoxarifado();           // :codigo_empresa, :codigo_almoxarifado
    static QString materialNoAlmoxarifado(bool onlyStock, bool withWarehouse);
    static QString funcionario();            // :funcionario
    static QString ordemServico();           // :sequencial_ordem_servico
    static QString empenho();                // :empenho
    static QString objetoCusto();            // :objeto
    static QString permissaoEmpenho();       // :username
    static QString aplicacaoDireta();        // :material
    static QString familiaGrupo();           // :material
    static QString painelEstoque();          // see RequestStockPanel

    // --- lookups ---
    static QString lookupEmpresa();
    static QString lookupAlmoxarifado();     // :codigo_empresa
    static QString lookupMaterial(bool fromStock, bool onlyStock);  // :codigo_almoxarifado when fromStock
    static QString lookupFuncionario();
    static QString lookupOrdemServico();
    static QString lookupEmpenho();
    static QString lookupContaContabil();    // :CODIGO_EMPRESA, :CODIGO_FAMILIA, :CODIGO_GRUPO
    static QString lookupObjetoCusto(bool onlyAccountObjects);  // :username, :codigo_conta_contabil

private:
    static QString configuredCommitments();
    static QString accountOfCompany(const QString& companyTest);
};
