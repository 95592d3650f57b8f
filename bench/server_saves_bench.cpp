// Workstations saving at once against one PostgreSQL server: the suite and its demo
// installed into a fresh database, then one writer process saving lots of five
// requests (each lot with its lines in one transaction, as the lot screen saves
// it), then four at once, each saving the same number. Prints the lots saved per
// second by one workstation alone and by four together, and their ratio: how much
// of four workstations' work the server takes in the time of one's (medians of
// five runs of each).
//
// The server: see BenchServer.h. TALVO_SAVES_LOTS sets the lots per workstation
// (default 300).
#include "BenchServer.h"
#include "Median.h"

#include "suite/DemoGenerator.h"
#include "suite/ServerDemo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kDatabase = QStringLiteral("talvo_saves_bench");

QProcessEnvironment workstation()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALVO_DRIVER"), QStringLiteral("POSTGRESQL"));
    environment.insert(QStringLiteral("TALVO_USER_NAME"), QStringLiteral("talvo"));
    environment.insert(QStringLiteral("TALVO_SETTINGS"), QStringLiteral("/nonexistent/connection.ini"));
    return environment;
}

// Lots per second of `count` writers saving `lots` each at once.
double lotsPerSecond(int count, int lots)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < count; ++i) {
        auto& writer = writers.emplace_back(std::make_unique<QProcess>());
        writer->setProcessEnvironment(workstation());
        writer->start(QStringLiteral(TALVO_WRITER_PATH),
                      {BenchServer::instance().serverName(kDatabase), QStringLiteral("--count"), QString::number(lots)});
    }
    for (auto& writer : writers) {
        if (!writer->waitForFinished(-1) || writer->exitCode() != 0) {
            std::fprintf(stderr, "writer failed: %s\n", writer->readAllStandardError().constData());
            std::exit(1);
        }
    }
    return count * lots / (clock.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchServer& server = BenchServer::instance();
    if (!server.start()) {
        std::fprintf(stderr, "no PostgreSQL server: set TALVO_PG_SERVER or install the server (scripts/setup.sh)\n");
        return 1;
    }
    server.recreate(kDatabase);
    suite::ServerDemo(server.serverName(kDatabase), QStringLiteral("talvo"), QString()).create(suite::DemoGenerator::Options{});
    const int lots = qEnvironmentVariableIntValue("TALVO_SAVES_LOTS") > 0 ? qEnvironmentVariableIntValue("TALVO_SAVES_LOTS") : 300;
    lotsPerSecond(1, 20);  // warms the server's caches
    std::vector<double> ones, fours, ratios;
    for (int run = 0; run < bench::kRepetitions; ++run) {
        ones.push_back(lotsPerSecond(1, lots));
        fours.push_back(lotsPerSecond(4, lots));
        ratios.push_back(fours.back() / ones.back());
    }
    const double one = bench::median(ones);
    const double four = bench::median(fours);
    std::printf("medians of %d runs\n", int(ratios.size()));
    std::printf("one workstation alone: %.0f lots/s (%.0f requests/s)\n", one, one * 5);
    std::printf("four workstations at once: %.0f lots/s together (%.0f requests/s)\n", four, four * 5);
    std::printf("throughput of four / one alone: %.2f\n", bench::median(ratios));
    server.stop();
    return 0;
}
