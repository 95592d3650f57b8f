/*
 * Fills a new SQLite file with a demonstration database whose rows obey the same rules the program
 * applies. createFile opens the file and hands its connection to populate, which makes the tables,
 * inserts reference data, then materials, then lots and requests in one transaction, and adds
 * triggers and sequences last. Materials are also kept in memory, because requests are chosen from
 * them rather than read back. The random generator, the running numbers and the statement cache
 * are shared by all steps, so moving a step or a draw changes the data that follows.
 */
#include "suite/DemoGenerator.h"

#include "suite/PrivateFile.h"
#include "suite/RawQuery.h"
#include "suite/SchemaUpgrade.h"
#include "suite/SessionPackage.h"
#include "suite/SuiteInstaller.h"
#include "suite/SuiteSchema.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Julian.h"
#include "db/sqlite/SqliteConnection.h"

#include <QFileInfo>
#include <algorithm>
#include <QUuid>

namespace suite {

namespace {

// Indexed by company code minus one, so there must be a name for each of the kCompanies companies.
const char* const kCompanyNames[] = {"TALVO INDÚSTRIA E COMÉRCIO S.A.", "TALVO FILIAL NORDESTE LTDA",
                                     "VORLIND SERVIÇOS INDUSTRIAIS LTDA"};
// Indexed by code minus one. The last two entries are the inactive cost objects 15 and 16; code
// that wants active names only draws from the first 14.
const char* const kCostObjectNames[] = {"ADMINISTRAÇÃO", "MANUTENÇÃO MECÂNICA", "MANUTENÇÃO ELÉTRICA", "PRODUÇÃO",
                                    "LOGÍSTICA", "QUALIDADE", "TECNOLOGIA DA INFORMAÇÃO", "COMPRAS",
                                    "ALMOXARIFADO CENTRAL", "FROTA", "SEGURANÇA DO TRABALHO", "LABORATÓRIO",
                                    "OBRAS CIVIS", "UTILIDADES", "PROJETO DESATIVADO", "CENTRO DE CUSTO ANTIGO"};
// Also names the stock accounts in insertLedger, one for each family, so it needs at least
// kStockAccounts entries.
const char* const kFamilyNames[] = {"MATERIAIS ELÉTRICOS", "MATERIAIS MECÂNICOS", "ESCRITÓRIO E INFORMÁTICA",
                                 "LIMPEZA E HIGIENE", "EPI E SEGURANÇA", "SERVIÇOS"};
// Groups of all families in one row, found at (family - 1) * kGroupsPerFamily + group - 1. With
// four groups to a family, group 3 of family 2 is index 6, "CORREIAS".
const char* const kGroups[] = {"CABOS E FIOS", "DISJUNTORES E CHAVES", "ILUMINAÇÃO", "MOTORES",
                               "ROLAMENTOS", "PARAFUSOS E FIXADORES", "CORREIAS", "VEDAÇÕES",
                               "PAPELARIA", "SUPRIMENTOS DE IMPRESSÃO", "PERIFÉRICOS", "MOBILIÁRIO",
                               "PRODUTOS QUÍMICOS", "DESCARTÁVEIS", "UTENSÍLIOS", "SANEANTES",
                               "LUVAS", "CALÇADOS", "PROTEÇÃO RESPIRATÓRIA", "PROTEÇÃO AUDITIVA",
                               "MANUTENÇÃO PREDIAL", "CALIBRAÇÃO", "TRANSPORTE", "CONSULTORIA"};
// Runs parallel to kGroups and uses the same index, so a material's name suits its group. A change
// of order in one list needs the same change in the other.
const char* const kNouns[] = {"CABO", "DISJUNTOR", "LÂMPADA", "MOTOR", "ROLAMENTO", "PARAFUSO", "CORREIA",
                              "ANEL DE VEDAÇÃO", "PAPEL", "TONER", "TECLADO", "CADEIRA", "DETERGENTE",
                              "COPO", "BALDE", "DESINFETANTE", "LUVA", "BOTINA", "MÁSCARA", "PROTETOR",
                              "SERVIÇO DE PINTURA", "CALIBRAÇÃO", "FRETE", "ASSESSORIA"};
const char* const kQualifiers[] = {"REFORÇADO", "INDUSTRIAL", "PADRÃO", "INOX", "GALVANIZADO", "PREMIUM",
                                   "ECONÔMICO", "TÉRMICO", "ANTIDERRAPANTE", "DESCARTÁVEL"};
const char* const kSizes[] = {"PEQUENO", "MÉDIO", "GRANDE", "M8 X 30", "6203 ZZ", "2,5MM", "10A", "20L",
                              "A4", "1/2\"", "TAM 42", "220V"};
// Code and description. insertMaterial refers to "CX" by its code, so that entry must stay.
const char* const kUnits[][2] = {{"UN", "UNIDADE"}, {"KG", "QUILOGRAMA"}, {"LT", "LITRO"}, {"MT", "METRO"},
                                 {"CX", "CAIXA"},   {"PC", "PEÇA"},       {"M2", "METRO QUADRADO"}, {"GL", "GALÃO"}};
// Indexed by employee code minus one, so there must be an entry for each of the kEmployees
// employees.
const char* const kPeople[] = {"ANA PAULA SOUZA", "CARLOS EDUARDO LIMA", "MARIA FERNANDA ROCHA", "JOÃO PEDRO ALVES",
                               "LUCIANA MENDES", "RAFAEL COSTA", "PATRÍCIA GOMES", "BRUNO CARVALHO",
                               "JULIANA RIBEIRO", "MARCOS VINÍCIUS DIAS", "FERNANDA MARTINS", "RODRIGO PEREIRA",
                               "CAMILA BARBOSA", "GUSTAVO ARAÚJO", "LETÍCIA MOREIRA", "DIEGO NASCIMENTO",
                               "BEATRIZ TEIXEIRA", "EDUARDO FREITAS", "VANESSA CORREIA", "TIAGO MONTEIRO",
                               "ALINE CARDOSO", "FELIPE AZEVEDO", "RENATA CASTRO", "LEONARDO PINTO",
                               "SIMONE VIEIRA", "ANDRÉ FERREIRA", "CLÁUDIA NUNES", "SÉRGIO RAMOS",
                               "DÉBORA FONSECA", "HENRIQUE BORGES"};

// Leaf expense accounts carry the commitment codes 3101 .. 3120; stock accounts 1101 .. 1106.
constexpr int kFirstExpense = 3101;
// Bounds the accounts a request may draw, 3101 to 3120; insertLedger adds a few special ones above
// them.
constexpr int kExpenseAccounts = 20;
constexpr int kFirstStockAccount = 1101;
constexpr int kStockAccounts = 6;
// Blocked in company 3 only, the company that posts online, so that a refusal by the online
// accounting can be shown there.
constexpr int kBlockedAccount = 3119;

// Confirmation 0 and 1, an unknown confirmation value, purchase 0 and 1, and an
// identification with neither set.
struct Identification {
    // Materials store this code; 0 is not used here and stands for a material without
    // identification.
    int code;
    const char* name;
    // Decides the approval a request starts with: 0 approves at once, 1 waits for an approver, and
    // null or another value leaves the approval empty.
    QVariant confirm;
    // Only materials whose value is 1 may be requested; null reads as 0 and so counts as not
    // purchasable.
    QVariant purchase;
};
const Identification kIdentifications[] = {{1, "COMPRA DIRETA", 0, 1},
                                           {2, "COMPRA COM APROVAÇÃO", 1, 1},
                                           {3, "USO INTERNO - NÃO COMPRÁVEL", 0, 0},
                                           {4, "CONSIGNADO", QVariant(), QVariant()},
                                           {5, "APROVAÇÃO ESPECIAL", 2, 1}};

const Identification* identificationOf(int code)
{
    for (const Identification& entry : kIdentifications)
        if (entry.code == code)
            return &entry;
    // Reached for code 0, so callers must test the result before using it.
    return nullptr;
}

// Groups with accounts configured on their "Consumo" tab, one with a cost object:
// family, group, account, cost object (0: none).
const int kConfiguredAccounts[][4] = {{1, 1, 3101, 0}, {1, 1, 3102, 2}, {1, 2, 3103, 0}, {2, 1, 3104, 3}, {2, 2, 3105, 5}};

// Who works with which cost objects besides his own: employee, cost object.
const int kCostObjectLinks[][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 9}, {2, 2}, {2, 5}, {3, 6}, {3, 7}, {3, 15}};

// Makes account keys unique across companies: account 3101 is 103101 in company 1 and 303101 in
// company 3. This holds while account numbers stay below 100000.
qint64 ledgerKey(int company, int conta)
{
    return qint64(company) * 100000 + conta;
}

// The value is worked out by the caller even when it is then dropped. Random draws and counters
// inside it therefore advance either way, and whether a column is filled does not shift the draws
// that follow.
QVariant orNull(bool present, const QVariant& value)
{
    return present ? value : QVariant();
}

// The same bound, 14, that insertCostObjectsAndEmployees writes into the ativo column; the two
// must change together.
bool costObjectActive(int costObject)
{
    return costObject >= 1 && costObject <= 14;
}

// Expense accounts 3101 .. 3110 take a cost object.
bool accountTakesCostObject(int conta)
{
    // insertLedger writes this answer into possui_centro_custo and directClassifications obeys it,
    // so the requests agree with the chart of accounts.
    return conta >= kFirstExpense && conta < kFirstExpense + 10;
}

// The cost objects an account lists: several (3101-3104), exactly one (3105), and
// one that lists an inactive cost object (3106); any other lists none.
std::vector<int> accountCostObjects(int conta)
{
    if (conta >= 3101 && conta <= 3104)
        return {1, 2, 3, 4};
    if (conta == 3105)
        return {5};
    // Cost object 15 is inactive, so directClassifications finds no valid pair for account 3106
    // and no generated request carries it.
    if (conta == 3106)
        return {15};
    // Covers 3107 to 3110, which take a cost object but name none; directClassifications then
    // offers the user's own ones.
    return {};
}

// The employee of each demo database user.
int employeeOf(const QString& user)
{
    if (user == QLatin1String(DemoGenerator::kUserAll)) return 1;
    if (user == QLatin1String(DemoGenerator::kUserNoUpdate)) return 2;
    if (user == QLatin1String(DemoGenerator::kUserNoDelete)) return 3;
    // Employee codes begin at 1, so 0 means that the user has no employee.
    return 0;
}

// SEM_EXCLUIR has no cost object of his own.
QVariant ownCostObject(int employee)
{
    // The remainder keeps the result within 1 to 12, the cost objects that have approval rules:
    // employee 12 gets 12 and employee 13 gets 1 again.
    return employee == 3 ? QVariant() : QVariant(1 + (employee - 1) % 12);
}

} // namespace

// The options are copied, so raising the scale leaves the caller's object alone. Material and
// request counts are multiples of the scale, and a scale below 1 would ask for none or a negative
// number.
DemoGenerator::DemoGenerator(const Options& options) : m_options(options), m_random(options.seed)
{
    if (m_options.scale < 1)
        m_options.scale = 1;
}

DemoGenerator::~DemoGenerator() = default;

double DemoGenerator::julian(const QDate& date, int hour) const
{
    return db::toJulian(db::wallClock(date, QTime(hour, 0)));
}

// Counts back from the day given in the options and not from the clock, so a run for a fixed day
// yields the same dates whenever it is made.
double DemoGenerator::daysAgo(int days, int hour) const
{
    return julian(m_options.today.addDays(-days), hour);
}

// Keeps one prepared statement for each distinct SQL text, so thousands of equal inserts are
// parsed once. Values must be bound and not built into the text, or each row would add an entry to
// the cache. The entries belong to m_handle and are cleared before populate ends its transaction.
void DemoGenerator::run(const QString& sql, std::initializer_list<QVariant> values)
{
    auto& statement = m_statements[sql];
    if (!statement)
        statement = std::make_shared<RawQuery>(m_handle, sql);
    statement->bindAll(values);
    statement->run();
}

DemoGenerator::Counts DemoGenerator::createFile(const QString& path)
{
    const QFileInfo info(path);
    // An existing empty file is accepted; one with content is refused before anything is touched.
    if (info.exists() && info.size() > 0)
        throw db::DbError(QStringLiteral("O arquivo %1 já existe; o banco de demonstração não foi criado.").arg(path),
                          db::ErrorCategory::Other);
    PrivateFile::create(path);
    // The random part keeps connection names apart when several demo databases are made in one
    // process.
    db::Database database(QStringLiteral("suite_demo_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    database.setDriverName(QStringLiteral("SQLITE"));
    database.params() << QStringLiteral("SERVER NAME=%1").arg(path);
    database.open();
    // The steps below need SQLite's own handle, which the general connection type does not offer;
    // another driver gives a null pointer here.
    auto* connection = dynamic_cast<db::SqliteConnection*>(&database.native());
    if (!connection)
        throw db::DbError(QStringLiteral("O banco de demonstração exige o driver SQLITE."), db::ErrorCategory::Connection);
    const Counts counts = populate(*connection);
    // The demo is made as a new suite is: version 1's scripts, then every step.
    SuiteInstaller::registerServerSide(*connection);
    SchemaUpgrade::applySteps(database, SchemaSteps::program(), 1);
    RawQuery::execScript(connection->raw(), QStringLiteral("ANALYZE; PRAGMA synchronous = FULL"));
    database.close();
    return counts;
}

// The order matters: tables before rows, rows before triggers, and sequences after all numbers are
// used. The tables are made before BEGIN, so a rollback takes back only the rows.
DemoGenerator::Counts DemoGenerator::populate(db::SqliteConnection& connection)
{
    m_handle = connection.raw();
    // A file being created is thrown away if the creation fails, so nothing is lost
    // by not syncing each step to disk.
    RawQuery::execScript(m_handle, QStringLiteral("PRAGMA synchronous = OFF"));
    SuiteSchema::createTables(m_handle);
    RawQuery::execScript(m_handle, QStringLiteral("BEGIN"));
    try {
        // Reference data comes first, parents before the rows that name them. Later steps do not
        // look the keys up but compute them from the same formulas, so a changed numbering in one
        // of these methods must be carried into the choosing methods further down.
        insertSettingsAndUsers();
        insertCompanies();
        insertCostObjectsAndEmployees();
        insertLedger();
        insertFamiliesAndGroups();
        insertApprovalRules();
        insertWarehouses();
        insertCatalogues();
        // Without data the file holds only the reference rows, and the counts stay at their
        // starting values.
        if (m_options.withData) {
            insertServiceOrders();
            insertMaterials();
            insertHistoricOrders();
            insertLotsAndRequests();
            // Must follow insertLotsAndRequests, which numbers its lots from 1. The extra lots
            // take the next number from m_counts.lots and would collide with those if they came
            // first.
            for (int lines : m_options.extraLots)
                insertExtraLot(lines);
        }
        // Releases the prepared statements before the transaction ends and long before the
        // connection closes; the failure path does the same ahead of its rollback.
        m_statements.clear();
        RawQuery::execScript(m_handle, QStringLiteral("COMMIT"));
    } catch (...) {
        m_statements.clear();
        RawQuery::execScript(m_handle, QStringLiteral("ROLLBACK"));
        throw;
    }
    // The triggers come after the rows, so the inserts above do not fire them. That is why the
    // rows must already carry what the triggers would check or fill in.
    SuiteSchema::createTriggers(m_handle);
    SuiteInstaller::registerSchemas(connection);
    // The demo's request keys are the request numbers.
    SuiteSchema::createSequences(connection, {m_counts.lots + 1, m_nextRequest, m_counts.attachments + 1, m_nextRequest});
    SessionPackage::storeRolePassword(connection, QLatin1String(kRole), m_options.rolePassword);
    return m_counts;
}

void DemoGenerator::insertSettingsAndUsers()
{
    // GetConfiguracao reads the first row of this table, so a single row holds all settings. The
    // unified chart of accounts is switched on here, and directClassifications chooses accounts on
    // that assumption.
    run(QStringLiteral("INSERT INTO talvo__config_talvo (id_config, utiliza_baixa_solicit_compra, plano_contas_unificado,"
                       " utiliza_replicacao_dados, data_solicitacao_compra, utiliza_lead_time, utiliza_grupo_contas)"
                       " VALUES (1, 1, 1, 0, 1, 1, 0)"),
        {});
    run(QStringLiteral("INSERT INTO talvo__programa (programa, descricao) VALUES (?1, ?2)"),
        {QLatin1String(SessionPackage::kDefaultProgram), QStringLiteral("Solicitação de Compra")});
    const struct {
        const char* user;
        const char* name;
        // A denial and not a right: 1 takes the permission away, and the same holds for noDelete.
        // Inserting is denied to none of the three.
        int noUpdate;
        int noDelete;
    } users[] = {{kUserAll, "USUÁRIO COM TODOS OS DIREITOS", 0, 0},
                 {kUserNoUpdate, "USUÁRIO SEM DIREITO DE ALTERAR", 1, 0},
                 {kUserNoDelete, "USUÁRIO SEM DIREITO DE EXCLUIR", 0, 1}};
    for (const auto& user : users) {
        run(QStringLiteral("INSERT INTO talvo__usuario (usuario, nome, codigo_empresa_padrao, ativo) VALUES (?1, ?2, 1, 1)"),
            {QLatin1String(user.user), QString::fromUtf8(user.name)});
        run(QStringLiteral("INSERT INTO talvo__permissao_programa (usuario, programa, no_insert, no_update, no_delete)"
                           " VALUES (?1, ?2, 0, ?3, ?4)"),
            {QLatin1String(user.user), QLatin1String(SessionPackage::kDefaultProgram), user.noUpdate, user.noDelete});
    }
}

void DemoGenerator::insertCompanies()
{
    // The short name is the first two words of the full one. Company 3 alone posts online, so its
    // requests are the ones that can be refused with accounting inconsistencies.
    for (int company = 1; company <= kCompanies; ++company) {
        run(QStringLiteral("INSERT INTO talvo_fis__empresa (codigo_empresa, razao_social, nome_fantasia, cnpj,"
                           " contabiliza_online) VALUES (?1, ?2, ?3, ?4, ?5)"),
            {company, QString::fromUtf8(kCompanyNames[company - 1]),
             QString::fromUtf8(kCompanyNames[company - 1]).section(QLatin1Char(' '), 0, 1),
             QStringLiteral("12.345.678/000%1-9%1").arg(company), company == 3 ? 1 : 0});
    }
    // Makes company 2 a branch of company 1. Company 2 gets no accounts of its own, and through
    // this row the accounting check finds those of the head office.
    run(QStringLiteral("INSERT INTO talvo_fis__filial (codigo_empresa, codigo_empresa_filial) VALUES (1, 2)"), {});
    // The users and the companies they may work for; SEM_ALTERAR does not see company 3.
    const struct {
        const char* user;
        // A 0 fills an unused place and is skipped when the grants are written.
        int companies[3];
    } grants[] = {{kUserAll, {1, 2, 3}}, {kUserNoUpdate, {1, 2, 0}}, {kUserNoDelete, {1, 2, 3}}};
    for (const auto& grant : grants)
        for (int company : grant.companies)
            if (company)
                run(QStringLiteral("INSERT INTO talvo__usuario_empresa (usuario, codigo_empresa) VALUES (?1, ?2)"),
                    {QLatin1String(grant.user), company});
    // Approval-authority rules are enforced in the head office only; the third
    // company has no parameter row at all.
    for (int company : {1, 2})
        run(QStringLiteral("INSERT INTO talvo_mat__parametro_materiais (codigo_empresa, ativar_alcadas_compras)"
                           " VALUES (?1, ?2)"),
            {company, approvalRulesOn(company) ? 1 : 0});
}

void DemoGenerator::insertCostObjectsAndEmployees()
{
    for (int code = 1; code <= kCostObjects; ++code)
        run(QStringLiteral("INSERT INTO talvo_ger__objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (?1, ?2, ?3)"),
            {code, QString::fromUtf8(kCostObjectNames[code - 1]), code <= 14 ? 1 : 0});
    // Home companies are dealt out in turn: with three companies, employee 4 is in company 1
    // again. Only employee 1 may change the commitment of a request.
    for (int code = 1; code <= kEmployees; ++code) {
        QVariant user;
        // The first three employees are the demo users, the same pairing as in employeeOf. Of the
        // rest, every third has no user name: 4 and 5 become FUNC04 and FUNC05, while 6 stays
        // null.
        if (code == 1) user = QLatin1String(kUserAll);
        else if (code == 2) user = QLatin1String(kUserNoUpdate);
        else if (code == 3) user = QLatin1String(kUserNoDelete);
        else if (code % 3 != 0) user = QStringLiteral("FUNC%1").arg(code, 2, 10, QLatin1Char('0'));
        // SEM_EXCLUIR has no cost object of his own.
        const QVariant costObject = ownCostObject(code);
        run(QStringLiteral("INSERT INTO talvo_rh__funcionario (codigo_funcionario, nome, username, codigo_empresa,"
                           " codigo_objeto_custo, alterar_empenho_solicit_compra) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
            {code, QString::fromUtf8(kPeople[code - 1]), user, 1 + (code - 1) % kCompanies, costObject,
             code == 1 ? 1 : 0});
    }
    // Links may repeat an employee's own cost object, as {1, 1} does; userCostObjects drops the
    // duplicate.
    for (const auto& link : kCostObjectLinks)
        run(QStringLiteral("INSERT INTO talvo_ger__objeto_custo_funcionario (codigo_funcionario, codigo_objeto_custo)"
                           " VALUES (?1, ?2)"),
            {link[0], link[1]});
}

void DemoGenerator::insertLedger()
{
    const QString commitment = QStringLiteral(
        "INSERT INTO talvo_ger__empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) VALUES (?1, ?2, ?3, ?4)");
    run(commitment, {1, QStringLiteral("ATIVO CIRCULANTE - ESTOQUES"), 1, 1});
    run(commitment, {3, QStringLiteral("DESPESAS OPERACIONAIS"), 1, 1});
    for (int i = 0; i < kStockAccounts; ++i)
        run(commitment, {kFirstStockAccount + i, QStringLiteral("ESTOQUE - %1").arg(QString::fromUtf8(kFamilyNames[i])), 1, 1});
    // The remainder by 14 keeps to names of active cost objects, so account 3115 repeats the name
    // of 3101.
    for (int i = 0; i < kExpenseAccounts; ++i)
        run(commitment, {kFirstExpense + i, QStringLiteral("DESPESA - %1").arg(QString::fromUtf8(kCostObjectNames[i % 14])), 1, 1});
    // Three commitments that should not be usable, each for a different reason: inactive, not
    // financial, and without a ledger account. No request is generated with them, as the choice
    // stops at 3120.
    run(commitment, {3121, QStringLiteral("DESPESA INATIVA"), 0, 1});
    run(commitment, {3122, QStringLiteral("EMPENHO NÃO FINANCEIRO"), 1, 0});
    run(commitment, {3123, QStringLiteral("EMPENHO SEM CONTA CONTÁBIL"), 1, 1});

    // Each head company has its tree: two synthetic roots, leaves under them. The
    // branch (company 2) posts on the head office's accounts.
    const QString account = QStringLiteral(
        "INSERT INTO talvo_fis__conta_contabil (codigo_conta_contabil, conta, descricao, codigo_empresa,"
        " codigo_conta_pai, possui_centro_custo, bloqueada) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    const QString allowed = QStringLiteral(
        "INSERT INTO talvo_fis__conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) VALUES (?1, ?2)");
    for (int company : {1, 3}) {
        // The roots go in before the leaves that name them as parent. Having children makes them
        // synthetic for the accounting check, which refuses postings on accounts 1 and 3.
        run(account, {ledgerKey(company, 1), 1, QStringLiteral("ATIVO CIRCULANTE - ESTOQUES"), company, QVariant(), 0, 0});
        run(account, {ledgerKey(company, 3), 3, QStringLiteral("DESPESAS OPERACIONAIS"), company, QVariant(), 0, 0});
        for (int conta = kFirstStockAccount; conta < kFirstStockAccount + kStockAccounts; ++conta)
            run(account, {ledgerKey(company, conta), conta, QStringLiteral("ESTOQUE %1").arg(conta), company,
                          ledgerKey(company, 1), 0, 0});
        // The extra two reach 3121 and 3122, so those special commitments do have a ledger
        // account; 3123 is the excluded end and stays without one.
        for (int conta = kFirstExpense; conta < kFirstExpense + kExpenseAccounts + 2; ++conta) {
            const bool takesCostObject = accountTakesCostObject(conta);
            run(account, {ledgerKey(company, conta), conta, QStringLiteral("DESPESA %1").arg(conta), company,
                          ledgerKey(company, 3), takesCostObject ? 1 : 0,
                          company == 3 && conta == kBlockedAccount ? 1 : 0});
        }
        // Stops at 3120, since only the ordinary expense accounts list cost objects. Most
        // iterations add nothing because accountCostObjects is empty for them.
        for (int conta = kFirstExpense; conta < kFirstExpense + kExpenseAccounts; ++conta)
            for (int costObject : accountCostObjects(conta))
                run(allowed, {ledgerKey(company, conta), costObject});
    }
}

void DemoGenerator::insertFamiliesAndGroups()
{
    for (int family = 1; family <= kFamilies; ++family) {
        run(QStringLiteral("INSERT INTO talvo_mat__familia (codigo_familia, nome) VALUES (?1, ?2)"),
            {family, QString::fromUtf8(kFamilyNames[family - 1])});
        for (int group = 1; group <= kGroupsPerFamily; ++group) {
            // Position in kGroups, which must match the formula in groupCommitment and in the
            // material names.
            const int index = (family - 1) * kGroupsPerFamily + group - 1;
            // The stock account follows the family: family 2 gets 1102. chooseRequest uses the
            // same formula for stock requests, so both must change together.
            run(QStringLiteral("INSERT INTO talvo_mat__grupo (codigo_familia, codigo_grupo, nome, ativo, conta_contabil,"
                               " codigo_empenho) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                {family, group, QString::fromUtf8(kGroups[index]), groupIsActive(family, group) ? 1 : 0,
                 kFirstStockAccount + (family - 1) % kStockAccounts, groupCommitment(family, group)});
            // Only companies with a chart of their own get a row, since ledgerKey points at no
            // existing account for company 2.
            for (int company : {1, 3})
                run(QStringLiteral("INSERT INTO talvo_mat__grupo_conta_contabil (codigo_familia, codigo_grupo,"
                                   " codigo_empresa, conta_estoque) VALUES (?1, ?2, ?3, ?4)"),
                    {family, group, company, ledgerKey(company, kFirstStockAccount + (family - 1) % kStockAccounts)});
            // A row is written even when the answer is no, with 0 as the flag. fits asks the same
            // function, so no generated request breaks these permissions.
            for (const char* user : {kUserAll, kUserNoUpdate, kUserNoDelete})
                run(QStringLiteral("INSERT INTO talvo_mat__grupo_usuario (codigo_familia, codigo_grupo, usuario,"
                                   " solicita_compra) VALUES (?1, ?2, ?3, ?4)"),
                    {family, group, QLatin1String(user),
                     userMayRequestGroup(QLatin1String(user), family, group) ? 1 : 0});
        }
    }
    // A 0 in the table means no cost object and is stored as null.
    for (const auto& row : kConfiguredAccounts)
        run(QStringLiteral("INSERT INTO talvo_mat__grupo_objeto_empenho (codigo_familia, codigo_grupo, codigo_empenho,"
                           " codigo_objeto_custo) VALUES (?1, ?2, ?3, ?4)"),
            {row[0], row[1], row[2], orNull(row[3] != 0, row[3])});
}

// Writes approval levels and value bands for each company, with rule numbers running on across
// companies. costObjectRuleKey and groupRuleKey condense the same conditions into one number, so a
// change of a level, a band or an exception here needs the same change there.
void DemoGenerator::insertApprovalRules()
{
    qint64 costRule = 1;
    qint64 groupRule = 1;
    qint64 valueRule = 1;
    const QString level = QStringLiteral("SUPERVISOR");
    for (int company = 1; company <= kCompanies; ++company) {
        run(QStringLiteral("INSERT INTO talvo_ger__alcada_wf (id_alcada_wf, codigo_empresa, descricao) VALUES (?1, ?2, ?3)"),
            {company, company, QStringLiteral("ALÇADAS DE COMPRA - EMPRESA %1").arg(company)});
        // Cost objects 13 and 14 have no rule. Levels differ between the first four
        // cost objects and the rest; every third one is by value, with two bands.
        for (int costObject = 1; costObject <= 12; ++costObject) {
            // True for cost objects 3, 6, 9 and 12.
            const int byValue = costObject % 3 == 0 ? 1 : 0;
            // Gives three patterns of levels: 1 to 4, 5 to 8, and 9 to 12, where only the last has
            // a third level.
            run(QStringLiteral("INSERT INTO talvo_ger__alcada_wf_custo (id_alcada_wf_custo, id_alcada_wf,"
                               " codigo_objeto_custo, alcada_valor, nivel_1, nivel_2, nivel_3) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                {costRule, company, costObject, byValue, level,
                 costObject <= 4 ? QStringLiteral("GERENTE") : QStringLiteral("DIRETOR"),
                 orNull(costObject > 8, QStringLiteral("PRESIDENTE"))});
            // The bands end at 1000 and 2000, or at 5000 and 10000 for cost object 6. They refer
            // to the current costRule, so that number may be raised only afterwards. valueRule is
            // shared with the group bands below and never starts again.
            if (byValue)
                for (int band : {1, 2})
                    run(QStringLiteral("INSERT INTO talvo_ger__alcada_wf_custo_valor (id_alcada_wf_custo_valor,"
                                       " id_alcada_wf_custo, alcada_valor, nivel_1, nivel_2) VALUES (?1, ?2, ?3, ?4, ?5)"),
                        {valueRule++, costRule, band * (costObject == 6 ? 5000.0 : 1000.0), level,
                         QStringLiteral("DIRETOR")});
            ++costRule;
        }
        // Groups 3 and 4 of the last family have no rule.
        for (int family = 1; family <= kFamilies; ++family)
            for (int group = 1; group <= kGroupsPerFamily; ++group) {
                if (family == kFamilies && group >= 3)
                    continue;
                // The second group of each family is by value, with a single band: 2000 for an odd
                // family, 8000 for an even one.
                const int byValue = group == 2 ? 1 : 0;
                run(QStringLiteral("INSERT INTO talvo_ger__alcada_wf_grupo (id_alcada_wf_grupo, id_alcada_wf,"
                                   " codigo_familia, codigo_grupo, alcada_valor, nivel_1, nivel_2) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                    {groupRule, company, family, group, byValue, level,
                     family <= 3 ? QStringLiteral("GERENTE") : QStringLiteral("DIRETOR")});
                if (byValue)
                    run(QStringLiteral("INSERT INTO talvo_ger__alcada_wf_grupo_valor (id_alcada_wf_grupo_valor,"
                                       " id_alcada_wf_grupo, alcada_valor, nivel_1) VALUES (?1, ?2, ?3, ?4)"),
                        {valueRule++, groupRule, family % 2 ? 2000.0 : 8000.0, level});
                ++groupRule;
            }
    }
}

void DemoGenerator::insertWarehouses()
{
    const char* const names[] = {"ALMOXARIFADO CENTRAL", "ALMOXARIFADO DE MANUTENÇÃO", "ALMOXARIFADO DE OBRAS"};
    qint64 address = 1;
    for (int warehouse = 1; warehouse <= kCompanies * kWarehousesPerCompany; ++warehouse) {
        // Position of the warehouse within its company, counted from 0. It chooses the name, the
        // street letter and, in warehouseCostObject, the cost object.
        const int kind = (warehouse - 1) % kWarehousesPerCompany;
        const QVariant costObject = warehouseCostObject(warehouse);
        run(QStringLiteral("INSERT INTO talvo_mat__almoxarifado (codigo_almoxarifado, nome, codigo_empresa,"
                           " codigo_objeto_custo) VALUES (?1, ?2, ?3, ?4)"),
            {warehouse, QStringLiteral("%1 - EMPRESA %2").arg(QString::fromUtf8(names[kind])).arg(companyOfWarehouse(warehouse)),
             companyOfWarehouse(warehouse), costObject});
        // Three shelves each, numbered without gaps, so warehouse 4 has addresses 10 to 12.
        // insertStockAndMovements computes addresses from this and does not look them up.
        for (int shelf = 1; shelf <= 3; ++shelf)
            run(QStringLiteral("INSERT INTO talvo_mat__endereco_almoxarifado (id_endereco_almoxarifado,"
                               " codigo_almoxarifado, descricao) VALUES (?1, ?2, ?3)"),
                {address++, warehouse, QStringLiteral("RUA %1 - PRATELEIRA %2").arg(QChar(u'A' + kind)).arg(shelf)});
    }
}

void DemoGenerator::insertCatalogues()
{
    for (const auto& unit : kUnits)
        run(QStringLiteral("INSERT INTO talvo_mat__unidade_medida (codigo_unidade_medida, descricao) VALUES (?1, ?2)"),
            {QLatin1String(unit[0]), QString::fromUtf8(unit[1])});
    // Missing flags are stored as null and not as 0, so the program also meets identifications
    // where nothing was decided.
    for (const auto& identification : kIdentifications)
        run(QStringLiteral("INSERT INTO talvo_mat__identificacao (codigo_identificacao, descricao, confirma, compra)"
                           " VALUES (?1, ?2, ?3, ?4)"),
            {identification.code, QString::fromUtf8(identification.name), identification.confirm,
             identification.purchase});
}

void DemoGenerator::insertMaterials()
{
    // A positive number in the options wins; otherwise the scale decides, so scale 3 gives 1500
    // materials. The LL suffix makes the product 64 bits wide.
    const qint64 count = m_options.materials > 0 ? m_options.materials : 500LL * m_options.scale;
    m_materials.reserve(size_t(count));
    for (qint64 code = 1; code <= count; ++code)
        insertMaterial(code);
    m_counts.materials = count;
}

// Draws one material, writes its rows and keeps in memory the traits that later decide which
// requests may carry it. What is stored in the struct must agree with what is written, since
// nothing is read back.
void DemoGenerator::insertMaterial(qint64 code)
{
    Material material;
    material.code = code;
    material.family = 1 + m_random.below(kFamilies);
    material.group = 1 + m_random.below(kGroupsPerFamily);
    // One roll covers three cases of direct application: below 20 it is 1, from 20 to 29 null, and
    // from 30 on 0. Null counts as no in directApplication.
    const int kind = m_random.below(100);
    material.directApplication = kind < 20;
    material.unit = QLatin1String(kUnits[m_random.below(int(std::size(kUnits)))][0]);
    material.warehouse = 1 + m_random.below(kCompanies * kWarehousesPerCompany);
    // Without a default the column is null, but the struct keeps the drawn warehouse, and stock
    // and movements still use it.
    const bool hasDefaultWarehouse = !m_random.chance(2);

    // The limits are cumulative, so the shares are 45, 40, 5, 3 and 5 in a hundred for codes 1 to
    // 5, and the last 2 have none.
    const int identificationRoll = m_random.below(100);
    material.identification = identificationRoll < 45 ? 1
        : identificationRoll < 85                     ? 2
        : identificationRoll < 90                     ? 3
        : identificationRoll < 93                     ? 4
        : identificationRoll < 98                     ? 5
                                                      : 0;
    const int typeRoll = m_random.below(100);
    const QString type = typeRoll < 80 ? QStringLiteral("M") : typeRoll < 95 ? QStringLiteral("S") : QStringLiteral("P");
    // Type "P" is the only one that is not bought, and isRequestable leaves it out.
    material.purchaseMaterial = type != QLatin1String("P");
    const QString noun = QString::fromUtf8(kNouns[(material.family - 1) * kGroupsPerFamily + material.group - 1]);
    const QString qualifier = QString::fromUtf8(kQualifiers[m_random.below(int(std::size(kQualifiers)))]);
    const QString size = QString::fromUtf8(kSizes[m_random.below(int(std::size(kSizes)))]);
    // The code at the end keeps names unique although noun, qualifier and size repeat.
    const QString name = QStringLiteral("%1 %2 %3 REF %4").arg(noun, qualifier, size).arg(code);
    const bool blocked = m_random.chance(4);
    const bool withLeadTime = m_random.chance(50);
    material.seen = !m_random.chance(5);
    const QVariant seenOn = orNull(material.seen, daysAgo(30 + m_random.below(700)));
    const double minimum = double(m_random.between(5, 20));
    const double maximum = double(m_random.between(50, 200));
    const QVariant leadTime = orNull(withLeadTime, m_random.between(3, 45));
    const QString xyz(QChar(u"XYZ"[m_random.below(3)]));
    run(QStringLiteral("INSERT INTO talvo_mat__material (codigo_material, nome, codigo_familia, codigo_grupo,"
                       " codigo_almoxarifado, codigo_identificacao, codigo_unidade_medida, aplicacao_direta, tipo_material,"
                       " situacao, data_visto, estoque_minimo, estoque_maximo, lead_time, xyz)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"),
        {code, name, material.family, material.group, orNull(hasDefaultWarehouse, material.warehouse),
         orNull(material.identification != 0, material.identification), material.unit,
         kind < 20 ? QVariant(1) : kind < 30 ? QVariant() : QVariant(0), type,
         blocked ? QStringLiteral("B") : QStringLiteral("L"), seenOn, minimum, maximum, leadTime, xyz});
    material.blocked = blocked;

    // Blocking history for a few: blocked then released, or released then blocked
    // again, so the history and SITUACAO disagree both ways. The history decides.
    if (m_random.chance(6)) {
        // Two entries with opposite outcomes, the newer one deciding. The key is the current
        // maximum plus one, so the second insert gets the higher id, which IsMaterialBloqueado
        // takes as the latest.
        const bool endsBlocked = m_random.chance(50);
        const QString sql = QStringLiteral(
            "INSERT INTO talvo_mat__historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data,"
            " tipo, motivo) VALUES ((SELECT ifnull(max(id_historico_bloqueio_material), 0) + 1"
            " FROM talvo_mat__historico_bloqueio_material), ?1, ?2, ?3, ?4)");
        run(sql, {code, daysAgo(200), endsBlocked ? QStringLiteral("L") : QStringLiteral("B"),
                  QStringLiteral("CADASTRO EM REVISÃO")});
        run(sql, {code, daysAgo(100), endsBlocked ? QStringLiteral("B") : QStringLiteral("L"),
                  endsBlocked ? QStringLiteral("FORNECEDOR DESCONTINUADO") : QStringLiteral("REVISÃO CONCLUÍDA")});
        // Replaces what SITUACAO said, so isRequestable judges the material as the program will.
        material.blocked = endsBlocked;
    }
    // Default conversion unit for nearly all; a second, non-default one for some.
    material.defaultUnit = !m_random.chance(3);
    // The default conversion is the material's own unit at factor 1. A material without it cannot
    // be requested.
    if (material.defaultUnit)
        run(QStringLiteral("INSERT INTO talvo_mat__conversao_unidade (codigo_material, unidade_medida_conversao, fator,"
                           " unidade_default) VALUES (?1, ?2, 1, 1)"),
            {code, material.unit});
    // A box holds 12 units. Materials already counted in boxes are left out, as the row would name
    // the same material and unit a second time.
    if (material.unit != QLatin1String("CX") && m_random.chance(20))
        run(QStringLiteral("INSERT INTO talvo_mat__conversao_unidade (codigo_material, unidade_medida_conversao, fator,"
                           " unidade_default) VALUES (?1, 'CX', 12, 0)"),
            {code});
    // Must run before the material is stored below: it adds the active warehouses to this local
    // object, and the list keeps a copy.
    if (!m_random.chance(4))
        insertStockAndMovements(material);
    // The current size is the index the material receives in the push that follows, so these two
    // steps cannot change places.
    if (material.purchaseMaterial && !blocked)
        m_stockMaterials.push_back(m_materials.size());
    m_materials.push_back(material);
}

void DemoGenerator::insertStockAndMovements(Material& material)
{
    const QString stock = QStringLiteral(
        "INSERT INTO talvo_mat__estoque (codigo_material, codigo_almoxarifado, id_endereco_almoxarifado, estoque_minimo,"
        " estoque_maximo, ativo) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // Picks one of the three shelves insertWarehouses gave this warehouse: for warehouse 4, 9 + 1
    // + 0 to 2, which is 10 to 12.
    const int address = (material.warehouse - 1) * 3 + 1 + m_random.below(3);
    const QVariant shelf = orNull(!m_random.chance(10), address);
    const bool withMinimum = m_random.chance(70);
    const QVariant minimum = orNull(withMinimum, double(m_random.between(5, 20)));
    const bool withMaximum = m_random.chance(70);
    const QVariant maximum = orNull(withMaximum, double(m_random.between(50, 200)));
    const bool active = m_random.chance(95);
    run(stock, {material.code, material.warehouse, shelf, minimum, maximum, active ? 1 : 0});
    // Only active records count for requests. An inactive one is written all the same, so a
    // material can have stock where no request may name it.
    if (active)
        material.activeStock.push_back(material.warehouse);
    if (m_random.chance(30)) {
        // A second warehouse of the same company.
        const int first = (companyOfWarehouse(material.warehouse) - 1) * kWarehousesPerCompany + 1;
        // The next warehouse of the company, going round at the end. With three to a company,
        // warehouse 6 has first = 4, and (6 - 4 + 1) % 3 is 0, which leads back to 4.
        const int other = first + (material.warehouse - first + 1) % kWarehousesPerCompany;
        run(stock, {material.code, other, QVariant(), QVariant(), QVariant(), 1});
        material.activeStock.push_back(other);
    }
    const QString movement = QStringLiteral(
        "INSERT INTO talvo_mat__movimento_estoque (id_movimento_estoque, codigo_material, codigo_almoxarifado, data,"
        " tipo, quantidade, valor_unitario) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // Running balance that keeps the history believable: issues are limited by it, so stock never
    // goes below zero.
    double onHand = 0;
    const int movements = m_random.between(2, 6);
    for (int i = 0; i < movements; ++i) {
        // Steps of 30 days less at most 24 keep the movements in date order: the first lies 156 to
        // 180 days back, the second 126 to 150.
        const int day = 180 - i * 30 - m_random.below(25);
        // The first movement is a receipt, and so is any made with less than 10 in stock. An issue
        // thus finds at least 10 and takes at most half, so its range of 1 to onHand / 2 is never
        // empty.
        const bool receipt = i == 0 || onHand < 10 || m_random.chance(30);
        const double quantity = receipt ? double(m_random.between(50, 300)) : double(m_random.between(1, int(onHand / 2)));
        onHand += receipt ? quantity : -quantity;
        // Drawn for issues too but stored only for receipts, so the kind of a movement does not
        // change how many draws are used.
        const QVariant price = orNull(receipt, m_random.amount(2, 900));
        run(movement, {++m_counts.movements, material.code, material.warehouse, daysAgo(std::max(day, 0), 10),
                       receipt ? QStringLiteral("E") : QStringLiteral("S"), quantity, price});
    }
}

void DemoGenerator::insertServiceOrders()
{
    const char* const services[] = {"MANUTENÇÃO PREVENTIVA DA PRENSA", "TROCA DE ROLAMENTOS DA ESTEIRA",
                                    "REFORMA DO TELHADO DO GALPÃO", "REVISÃO ELÉTRICA DO PAINEL",
                                    "PINTURA DA ÁREA ADMINISTRATIVA", "CALIBRAÇÃO DE BALANÇAS",
                                    "REPARO NA CALDEIRA", "INSTALAÇÃO DE ILUMINAÇÃO LED"};
    // Numbers run on across companies, so those of one company form a block. pickHeader computes
    // an open order from this and relies on the open ones being the first five of each block.
    qint64 sequential = 1;
    for (int company = 1; company <= kCompanies; ++company)
        for (int i = 0; i < kServiceOrdersPerCompany; ++i) {
            // Five open, two closed, one pre-closed per company.
            const bool closed = i == 5 || i == 6;
            const bool preClosed = i == 7;
            run(QStringLiteral("INSERT INTO talvo_man__ordem_servico (sequencial_ordem_servico, codigo_empresa,"
                               " data_abertura, descricao_ordem_servico, data_pre_encerramento, data_encerramento)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                {sequential++, company, daysAgo(10 + i * 15, 8), QString::fromUtf8(services[i]),
                 orNull(closed || preClosed, daysAgo(5, 17)), orNull(closed, daysAgo(3, 17))});
        }
}

// Writes an order with a single item. An open one has a third of the quantity received, rounded
// down, so 10 gives 3 and 2 gives 0; a closed one has it all.
void DemoGenerator::insertPurchaseOrder(int year, qint64 number, int company, double date, const Material& material,
                                        double quantity, bool open)
{
    run(QStringLiteral("INSERT INTO talvo_mat__ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa,"
                       " data_emissao, situacao) VALUES (?1, ?2, ?3, ?4, ?5)"),
        {year, number, company, date, open ? QStringLiteral("A") : QStringLiteral("E")});
    run(QStringLiteral("INSERT INTO talvo_mat__item_ordem_compra (ano_ordem_compra, numero_ordem_compra, sequencia,"
                       " codigo_material, quantidade, quantidade_recebida, valor_unitario) VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6)"),
        {year, number, material.code, quantity, open ? std::floor(quantity / 3) : quantity, m_random.amount(2, 900)});
}

void DemoGenerator::insertHistoricOrders()
{
    // Earlier purchases, closed, so most materials have a last purchase price.
    for (const Material& material : m_materials) {
        if (!m_random.chance(40))
            continue;
        // 200 to 349 days back, well before any request, whose dates reach back less than 120
        // days.
        const double date = daysAgo(200 + m_random.below(150), 9);
        const int year = db::fromJulian(date).date().year();
        // The number comes from the counter that purchasing processes also use, so these orders
        // and those made for requests cannot share a number.
        insertPurchaseOrder(year, m_nextProcess++, companyOfWarehouse(material.warehouse), date, material,
                            double(m_random.between(10, 200)), false);
    }
}

// ------------------------------------------------------------------ the reference data's rules

bool DemoGenerator::groupIsActive(int family, int group)
{
    // Inactive groups still receive materials, but isRequestable keeps those out of the requests.
    return !(group == 4 && (family == 2 || family == 5));
}

// A fifth of the groups has no commitment of its own.
QVariant DemoGenerator::groupCommitment(int family, int group)
{
    // With four groups to a family, group 2 of family 1 has index 1 and commitment 3102, while
    // group 1 of family 2 has index 4 and none. Index 20 starts again at 3101.
    const int index = (family - 1) * kGroupsPerFamily + group - 1;
    return orNull(index % 5 != 4, kFirstExpense + index % kExpenseAccounts);
}

// Everyone may request every group, except SEM_ALTERAR the last family and
// SEM_EXCLUIR the first group.
bool DemoGenerator::userMayRequestGroup(const QString& user, int family, int group)
{
    if (user == QLatin1String(kUserNoUpdate))
        return family != kFamilies;
    if (user == QLatin1String(kUserNoDelete))
        return !(family == 1 && group == 1);
    return true;
}

// SEM_ALTERAR does not see company 3.
bool DemoGenerator::userSeesCompany(const QString& user, int company)
{
    // Must agree with the grants written in insertCompanies.
    return !(user == QLatin1String(kUserNoUpdate) && company == 3);
}

// The active cost objects of the user's employee: his own and those linked to him.
std::vector<int> DemoGenerator::userCostObjects(const QString& user)
{
    // The first user's own cost object is 1 and his links add 2, 3, 4 and 9. The third has none of
    // his own and gets 6 and 7, as 15 is inactive. An unknown user is employee 0 and gets an empty
    // list.
    const int employee = employeeOf(user);
    std::vector<int> result;
    const QVariant own = ownCostObject(employee);
    if (employee && !own.isNull())
        result.push_back(own.toInt());
    for (const auto& link : kCostObjectLinks)
        if (link[0] == employee && costObjectActive(link[1])
            && std::find(result.begin(), result.end(), link[1]) == result.end())
            result.push_back(link[1]);
    return result;
}

// Two cost objects with the same key have the same approval levels and value
// bands (insertApprovalRules); -1: no rule.
int DemoGenerator::costObjectRuleKey(int costObject)
{
    // The bounds follow insertApprovalRules, which writes rules for cost objects 1 to 12. A null
    // cost object arrives as 0 and has no rule either.
    if (costObject < 1 || costObject > 12)
        return -1;
    // Cost objects 9 and 12 both give 100 + 20 + 1 = 121 and may share a lot. Cost object 6 gives
    // 112, because its bands differ from those of the others by value.
    const int levels = costObject <= 4 ? 0 : costObject <= 8 ? 1 : 2;
    const int byValue = costObject % 3 != 0 ? 0 : costObject == 6 ? 2 : 1;
    return 100 + levels * 10 + byValue;
}

// The same for families and groups: the last family's groups 3 and 4 have none.
int DemoGenerator::groupRuleKey(int family, int group)
{
    if (family == kFamilies && group >= 3)
        return -1;
    // Group 2 of family 2 gives 200 + 0 + 2 = 202, and group 2 of family 5 gives 211. The base of
    // 200 keeps group keys apart from cost object keys.
    const int levels = family <= 3 ? 0 : 1;
    const int byValue = group != 2 ? 0 : family % 2 ? 1 : 2;
    return 200 + levels * 10 + byValue;
}

// ------------------------------------------------------------------ choosing what a request carries

// A material any request may carry: not blocked, bought, released and with a
// default unit, in an active group; the warehouses are those of its active stock
// records (the request form looks the material up there when requests are
// settled per warehouse).
bool DemoGenerator::isRequestable(const Material& material) const
{
    // A material without identification gives a null pointer and is refused. Of the five
    // identifications, 1, 2 and 5 pass.
    const Identification* identification = identificationOf(material.identification);
    return !material.blocked && material.purchaseMaterial && material.seen && material.defaultUnit
        && groupIsActive(material.family, material.group) && identification && identification->purchase.toInt() == 1;
}

// Sorts the requestable materials by warehouse once, so each request searches a short list. Slot 0
// stays empty because warehouses count from 1, and a material stocked in two warehouses is listed
// in both. Needs the finished m_materials, as the lists hold indexes into it.
void DemoGenerator::indexRequestableMaterials()
{
    m_requestableIn.assign(size_t(kCompanies * kWarehousesPerCompany + 1), {});
    for (size_t index = 0; index < m_materials.size(); ++index)
        if (isRequestable(m_materials[index]))
            for (int warehouse : m_materials[index].activeStock)
                m_requestableIn[size_t(warehouse)].push_back(index);
}

// A material's identification decides its approval (the line rules): confirmation
// 0 approves at once, 1 waits for an approver, any other value leaves it empty.
bool DemoGenerator::suitsApproval(Situation situation, int identification)
{
    // A missing identification or a null confirmation becomes -1 and falls to the last case, where
    // only Incomplete fits.
    const Identification* entry = identificationOf(identification);
    const int confirmation = entry && !entry->confirm.isNull() ? entry->confirm.toInt() : -1;
    if (confirmation == 0)
        return situation != Awaiting && situation != NotApproved && situation != Incomplete;
    if (confirmation == 1)
        return situation != Incomplete;
    return situation == Incomplete;
}

// The situation a request of that material can be in, nearest the one wanted.
DemoGenerator::Situation DemoGenerator::situationFor(Situation wanted, int identification)
{
    if (suitsApproval(wanted, identification))
        return wanted;
    // Approved is tried first, so a wanted Awaiting turns into Approved for confirmation 0, and so
    // does a wanted Incomplete for confirmation 1. Other confirmations end at Incomplete. One of
    // the three always fits, so the last return is not reached.
    for (Situation other : {Approved, Awaiting, Incomplete})
        if (suitsApproval(other, identification))
            return other;
    return wanted;
}

// The works warehouse has no cost object of its own.
QVariant DemoGenerator::warehouseCostObject(int warehouse)
{
    // The first warehouse of a company has cost object 9, the second 2 and the third none.
    const int kind = (warehouse - 1) % kWarehousesPerCompany;
    return orNull(kind != 2, kind == 0 ? 9 : 2);
}

// The accounts and cost objects a direct-application request of this material
// may carry under the unified chart: the group's configured accounts (or, for a
// group without any, every expense account); an account that takes a cost object
// with one the account lists (or, listing none, one of the user's), each active
// and the user's; an account that takes none without one. Where approval rules are
// on, only cost objects with a rule, the lot's when it has one.
std::vector<DemoGenerator::Classification> DemoGenerator::directClassifications(const Material& material,
                                                                                 const RequestHeader& header,
                                                                                 const LotRule& lotRule) const
{
    std::vector<int> accounts;
    // Accounts are collected first and paired with cost objects afterwards. Group 1 of family 1
    // has 3101 of its own, and the configured rows add 3102 but not 3101 again.
    const QVariant own = groupCommitment(material.family, material.group);
    if (!own.isNull())
        accounts.push_back(own.toInt());
    for (const auto& row : kConfiguredAccounts)
        if (row[0] == material.family && row[1] == material.group
            && std::find(accounts.begin(), accounts.end(), row[2]) == accounts.end())
            accounts.push_back(row[2]);
    // Reached only by a group with neither its own nor a configured account, such as group 2 of
    // family 3.
    if (accounts.empty())
        for (int conta = kFirstExpense; conta < kFirstExpense + kExpenseAccounts; ++conta)
            accounts.push_back(conta);
    const std::vector<int> usersObjects = userCostObjects(header.user);
    std::vector<Classification> result;
    for (int account : accounts) {
        if (!accountTakesCostObject(account)) {
            // Where approval rules are on, a request without a cost object would have no rule to
            // go by, so such accounts are offered only where the rules are off.
            if (!approvalRulesOn(header.company))
                result.push_back({account, QVariant()});
            continue;
        }
        const std::vector<int> listed = accountCostObjects(account);
        // Account 3105 lists only cost object 5, so the second user can use it and the first, who
        // is not linked to 5, cannot.
        for (int costObject : listed.empty() ? usersObjects : listed) {
            const bool usersOwn = std::find(usersObjects.begin(), usersObjects.end(), costObject) != usersObjects.end();
            if (!usersOwn || !costObjectActive(costObject))
                continue;
            const int key = costObjectRuleKey(costObject);
            // A lot's key stays negative until its first line sets it, so up to then any cost
            // object that has a rule passes.
            if (approvalRulesOn(header.company) && (key < 0 || (lotRule.key >= 0 && key != lotRule.key)))
                continue;
            result.push_back({account, costObject});
        }
    }
    return result;
}

int DemoGenerator::approvalRuleKey(const Material& material, const RequestHeader& header, const QVariant& costObject) const
{
    // With the rules off the answer is -1, so the lot's key is never set there and its lines may
    // differ freely.
    if (!approvalRulesOn(header.company))
        return -1;
    // Stock requests, type 1, are approved by family and group, direct ones by cost object.
    return header.type == 1 ? groupRuleKey(material.family, material.group)
                            : costObjectRuleKey(costObject.isNull() ? 0 : costObject.toInt());
}

bool DemoGenerator::fits(const Material& material, const RequestHeader& header, Situation situation,
                         bool matchSituation, const LotRule& lotRule) const
{
    // The tests common to both types come first. A direct-application material cannot go on a
    // stock request, but a stocked one can go on a direct request.
    if (!userMayRequestGroup(header.user, material.family, material.group))
        return false;
    if (header.type == 1 && material.directApplication)
        return false;
    if (matchSituation && !suitsApproval(situation, material.identification))
        return false;
    // For direct requests the approval rule is already part of the classification search, so a
    // non-empty result settles it.
    if (header.type == 2)
        return !directClassifications(material, header, lotRule).empty();
    if (!approvalRulesOn(header.company))
        return true;
    const int key = groupRuleKey(material.family, material.group);
    return key >= 0 && (lotRule.key < 0 || key == lotRule.key);
}

// A material stocked in the request's warehouse that fits; one whose approval
// suits the situation is preferred, otherwise the situation follows the material.
// A stock request carries what its line rules would give it: the group's stock
// account and the warehouse's cost object.
bool DemoGenerator::chooseRequest(const RequestHeader& header, Situation situation, LotRule& lotRule,
                                  RequestChoice& choice)
{
    // Fills choice only when it returns true. indexRequestableMaterials must have run, or at()
    // throws for lack of a slot.
    const std::vector<size_t>& candidates = m_requestableIn.at(size_t(header.warehouse));
    if (candidates.empty())
        return false;
    // The walk starts at a random place and goes round, so each candidate is tested once at most
    // in a pass and early materials are not favoured. With 5 candidates and a start of 3 the order
    // is 3, 4, 0, 1, 2.
    const size_t start = size_t(m_random.below(int(candidates.size())));
    const Material* found = nullptr;
    // The first pass insists on a material that suits the situation; the second drops that demand
    // and leaves it to situationFor to adapt the situation.
    for (bool matchSituation : {true, false}) {
        for (size_t i = 0; i < candidates.size() && !found; ++i) {
            const Material& material = m_materials[candidates[(start + i) % candidates.size()]];
            if (fits(material, header, situation, matchSituation, lotRule))
                found = &material;
        }
        if (found)
            break;
    }
    if (!found)
        return false;
    // Points into m_materials, which no longer grows once requests are being made; adding a
    // material then could leave the pointer dangling.
    choice.material = found;
    choice.situation = situationFor(situation, found->identification);
    if (header.type == 2) {
        // fits has already found at least one option under the same arguments, so the list is not
        // empty and the draw has a valid range.
        const std::vector<Classification> options = directClassifications(*found, header, lotRule);
        const Classification& classification = options[size_t(m_random.below(int(options.size())))];
        choice.commitment = classification.commitment;
        choice.costObject = classification.costObject;
    } else {
        choice.commitment = kFirstStockAccount + (found->family - 1) % kStockAccounts;
        choice.costObject = warehouseCostObject(header.warehouse);
    }
    // The first line that gets a rule fixes it for the lot, and later lines must have the same
    // key.
    if (lotRule.key < 0)
        lotRule.key = approvalRuleKey(*found, header, choice.costObject);
    return true;
}

DemoGenerator::Situation DemoGenerator::pickSituation()
{
    // The limits are cumulative, so of a hundred rolls 25 are Awaiting, 20 Approved, 8
    // NotApproved, 12 InPurchasing, 15 Purchased, 8 Incomplete and 12 WrittenOff.
    const int roll = m_random.below(100);
    if (roll < 25) return Awaiting;
    if (roll < 45) return Approved;
    if (roll < 53) return NotApproved;
    if (roll < 65) return InPurchasing;
    if (roll < 80) return Purchased;
    if (roll < 88) return Incomplete;
    return WrittenOff;
}

// Draws everything the lines of a lot have in common. The origin is left for the caller to set.
DemoGenerator::RequestHeader DemoGenerator::pickHeader(int daysBack)
{
    const int companyRoll = m_random.below(100);
    RequestHeader header;
    header.company = companyRoll < 60 ? 1 : companyRoll < 85 ? 2 : 3;
    header.date = daysAgo(daysBack);
    header.type = m_random.chance(80) ? 1 : 2;
    // Warehouses are numbered company by company: with three each, company 2 has 4 to 6.
    header.warehouse = (header.company - 1) * kWarehousesPerCompany + 1 + m_random.below(kWarehousesPerCompany);
    header.employee = 1 + m_random.below(kEmployees);
    // A service order (an open one) goes with direct application only: the request
    // form takes it off a stock request.
    const bool withServiceOrder = m_random.chance(30);
    // The first five orders of a company's block are the open ones. The number is drawn even when
    // it is not used.
    const int serviceOrder = (header.company - 1) * kServiceOrdersPerCompany + 1 + m_random.below(5);
    header.serviceOrder = orNull(withServiceOrder && header.type == 2, serviceOrder);
    header.priority = m_random.chance(15) ? 1 : 0;
    header.internalUse = orNull(m_random.chance(20), QStringLiteral("ENTREGAR NO SETOR DE MANUTENÇÃO"));
    // The user with all rights is listed twice and so gets half of the requests.
    const char* const users[] = {kUserAll, kUserAll, kUserNoUpdate, kUserNoDelete};
    header.user = QLatin1String(users[m_random.below(4)]);
    // A user must not have requests in a company hidden from him, so the user with all rights
    // takes his place.
    if (!userSeesCompany(header.user, header.company))
        header.user = QLatin1String(kUserAll);
    return header;
}

void DemoGenerator::insertLotsAndRequests()
{
    m_targetRequests = 1000LL * m_options.scale;
    indexRequestableMaterials();
    qint64 lotId = 1;
    // m_nextRequest is the next free number, so the loop ends once the target has been reached.
    // Lots that end up without lines do not move it. Should no material fit anywhere, it is the
    // exception from insertSingleRequest that ends the loop.
    while (m_nextRequest <= m_targetRequests) {
        if (m_random.chance(25)) {
            insertSingleRequest();
            continue;
        }
        // A few lots have no line at all (they list as "Incompletas").
        const int lines = m_random.chance(5) ? 0 : m_random.between(1, 6);
        insertLot(lotId++, lines);
    }
    m_counts.requests = m_nextRequest - 1;
}

void DemoGenerator::insertLot(qint64 lotId, int lines)
{
    RequestHeader header = pickHeader(m_random.below(120));
    header.origin = QStringLiteral("L");
    // Closed lots: both closing columns; one in a few closed by another program
    // with the date only.
    const bool closed = lines > 0 && m_random.chance(30);
    const bool closedByDateOnly = closed && m_random.chance(5);
    // Dates are day numbers, so 0.4 sets the creation 9 hours and 36 minutes after the request
    // date. A lot closed by date only has a null closing user.
    run(QStringLiteral("INSERT INTO talvo_mat__solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao,"
                       " descricao, data_criacao, usuario_criacao, origem, tipo, codigo_almoxarifado, codigo_funcionario,"
                       " sequencial_ordem_servico, prioridade, uso_interno, data_fechamento, usuario_fechamento)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'L', ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"),
        {lotId, header.company, header.date,
         QStringLiteral("REPOSIÇÃO %1, LOTE %2").arg(QString::fromUtf8(kCostObjectNames[m_random.below(14)])).arg(lotId),
         header.date + 0.4, header.user, header.type, header.warehouse, header.employee, header.serviceOrder,
         header.priority, header.internalUse, orNull(closed, header.date + 1.6),
         orNull(closed && !closedByDateOnly, header.user)});
    m_counts.lots = lotId;
    const Situation lotSituation = pickSituation();
    // Shared by all lines of this lot: chooseRequest sets it on the first line and checks the
    // others against it.
    LotRule lotRule;
    // The target also stops a lot halfway, so the number of requests is not exceeded. Most lines
    // share the lot's situation, and the rest draw their own to give mixed lots.
    for (int line = 0; line < lines && m_nextRequest <= m_targetRequests; ++line)
        insertRequest(lotId, header, m_random.chance(70) ? lotSituation : pickSituation(), lotRule);
}

// A lot of company 1 whose lines all await approval, each in the default
// warehouse of its material (one of the company's), so the closing report prints
// the lines that have an active stock record there.
void DemoGenerator::insertExtraLot(int lines)
{
    // Direct-application materials are left out because every line is a stock request. With
    // nothing suitable the lot is not made, and no number is used.
    std::vector<size_t> ofCompany;
    for (size_t index : m_stockMaterials)
        if (companyOfWarehouse(m_materials[index].warehouse) == 1 && !m_materials[index].directApplication)
            ofCompany.push_back(index);
    if (ofCompany.empty())
        return;
    const qint64 lotId = ++m_counts.lots;
    // Only the date and the employee of the drawn header survive; the fields set below are fixed
    // so that all extra lots look alike.
    RequestHeader header = pickHeader(1);
    header.company = 1;
    header.type = 1;
    header.warehouse = 1;
    header.serviceOrder = QVariant();
    header.origin = QStringLiteral("L");
    header.user = QLatin1String(kUserAll);
    run(QStringLiteral("INSERT INTO talvo_mat__solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao,"
                       " descricao, data_criacao, usuario_criacao, origem, tipo, codigo_almoxarifado, codigo_funcionario,"
                       " prioridade) VALUES (?1, 1, ?2, ?3, ?4, ?5, 'L', 1, 1, ?6, 0)"),
        {lotId, header.date, QStringLiteral("REPOSIÇÃO ANUAL, %1 ITENS").arg(lines), header.date + 0.4, header.user,
         header.employee});
    const double quantity = 10;
    for (int line = 0; line < lines; ++line) {
        const Material& material = m_materials[ofCompany[size_t(line) % ofCompany.size()]];
        const qint64 number = m_nextRequest++;
        // These lines do not pass through chooseRequest, and they come on top of the target.
        // Parameter 2 fills both the request number and its key, and parameter 6 both the quantity
        // and the part still open.
        run(QStringLiteral("INSERT INTO talvo_mat__solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                           " id_solicitacao_compra, id_solicitacao_lote, codigo_empresa, data, tipo, origem, forma,"
                           " codigo_material, quantidade, codigo_unidade_medida, codigo_almoxarifado, codigo_funcionario,"
                           " prioridade, aprovado, codigo_usuario, quantidade_sem_baixar, quantidade_baixada)"
                           " VALUES (?1, ?2, ?2, ?3, 1, ?4, 1, 'L', 1, ?5, ?6, ?7, ?8, ?9, 0, 'P', ?10, ?6, 0)"),
            {db::fromJulian(header.date).date().year(), number, lotId, header.date, material.code, quantity,
             material.unit, material.warehouse, header.employee, header.user});
    }
    m_counts.requests = m_nextRequest - 1;
}

// A header whose warehouse holds nothing the request may carry is tried again.
void DemoGenerator::insertSingleRequest()
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        RequestHeader header = pickHeader(m_random.below(120));
        header.origin = m_random.chance(80) ? QStringLiteral("P") : QStringLiteral("C");
        // A single request has no lot to agree with, so each attempt starts with an unset rule.
        LotRule none;
        if (insertRequest(QVariant(), header, pickSituation(), none))
            return;
    }
    throw db::DbError(QStringLiteral("O banco de demonstração não tem material que uma solicitação possa levar."),
                      db::ErrorCategory::Other);
}

// False when no material fits the header: a lot then has one line less.
bool DemoGenerator::insertRequest(const QVariant& lotId, const RequestHeader& header, Situation wanted, LotRule& lotRule)
{
    RequestChoice choice;
    // The choice comes before a number is taken, so a failed attempt leaves no gap in the request
    // numbers.
    if (!chooseRequest(header, wanted, lotRule, choice))
        return false;
    const Material& material = *choice.material;
    const Situation situation = choice.situation;
    const qint64 number = m_nextRequest++;
    const int year = db::fromJulian(header.date).date().year();
    const double quantity = double(m_random.between(1, 50));
    // Means decided rather than granted: a refused request also gets a date and an authoriser.
    const bool approved = situation != Awaiting && situation != Incomplete;
    // "P" waits, null has no decision at all, "N" is refused, and the remaining situations count
    // as approved with "S".
    const QVariant approval = situation == Awaiting ? QVariant(QStringLiteral("P"))
        : situation == Incomplete                   ? QVariant()
        : situation == NotApproved                  ? QVariant(QStringLiteral("N"))
                                                    : QVariant(QStringLiteral("S"));
    // Only these two situations use up a process number; a purchase order takes the same year and
    // number as its process, which links the two.
    const bool hasProcess = situation == InPurchasing || situation == Purchased;
    const qint64 process = hasProcess ? m_nextProcess++ : 0;
    const double approvalDate = header.date + 0.5 + m_random.below(3);
    if (situation == Purchased)
        insertPurchaseOrder(year, process, header.company, std::min(approvalDate + 2, daysAgo(0, 8)), material,
                            quantity, m_random.chance(60));
    // Held back to this morning, so a recent request is not written off in the future.
    const double writeOff = std::min(header.date + 2 + m_random.below(20), daysAgo(0, 7));
    // Parameters are numbered because some fill two columns: 2 is the request number and its key,
    // and 21 both cost object columns. A new column needs its number and its value at the same
    // position.
    run(QStringLiteral(
            "INSERT INTO talvo_mat__solicitacao_compra (ano_solicitacao, numero_solicitacao, id_solicitacao_compra,"
            " id_solicitacao_lote, codigo_empresa, data, tipo, origem, forma, codigo_material, quantidade,"
            " codigo_unidade_medida, marca, observacao, uso_interno, previsao_entrega, codigo_almoxarifado,"
            " codigo_funcionario, sequencial_ordem_servico, prioridade, codigo_empenho, codigo_objeto_custo_orcamento,"
            " codigo_objeto_custo, aprovado, data_aprovacao, autorizante, ano_processo, numero_processo, codigo_usuario,"
            " id_item_compra, data_baixa, quantidade_sem_baixar, quantidade_baixada)"
            " VALUES (?1, ?2, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21,"
            " ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?10, ?30)"),
        {year, number, lotId, header.company, header.date, header.type, header.origin,
         orNull(header.origin != QLatin1String("C"), 1), material.code, quantity, material.unit,
         orNull(m_random.chance(15), QStringLiteral("MARCA %1").arg(QChar(u'A' + m_random.below(6)))),
         orNull(m_random.chance(25), QStringLiteral("URGENTE, CONFORME ORÇAMENTO ANEXO")), header.internalUse,
         header.date + 5 + m_random.below(30), header.warehouse, header.employee, header.serviceOrder, header.priority,
         choice.commitment, choice.costObject, approval,
         orNull(approved, approvalDate), orNull(approved, QLatin1String(kUserAll)), orNull(hasProcess, year),
         orNull(hasProcess, process), header.user, orNull(situation == Purchased, m_nextOrderItem++),
         orNull(situation == WrittenOff, writeOff), situation == WrittenOff ? quantity : 0.0});
    // The counter serves as the key and as the total, so it is raised before the insert.
    if (m_random.chance(2)) {
        ++m_counts.attachments;
        run(QStringLiteral("INSERT INTO talvo_mat__solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
                           " ano_solicitacao, numero_solicitacao, nome_arquivo, observacao, anexo, enviar_fornecedor,"
                           " usuario, data) VALUES (?1, ?2, ?3, 'orcamento.txt', 'ORÇAMENTO DO FORNECEDOR', ?4, 1, ?5, ?6)"),
            {m_counts.attachments, year, number,
             QByteArray("Orcamento de referencia da solicitacao ") + QByteArray::number(number), header.user,
             header.date});
    }
    return true;
}

} // namespace suite
