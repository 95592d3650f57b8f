// A workstation that dies while saving (power cut, killed process) must leave a
// database that opens, passes SQLite's integrity check and holds every lot whole
// with its requests or not at all: the save is one transaction and SQLite's
// journal rolls an interrupted one back on the next open.
#include "support/SuiteFixture.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <random>

namespace {

constexpr int kRounds = 200;
const QString kWriter = QStringLiteral(TALVO_CRASH_WRITER_PATH);

// Starts the writer and waits until it is connected and saving.
bool startWriter(QProcess& writer, const QString& path)
{
    writer.start(kWriter, {path});
    if (!writer.waitForStarted(10000))
        return false;
    while (!writer.canReadLine())
        if (!writer.waitForReadyRead(10000))
            return false;
    return writer.readLine().trimmed() == "ready";
}

struct LotCheck {
    QString integrity;
    qlonglong brokenLots = 0;
    qlonglong savedLots = 0;
};

LotCheck examine(SuiteFixture& suite)
{
    LotCheck check;
    check.integrity = suite.nativeValue(QStringLiteral("PRAGMA integrity_check")).toString();
    check.brokenLots = suite.nativeValue(QStringLiteral(
        "SELECT COUNT(*) FROM talvo_mat__solicitacao_lote l WHERE l.descricao LIKE 'crash %' AND "
        "(SELECT COUNT(*) FROM talvo_mat__solicitacao_compra c WHERE c.id_solicitacao_lote = l.id_solicitacao_lote) <> 5"))
                           .toLongLong();
    check.savedLots = suite.nativeValue(QStringLiteral(
        "SELECT COUNT(*) FROM talvo_mat__solicitacao_lote WHERE descricao LIKE 'crash %'")).toLongLong();
    return check;
}

} // namespace

TEST(CrashSafety, ASaveKilledAtRandomMomentsLeavesEachLotWholeOrAbsent)
{
    SuiteFixture suite;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> pause(0, 40);
    for (int round = 0; round < kRounds; ++round) {
        QProcess writer;
        ASSERT_TRUE(startWriter(writer, suite.path())) << "round " << round << ": "
                                                       << writer.readAllStandardError().toStdString();
        QThread::msleep(pause(random));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));
        const LotCheck check = examine(suite);
        ASSERT_EQ(check.integrity, QStringLiteral("ok")) << "round " << round;
        ASSERT_EQ(check.brokenLots, 0) << "round " << round << ": a lot was left with part of its requests";
    }
    const qlonglong savedByKilledWriters = examine(suite).savedLots;
    EXPECT_GT(savedByKilledWriters, 0) << "the writers were killed before saving anything: the test proves nothing";
    std::printf("%d writers killed while saving; %lld lots saved whole before the kills, none left half-written\n",
                kRounds, savedByKilledWriters);

    QProcess next;
    next.start(kWriter, {suite.path(), QStringLiteral("--once")});
    ASSERT_TRUE(next.waitForFinished(30000));
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    EXPECT_EQ(examine(suite).savedLots, savedByKilledWriters + 1) << "the next start saves again";
}
