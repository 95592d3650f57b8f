#pragma once

#include "suite/DemoRandom.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {
class SqliteConnection;
}

namespace suite {

class RawQuery;

// The demo data set of the suite database: companies with a head office and a
// branch, warehouses, employees linked to database users, families and groups,
// materials of every kind with stock records and movements, ledger accounts,
// commitments, cost objects, approval-authority rules, service orders, purchase
// orders and lots and requests in every situation. Deterministic for a seed; dates
// are placed relative to options.today. Scale 1 gives about a thousand requests and
// five hundred materials; scale 100 a hundred thousand and fifty thousand.
class DemoGenerator {
public:
    // The demo's database users: every right; no change right; no delete right.
    static constexpr const char* kUserAll = "TALVO";
    static constexpr const char* kUserNoUpdate = "SEM_ALTERAR";
    static constexpr const char* kUserNoDelete = "SEM_EXCLUIR";
    static constexpr const char* kRole = "TALVO_USER";
    // Environment variable from which talvo-sql and the host take the role password
    // when they create a demo database; without it the role has no password.
    static constexpr const char* kRolePasswordVariable = "TALVO_ROLE_PASSWORD";

    struct Options {
        int scale = 1;
        quint64 seed = 20240917;
        QDate today = QDate::currentDate();
        QString rolePassword;
        bool withData = true;   // false: schema, users, rights and settings only
        // Size of the material catalogue (with its stock records, blocking history and
        // units in the usual proportions); 0 gives 500 per unit of scale.
        qint64 materials = 0;
        // Extra lots of company 1 made after the others, one per entry with that
        // many lines awaiting approval (the lot detail's benchmark: 2,000 and 20).
        std::vector<int> extraLots;
    };

    struct Counts {
        qint64 materials = 0;
        qint64 lots = 0;
        qint64 requests = 0;
        qint64 attachments = 0;
        qint64 movements = 0;
    };

    explicit DemoGenerator(const Options& options);
    ~DemoGenerator();

    // Creates the database file; refuses a file that already exists and is not empty.
    Counts createFile(const QString& path);
    // Creates the suite in the (empty) database of the connection.
    Counts populate(db::SqliteConnection& connection);

private:
    struct Material {
        qint64 code;
        int family;
        int group;
        bool directApplication;
        QString unit;
        int warehouse;
        int identification = 0;      // 0: none
        bool blocked = false;        // as the request form sees it: history first, else SITUACAO
        bool seen = false;           // DATA_VISTO filled
        bool defaultUnit = false;    // a default conversion unit
        bool purchaseMaterial = false;  // TIPO_MATERIAL 'M' or 'S'
        std::vector<int> activeStock;   // warehouses with an active stock record
    };

    void insertSettingsAndUsers();
    void insertCompanies();
    void insertCostObjectsAndEmployees();
    void insertLedger();
    void insertFamiliesAndGroups();
    void insertApprovalRules();
    void insertWarehouses();
    void insertCatalogues();
    void insertMaterials();
    void insertMaterial(qint64 code);
    void insertStockAndMovements(Material& material);
    void insertServiceOrders();
    void insertHistoricOrders();
    void insertLotsAndRequests();
    struct RequestHeader {
        int company;
        double date;
        int type;
        int warehouse;
        int employee;
        QVariant serviceOrder;
        int priority;
        QVariant internalUse;
        QString origin;
        QString user;
    };
    enum Situation { Awaiting, Approved, NotApproved, InPurchasing, Purchased, Incomplete, WrittenOff };

    // What a request stores besides its header, chosen so that the request form
    // shows it without a word and the line rules would save it as it is.
    struct RequestChoice {
        const Material* material = nullptr;
        QVariant commitment;
        QVariant costObject;
        Situation situation = Awaiting;
    };
    // The approval-authority rule every line of a lot shares where the rules are
    // on (a lot's first line sets it); -1 while the lot has none.
    struct LotRule {
        int key = -1;
    };

    void insertLot(qint64 lotId, int lines);
    void insertExtraLot(int lines);
    void insertSingleRequest();
    bool insertRequest(const QVariant& lotId, const RequestHeader& header, Situation situation, LotRule& lotRule);
    Situation pickSituation();
    RequestHeader pickHeader(int daysBack);
    void insertPurchaseOrder(int year, qint64 number, int company, double date, const Material& material,
                             double quantity, bool open);

    void indexRequestableMaterials();
    bool isRequestable(const Material& material) const;
    bool chooseRequest(const RequestHeader& header, Situation situation, LotRule& lotRule, RequestChoice& choice);
    bool fits(const Material& material, const RequestHeader& header, Situation situation, bool matchSituation,
              const LotRule& lotRule) const;
    struct Classification {
        int commitment;
        QVariant costObject;
    };
    std::vector<Classification> directClassifications(const Material& material, const RequestHeader& header,
                                                      const LotRule& lotRule) const;
    int approvalRuleKey(const Material& material, const RequestHeader& header, const QVariant& costObject) const;

    // The reference data's own rules, as the inserts above write them.
    static bool groupIsActive(int family, int group);
    static QVariant groupCommitment(int family, int group);
    static bool userMayRequestGroup(const QString& user, int family, int group);
    static bool userSeesCompany(const QString& user, int company);
    static std::vector<int> userCostObjects(const QString& user);
    static bool approvalRulesOn(int company) { return company == 1; }
    static int costObjectRuleKey(int costObject);
    static int groupRuleKey(int family, int group);
    static QVariant warehouseCostObject(int warehouse);
    static bool suitsApproval(Situation situation, int identification);
    static Situation situationFor(Situation wanted, int identification);

    void run(const QString& sql, std::initializer_list<QVariant> values);
    double julian(const QDate& date, int hour = 0) const;
    double daysAgo(int days, int hour = 0) const;
    int companyOfWarehouse(int warehouse) const { return (warehouse - 1) / kWarehousesPerCompany + 1; }

    static constexpr int kCompanies = 3;
    static constexpr int kWarehousesPerCompany = 3;
    static constexpr int kFamilies = 6;
    static constexpr int kGroupsPerFamily = 4;
    static constexpr int kCostObjects = 16;
    static constexpr int kEmployees = 30;
    static constexpr int kServiceOrdersPerCompany = 8;

    Options m_options;
    DemoRandom m_random;
    sqlite3* m_handle = nullptr;
    QHash<QString, std::shared_ptr<RawQuery>> m_statements;
    std::vector<Material> m_materials;
    // Not blocked by SITUACAO and not patrimony: the benchmark's extra lots.
    std::vector<size_t> m_stockMaterials;
    // Per warehouse code: the materials any request may carry there (see isRequestable).
    std::vector<std::vector<size_t>> m_requestableIn;
    Counts m_counts;
    qint64 m_nextProcess = 1;
    qint64 m_nextOrderItem = 1;
    qint64 m_nextRequest = 1;
    qint64 m_targetRequests = 0;
};

} // namespace suite
