/*
 * Plays the host's part for the module tests: it writes hand-over rows, loads the module,
 * synchronises it with the host's connection handle, and later releases and unloads it. The
 * queries reach the connection by its name, HOST, which the constructor opens first.
 * m_libExitCalled remembers whether the current load was released, so that exit() and the
 * destructor do not release it twice.
 */
#include "ModuleHarness.h"

#include "db/Query.h"

ModuleHarness::ModuleHarness()
    : m_host(m_suite.open(QStringLiteral("TALVO"), QStringLiteral("HOST"))), m_loader(QStringLiteral(TALVO_MODULE_PATH))
{
}

ModuleHarness::~ModuleHarness()
{
    if (m_loader.isLoaded())
        exit();
}

void ModuleHarness::writeHandOver(const QStringList& lines)
{
    db::Query insert(QStringLiteral("HOST"));
    insert.sql().setText(QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values (:n, :v, :o)"));
    int order = 0;
    for (const QString& line : lines) {
        // "LANGUAGE=2" as first line gives the name "*BDE*LANGUAGE", the value "2" and the order
        // 1. Everything after the first equals sign belongs to the value.
        insert.paramByName(QStringLiteral("n")).setAsString(QStringLiteral("*BDE*") + line.section(QLatin1Char('='), 0, 0));
        insert.paramByName(QStringLiteral("v")).setAsString(line.section(QLatin1Char('='), 1));
        insert.paramByName(QStringLiteral("o")).setAsFloat(++order);
        insert.execSql();
    }
}

int ModuleHarness::handOverRows()
{
    db::Query count(QStringLiteral("HOST"));
    count.sql().setText(QStringLiteral("select count(*) N from talvo.talvo_session where name like '*BDE*%'"));
    count.declareField(QStringLiteral("N"), db::FieldType::Integer);
    count.open();
    return int(count.field(0).asInteger());
}

void ModuleHarness::load()
{
    m_libExitCalled = false;  // each load is released again
    m_loader.load();
}

void ModuleHarness::dbSync()
{
    m_loader.dbSync(nullptr, m_host->handle(), nullptr);
}

void ModuleHarness::libExit()
{
    m_libExitCalled = true;
    m_loader.libExit();
}

void ModuleHarness::unload()
{
    m_loader.unload();
}

void ModuleHarness::exit()
{
    if (!m_libExitCalled)
        libExit();
    unload();
}
