#pragma once

#include "suite/SuiteTarget.h"

#include "db/Database.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// One test's administration target on the backend the run is for: a file name in a
// temporary folder (nothing made yet), or an empty database of its own on the test
// server (TALVO_TEST_BACKEND=postgresql), dropped afterwards. Nothing else of the
// machine's log-in settings reaches the programs the test runs.
class ScratchTarget {
public:
    enum class Backend { OfTheRun, File };
    explicit ScratchTarget(Backend backend = Backend::OfTheRun);
    ~ScratchTarget();
    ScratchTarget(const ScratchTarget&) = delete;
    ScratchTarget& operator=(const ScratchTarget&) = delete;

    static bool forServer();
    // Empty when the run is for the server and there is none (the test skips).
    static QString unavailable();

    const suite::SuiteTarget& target() const { return m_target; }
    QString name() const { return m_target.name; }
    bool onServer() const { return m_target.onServer; }
    QString folder() const { return m_folder.path(); }
    // talvo-admin's and talvo-host's environment for this target.
    QProcessEnvironment environment() const;

    // The version-1 database of the fixture (made before versions were recorded):
    // the file as the fixture's dump makes it; on the server the suite's scripts
    // with the fixture's rows copied in, and no version record.
    void loadVersionOneFixture();
    // The target opened as the administration opens it (owner; on a file the suite's
    // server side registered, no log-in check).
    std::unique_ptr<db::Database> open() const;
    // Runs SQL in the backend's own dialect as the owner (no value of a user in it).
    void execNative(const QString& sql) const;
    QVariant nativeValue(const QString& sql) const;
    // The first column of every row (on a file every column, joined by '|').
    QStringList nativeColumn(const QString& sql) const;
    // The schema as the backend's catalog holds it (tables, columns with their types,
    // indexes, constraints, triggers), one line each, in a fixed order.
    QStringList schemaObjects() const;
    // A table's rows ("talvo_mat.material"), each as one line, sorted.
    QStringList rows(const QString& table) const;

private:
    QTemporaryDir m_folder;
    suite::SuiteTarget m_target;
    QString m_database;  // on the server
};
