/*
 * Turns a stored attachment into a file that another program can open. write() asks pathFor() for
 * the target, which makes the process folder on first use, adds the subfolder of that id and
 * appends the name cleaned by fileNamePart(). All of them share g_folder, so the paths handed out
 * are good only until removeAll() drops it. Failures to create or write are thrown as
 * db::Exception.
 */
#include "purchasing/attachments/AttachmentViewFolder.h"

#include "db/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

// Most file systems hold names of at most 255 bytes.
constexpr int kMaxNameBytes = 200;
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

std::unique_ptr<QTemporaryDir> g_folder;

QDir privateFolder()
{
    // Also true when an earlier attempt failed: the invalid object is replaced and creation is
    // tried again.
    if (!g_folder || !g_folder->isValid()) {
        // QTemporaryDir makes the folder with an unguessable name and owner-only rights.
        g_folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("talvo-anexos-XXXXXX")));
        if (!g_folder->isValid())
            throw db::Exception(QStringLiteral("Não foi possível criar a pasta temporária dos anexos: ")
                                + g_folder->errorString());
        QFile::setPermissions(g_folder->path(), kOwnerOnly);
    }
    return QDir(g_folder->path());
}

QString shortened(const QString& name)
{
    // Measured in UTF-8 bytes, not characters, since an accented letter takes two bytes there. A
    // name of 300 plain letters plus ".pdf" has its base cut to 196, giving 200 bytes with the
    // extension kept.
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const QString suffix = QFileInfo(name).suffix().left(16);
    QString base = name.left(name.size() - (suffix.isEmpty() ? 0 : suffix.size() + 1));
    while (!base.isEmpty() && (base + QLatin1Char('.') + suffix).toUtf8().size() > kMaxNameBytes)
        base.chop(1);
    return suffix.isEmpty() ? base : base + QLatin1Char('.') + suffix;
}

} // namespace

QString AttachmentViewFolder::fileNamePart(const QString& storedName)
{
    // Without a separator both searches give -1, so mid(0) keeps the whole name;
    // "C:\docs\nota.pdf" gives "nota.pdf".
    const qsizetype cut = std::max(storedName.lastIndexOf(QLatin1Char('/')), storedName.lastIndexOf(QLatin1Char('\\')));
    QString name = storedName.mid(cut + 1);
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    name = shortened(name.trimmed());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("anexo");
    return name;
}

QString AttachmentViewFolder::pathFor(qint64 id, const QString& storedName)
{
    QDir folder = privateFolder();
    const QString sub = QString::number(id);
    if (!folder.exists(sub) && !folder.mkdir(sub))
        throw db::Exception(QStringLiteral("Não foi possível criar a pasta ") + folder.filePath(sub));
    folder.cd(sub);
    const QString path = folder.filePath(fileNamePart(storedName));
    // The reduced name has no separator; this only guards against a mistake later.
    if (QFileInfo(path).absolutePath() != folder.absolutePath())
        throw db::Exception(QStringLiteral("Nome de arquivo inválido: ") + storedName);
    return path;
}

QString AttachmentViewFolder::write(qint64 id, const QString& storedName, const QByteArray& bytes)
{
    const QString path = pathFor(id, storedName);
    QFile file(path);
    // flush() belongs to the test because QFile buffers: a full disk may show only when the buffer
    // is written out.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw db::Exception(QStringLiteral("Não foi possível gravar o arquivo ") + path + QStringLiteral(": ")
                            + file.errorString());
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

QString AttachmentViewFolder::root()
{
    return g_folder && g_folder->isValid() ? g_folder->path() : QString();
}

void AttachmentViewFolder::removeAll()
{
    // Destroying the QTemporaryDir deletes the folder with its contents; a later pathFor() starts
    // a new one.
    g_folder.reset();
}
