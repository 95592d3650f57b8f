#include "purchasing/lotdetail/ClosingReportFile.h"

#include "purchasing/lotdetail/ClosingReportFailure.h"

#include "db/DbError.h"
#include "db/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Reason = ClosingReportFailure::Reason;

[[noreturn]] void fail(Reason reason, const QString& path, int systemError = 0)
{
    throw ClosingReportFailure(reason, path, systemError);
}

#ifdef Q_OS_UNIX
// A folder another user made in the shared temporary folder (or a link put
// there to catch our file) is never used; ours is closed to everybody else.
void checkPrivate(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        fail(Reason::FolderNotMade, folder, errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        fail(Reason::FolderNotOwn, folder);
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        fail(Reason::FolderNotClosed, folder, errno);
}

QString userFolderName()
{
    return QStringLiteral("talvo-%1").arg(::geteuid());
}
#else
// Elsewhere the system's temporary folder is the user's own already.
void checkPrivate(const QString&) {}

QString userFolderName()
{
    return QStringLiteral("talvo");
}
#endif

} // namespace

QString ClosingReportFile::privateFolder()
{
    const QString folder = QDir(QDir::tempPath()).filePath(userFolderName());
    if (!QFileInfo(folder).exists() && !QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && !QFileInfo(folder).isDir())
        fail(Reason::FolderNotMade, folder, errno);
    checkPrivate(folder);
    return folder;
}

QString ClosingReportFile::write(const QString& folder, const std::function<void(const QString& path)>& print)
{
    const QString target = QDir(folder).filePath(QString::fromLatin1(kFileName));
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral("Relatorio-XXXXXX.pdf")));
    errno = 0;
    if (!temporary.open())
        fail(Reason::FileNotMade, target, errno);
    const QString partial = temporary.fileName();
    temporary.close();
    // The temporary file goes in every outcome: renamed into place, or removed.
    printInto(partial, target, print);
    if (QFileInfo(partial).size() == 0)
        fail(Reason::PrintedNothing, target);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(partial.toStdWString()), std::filesystem::path(target.toStdWString()),
                            error);
    if (error)
        fail(Reason::NotReplaced, target, error.value());
    temporary.setAutoRemove(false);
    return target;
}

QByteArray ClosingReportFile::read(const QString& path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        fail(Reason::NotRead, path, errno);
    return file.readAll();
}

// The report engine's own words are in one language only: a printing that
// fails is told as this file's reason; a database error stays what it is.
void ClosingReportFile::printInto(const QString& partial, const QString& target,
                                  const std::function<void(const QString& path)>& print)
{
    try {
        print(partial);
    } catch (const db::DbError&) {
        throw;
    } catch (const ClosingReportFailure&) {
        throw;
    } catch (const db::Exception&) {
        fail(Reason::PrintFailed, target);
    }
}
