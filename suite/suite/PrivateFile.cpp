/*
 * Leaves a file owner-only before its caller puts anything in it: a missing file is created empty
 * with those permissions, while an existing one keeps its content and only has its permissions set
 * again.
 */
#include "suite/PrivateFile.h"

#include "db/Exception.h"

#include <QFile>

namespace suite {

void PrivateFile::create(const QString& path)
{
    QFile file(path);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
        throw db::Exception(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(path, file.errorString()));
    file.close();
    if (!QFile::setPermissions(path, ownerOnly))
        throw db::Exception(QStringLiteral("Não foi possível tornar o arquivo %1 privado.").arg(path));
}

} // namespace suite
