// Adding and viewing a 50 MB attachment of a purchase request on the demo database:
// the module's way (the file read whole, one bound insert with the sequence, the
// user and the server date; the bytes read back by key and written to the private
// viewing folder) against the raw SQLite C API doing the same copy (the file into
// a buffer, bound without a copy, inserted into a plain table; the blob stepped
// out and written).
//
// Prints, from one run, the median of five times of each and of their ratio (goal:
// at most 2), and the median peak memory each step of the module's way holds above what
// the process held before it, over the file's size (goal: about 2 at most). The
// peak is the kernel's high-water mark of resident memory, reset before each step
// (/proc/self/clear_refs), so it sees every buffer the step held at any moment.
#include "purchasing/attachments/AttachmentStore.h"
#include "purchasing/attachments/AttachmentViewFolder.h"
#include "suite/DemoGenerator.h"

#include "db/Database.h"

#include "Median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kFileSize = 50LL * 1024 * 1024;
constexpr qint64 kAno = 2026;

QString g_dbPath;
QString g_filePath;
QString g_rawCopy;
qint64 g_numero = 0;

qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Runs the step and returns the memory it held at its peak above the memory
// resident before it, in bytes.
qint64 peakAbove(const std::function<void()>& step)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || clear.write("5") != 1)
        std::fprintf(stderr, "the peak could not be reset: the figures below include earlier peaks\n");
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    step();
    return (statusKb("VmHWM:") - before) * 1024;
}

double millis(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// --- the raw SQLite copy ---------------------------------------------------------------

sqlite3* g_raw = nullptr;

qint64 rawAdd(qint64 id)
{
    QFile file(g_filePath);
    file.open(QIODevice::ReadOnly);
    std::vector<char> buffer(size_t(file.size()));
    file.read(buffer.data(), qint64(buffer.size()));
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(g_raw,
                             "INSERT INTO raw_anexo (id, ano, numero, nome, anexo) VALUES (?1, ?2, ?3, 'raw.bin', ?4)",
                             -1, &stmt, nullptr),
          g_raw, "prepare insert");
    sqlite3_bind_int64(stmt, 1, id);
    sqlite3_bind_int64(stmt, 2, kAno);
    sqlite3_bind_int64(stmt, 3, g_numero);
    sqlite3_bind_blob(stmt, 4, buffer.data(), int(buffer.size()), SQLITE_STATIC);
    check(sqlite3_step(stmt), g_raw, "insert");
    sqlite3_finalize(stmt);
    return id;
}

void rawView(qint64 id)
{
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(g_raw,
                             "SELECT anexo FROM raw_anexo WHERE id = ?1",
                             -1, &stmt, nullptr),
          g_raw, "prepare select");
    sqlite3_bind_int64(stmt, 1, id);
    check(sqlite3_step(stmt), g_raw, "select");
    QFile out(g_rawCopy);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    out.close();
    sqlite3_finalize(stmt);
}

void remove(const char* table, const char* key, qint64 id)
{
    const QByteArray sql = QByteArray("DELETE FROM ") + table + " WHERE " + key + " = " + QByteArray::number(id);
    check(sqlite3_exec(g_raw, sql.constData(), nullptr, nullptr, nullptr), g_raw, "delete");
}

// --- the module's way ------------------------------------------------------------------

qint64 moduleAdd()
{
    QByteArray bytes;
    if (AttachmentStore::readFile(g_filePath, AttachmentStore::sizeLimitBytes(), bytes)
        != AttachmentStore::ReadResult::Ok) {
        std::fprintf(stderr, "the module refused the file\n");
        std::exit(1);
    }
    return AttachmentStore::insert(double(kAno), double(g_numero), QStringLiteral("anexo.bin"), bytes);
}

std::vector<double> g_readMs;
std::vector<double> g_writeMs;

void moduleView(qint64 id)
{
    QByteArray bytes;
    g_readMs.push_back(millis([&] {
        if (!AttachmentStore::content(id, bytes)) {
            std::fprintf(stderr, "attachment %lld not found\n", static_cast<long long>(id));
            std::exit(1);
        }
    }));
    g_writeMs.push_back(millis([&] { AttachmentViewFolder::write(id, QStringLiteral("anexo.bin"), bytes); }));
}

void prepare(QTemporaryDir& dir)
{
    g_dbPath = dir.filePath(QStringLiteral("suite.db"));
    g_filePath = dir.filePath(QStringLiteral("anexo.bin"));
    g_rawCopy = dir.filePath(QStringLiteral("raw_copy.bin"));
    suite::DemoGenerator(suite::DemoGenerator::Options{}).createFile(g_dbPath);
    QFile file(g_filePath);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < kFileSize; written += chunk.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        file.write(chunk);
    }
    file.close();
    check(sqlite3_open(g_dbPath.toUtf8().constData(), &g_raw), g_raw, "open");
    // The raw copy goes to a plain table of its own in the same file: the suite's
    // tables carry triggers made of the engine's functions.
    check(sqlite3_exec(g_raw, "CREATE TABLE raw_anexo (id INTEGER PRIMARY KEY, ano INTEGER, numero INTEGER, nome TEXT,"
                              " anexo BLOB)",
                       nullptr, nullptr, nullptr),
          g_raw, "create");
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(g_raw, "SELECT numero_solicitacao FROM talvo_mat__solicitacao_compra"
                                    " WHERE ano_solicitacao = ?1 ORDER BY numero_solicitacao LIMIT 1",
                             -1, &stmt, nullptr),
          g_raw, "prepare request");
    sqlite3_bind_int64(stmt, 1, kAno);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        g_numero = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    if (g_numero == 0) {
        std::fprintf(stderr, "the demo database has no request of %lld\n", static_cast<long long>(kAno));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    prepare(dir);
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("SQLITE"));
    database.params() << QStringLiteral("SERVER NAME=%1").arg(g_dbPath)
                      << QStringLiteral("USER NAME=%1").arg(QLatin1String(suite::DemoGenerator::kUserAll));
    database.open();

    struct Run {
        double rawAddMs, rawViewMs, addMs, viewMs;
        qint64 rawAddPeak, rawViewPeak, addPeak, viewPeak;
    };
    std::vector<Run> runs;
    for (int run = 0; run < bench::kRepetitions; ++run) {
        Run r{};
        const qint64 rawId = 990000000 + run;
        r.rawAddPeak = peakAbove([&] { r.rawAddMs = millis([&] { rawAdd(rawId); }); });
        r.rawViewPeak = peakAbove([&] { r.rawViewMs = millis([&] { rawView(rawId); }); });
        remove("raw_anexo", "id", rawId);
        qint64 id = 0;
        r.addPeak = peakAbove([&] { r.addMs = millis([&] { id = moduleAdd(); }); });
        r.viewPeak = peakAbove([&] { r.viewMs = millis([&] { moduleView(id); }); });
        remove("talvo_mat__solicitacao_compra_anexos", "id_solicitacao_compra_anexos", id);
        runs.push_back(r);
    }
    const double size = double(kFileSize);
    const auto median = [&](auto figure) {
        std::vector<double> figures;
        for (const Run& r : runs)
            figures.push_back(double(figure(r)));
        return bench::median(figures);
    };
    std::printf("attachment of %.0f MB, medians of %d runs\n", size / (1024 * 1024), int(runs.size()));
    std::printf("add:  module %.1f ms, raw SQLite %.1f ms, ratio %.2f (goal <= 2)\n", median([](const Run& r) { return r.addMs; }),
                median([](const Run& r) { return r.rawAddMs; }), median([](const Run& r) { return r.addMs / r.rawAddMs; }));
    std::printf("view: module %.1f ms, raw SQLite %.1f ms, ratio %.2f (goal <= 2)\n", median([](const Run& r) { return r.viewMs; }),
                median([](const Run& r) { return r.rawViewMs; }), median([](const Run& r) { return r.viewMs / r.rawViewMs; }));
    std::printf("      (module view: reading %.1f ms, writing the copy %.1f ms)\n", bench::median(g_readMs),
                bench::median(g_writeMs));
    std::printf("add + view: ratio %.2f (goal <= 2)\n",
                median([](const Run& r) { return (r.addMs + r.viewMs) / (r.rawAddMs + r.rawViewMs); }));
    std::printf("peak memory over file size: module add %.2f, module view %.2f (goal about <= 2);"
                " raw add %.2f, raw view %.2f\n",
                median([](const Run& r) { return r.addPeak; }) / size, median([](const Run& r) { return r.viewPeak; }) / size,
                median([](const Run& r) { return r.rawAddPeak; }) / size, median([](const Run& r) { return r.rawViewPeak; }) / size);
    AttachmentViewFolder::removeAll();
    sqlite3_close(g_raw);
    return 0;
}
