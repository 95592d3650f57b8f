/*
 * Reads the PostgreSQL scripts from the program's resources, and their order from load-order.txt,
 * itself read as a script.
 */
#include "suite/PostgresScripts.h"

#include "db/DbError.h"

#include <QFile>

namespace suite {

// Trimming comes first, so an indented '#' line is still a comment and a Windows line end leaves
// no stray character in the file name.
QStringList PostgresScripts::parseLoadOrder(const QString& text)
{
    QStringList files;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            files << name;
    }
    return files;
}

QString PostgresScripts::script(const QString& fileName)
{
    QFile file(QStringLiteral(":/suite/sql/postgresql/%1").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Script do banco da suíte não encontrado: %1").arg(fileName),
                          db::ErrorCategory::NotFound);
    return QString::fromUtf8(file.readAll());
}

QStringList PostgresScripts::loadOrder()
{
    return parseLoadOrder(script(QStringLiteral("load-order.txt")));
}

} // namespace suite
