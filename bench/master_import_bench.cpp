// Loading a company's materials: talvo-admin's import of 600,000 materials from a
// CSV file (read twice, streamed: checked whole, then written in one transaction
// through the engine) against inserting the same rows with the raw SQLite C API in
// one transaction, into the same table on a copy of the same empty suite (its
// indexes, foreign keys and column rules all in place; the raw insert gets its
// values ready-made, without a file).
//
// Prints, from one run, the ratio of the medians of five CPU times (goal: at most
// 2), and the import's peak memory above what the process held before it over the
// raw insert's (goal: at most 1.5): both are mostly SQLite's page cache, bounded
// per connection, so an import that held its file, or anything per row, would show
// here; the import of 60,000 rows is printed beside it. The peak is the kernel's
// high-water mark of resident memory, reset before each run (/proc/self/clear_refs).
#include "masterdata/Kinds.h"
#include "masterdata/MasterImport.h"

#include "suite/EmptySuite.h"
#include "suite/EngineSql.h"
#include "suite/SuiteInstaller.h"
#include "suite/SuiteTarget.h"

#include "sheet/CsvWriter.h"

#include "db/Database.h"
#include "db/Julian.h"
#include "db/sqlite/SqliteConnection.h"

#include "RatioReporter.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

constexpr qint64 kMaterials = 600000;
constexpr qint64 kFewMaterials = 60000;
const char* const kUnits[] = {"UN", "KG", "CX", "M", "LT"};

QTemporaryDir* g_folder = nullptr;
QString g_emptySuite;

QString pathOf(const QString& name)
{
    return g_folder->filePath(name);
}

// The values of material number `code`, the same for the file and the raw insert.
QList<QVariant> materialRow(qint64 code)
{
    const QVariant none;
    return {code,
            QStringLiteral("PARAFUSO SEXTAVADO AÇO INOX M%1 X %2 REF %3").arg(code % 20 + 4).arg(code % 90 + 10).arg(code),
            code % 10 + 1,
            code / 10 % 10 + 1,
            code % 5 + 1,
            code % 3 + 1,
            QString::fromLatin1(kUnits[code % 5]),
            code % 2,
            QStringLiteral("M"),
            QStringLiteral("L"),
            code % 7 == 0 ? none : QVariant(QDate(2025, 1, 1).addDays(code % 365)),
            double(code % 50),
            double(code % 500) + 100.5,
            code % 4 == 0 ? none : QVariant(code % 30),
            QString(QChar(u"XYZ"[code % 3]))};
}

std::unique_ptr<db::Database> openAsAdministrator(const QString& file)
{
    auto database = std::make_unique<db::Database>(QStringLiteral("bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    suite::SuiteTarget target;
    target.name = file;
    target.configure(*database);
    database->open();
    auto& connection = dynamic_cast<db::SqliteConnection&>(database->native());
    suite::SuiteInstaller::registerSchemas(connection);
    suite::SuiteInstaller::registerServerSide(connection);
    return database;
}

// An empty suite with what materials name: families, groups, warehouses, units,
// identifications.
void makeEmptySuite()
{
    g_emptySuite = pathOf(QStringLiteral("empty.db"));
    suite::EmptySuite::Options options;
    options.companyCode = 1;
    options.companyName = QStringLiteral("OFICINA SÃO JOÃO LTDA");
    options.adminUser = QStringLiteral("ANA");
    suite::EmptySuite(options).createFile(g_emptySuite);
    const auto database = openAsAdministrator(g_emptySuite);
    const auto exec = [&](const char* sql, const QVariantMap& params) { suite::EngineSql::exec(*database, QLatin1String(sql), params); };
    for (int family = 1; family <= 10; ++family) {
        exec("insert into talvo_mat.familia (codigo_familia, nome) values (:f, :n)", {{"f", family}, {"n", QStringLiteral("FAMÍLIA %1").arg(family)}});
        for (int group = 1; group <= 10; ++group)
            exec("insert into talvo_mat.grupo (codigo_familia, codigo_grupo, nome) values (:f, :g, :n)",
                 {{"f", family}, {"g", group}, {"n", QStringLiteral("GRUPO %1").arg(group)}});
    }
    for (int warehouse = 1; warehouse <= 5; ++warehouse)
        exec("insert into talvo_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) values (:a, :n, 1)",
             {{"a", warehouse}, {"n", QStringLiteral("ALMOXARIFADO %1").arg(warehouse)}});
    for (const char* unit : kUnits)
        exec("insert into talvo_mat.unidade_medida (codigo_unidade_medida, descricao) values (:u, :u)", {{"u", QLatin1String(unit)}});
    for (int identification = 1; identification <= 3; ++identification)
        exec("insert into talvo_mat.identificacao (codigo_identificacao, descricao, confirma, compra) values (:i, :d, 0, 1)",
             {{"i", identification}, {"d", QStringLiteral("IDENTIFICAÇÃO %1").arg(identification)}});
}

QString materialsFile(qint64 count)
{
    const QString path = pathOf(QStringLiteral("materiais-%1.csv").arg(count));
    if (QFile::exists(path))
        return path;
    sheet::CsvWriter writer(path);
    QList<QVariant> header;
    for (const masterdata::Column& column : masterdata::Kinds::find(QStringLiteral("materials"))->columns)
        header << column.header.in(1);
    writer.writeRow(header);
    for (qint64 code = 1; code <= count; ++code)
        writer.writeRow(materialRow(code));
    if (!writer.commit())
        std::fprintf(stderr, "the materials file was not written: %s\n", qPrintable(writer.errorText(3)));
    return path;
}

QString freshCopy()
{
    const QString copy = pathOf(QStringLiteral("work.db"));
    QFile::remove(copy);
    QFile::copy(g_emptySuite, copy);
    return copy;
}

qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return -1;
}

void resetPeak()
{
    // Memory freed by the repetition before goes back to the system first: left in
    // the heap, it would be reused unseen and the peak would look smaller than it is.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || clear.write("5") != 1)
        std::fprintf(stderr, "the peak could not be reset: the memory figures include earlier peaks\n");
}

void importMaterials(benchmark::State& state, qint64 count)
{
    const QString file = materialsFile(count);
    const masterdata::Kind& kind = *masterdata::Kinds::find(QStringLiteral("materials"));
    for (auto _ : state) {
        state.PauseTiming();
        const auto database = openAsAdministrator(freshCopy());
        resetPeak();
        const qint64 before = statusKb("VmRSS:");
        state.ResumeTiming();
        const auto result = masterdata::MasterImport(*database, kind, {}).run(file, [](const masterdata::Refusal& refusal) {
            std::fprintf(stderr, "%s\n", qPrintable(refusal.text(3)));
        });
        state.PauseTiming();
        state.counters["peak_mb"] = double(statusKb("VmHWM:") - before) / 1024;
        if (!result.written || result.check.rows != count)
            state.SkipWithError("the import did not write every row");
        state.ResumeTiming();
    }
}

void BM_Import(benchmark::State& state)
{
    importMaterials(state, kMaterials);
}

void BM_ImportFew(benchmark::State& state)
{
    importMaterials(state, kFewMaterials);
}

void bindValue(sqlite3_stmt* statement, int position, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, position);
    } else if (value.typeId() == QMetaType::QDate) {
        sqlite3_bind_double(statement, position, db::toJulian(value.toDate().startOfDay()));
    } else if (value.typeId() == QMetaType::Double) {
        sqlite3_bind_double(statement, position, value.toDouble());
    } else if (value.typeId() == QMetaType::QString) {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int64(statement, position, value.toLongLong());
    }
}

void BM_RawInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto database = openAsAdministrator(freshCopy());
        sqlite3* handle = dynamic_cast<db::SqliteConnection&>(database->native()).raw();
        resetPeak();
        const qint64 before = statusKb("VmRSS:");
        state.ResumeTiming();
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle,
                           "INSERT INTO talvo_mat__material (codigo_material, nome, codigo_familia, codigo_grupo,"
                           " codigo_almoxarifado, codigo_identificacao, codigo_unidade_medida, aplicacao_direta,"
                           " tipo_material, situacao, data_visto, estoque_minimo, estoque_maximo, lead_time, xyz)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)",
                           -1, &insert, nullptr);
        for (qint64 code = 1; code <= kMaterials; ++code) {
            const QList<QVariant> row = materialRow(code);
            for (int i = 0; i < row.size(); ++i)
                bindValue(insert, i + 1, row.at(i));
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(handle));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(handle));
        state.PauseTiming();
        state.counters["peak_mb"] = double(statusKb("VmHWM:") - before) / 1024;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RawInsert)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFew)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    makeEmptySuite();
    materialsFile(kMaterials);
    materialsFile(kFewMaterials);
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("import of 600,000 materials from CSV / raw SQLite insert of the same", "BM_Import", "BM_RawInsert", 2.0);
    const double imported = reporter.counters["BM_Import"]["peak_mb"];
    const double raw = reporter.counters["BM_RawInsert"]["peak_mb"];
    std::printf("peak memory above the process's before: import %.1f MB for 600,000 rows (%.1f MB for 60,000), raw insert %.1f MB\n",
                imported, reporter.counters["BM_ImportFew"]["peak_mb"], raw);
    RatioReporter::print("peak memory of the import of 600,000 materials / of the raw insert", raw > 0 ? imported / raw : 0, 1.5);
    return 0;
}
