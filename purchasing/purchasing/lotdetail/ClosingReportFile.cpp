#include "purchasing/lotdetail/ClosingReportFile.h"

#include "db/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Messages name the path and the system's reason only: the screen puts them in
// a sentence of the user's language.
[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw db::Exception(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

#ifdef Q_OS_UNIX
// A folder another user made in the shared temporary folder (or a link put
// there to catch our file) is never used; ours is closed to everybody else.
void checkPrivate(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        fail(folder, systemReason(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        fail(folder, QStringLiteral("not a folder of the user's own"));
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        fail(folder, systemReason(errno));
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
        fail(folder, QStringLiteral("the folder cannot be created"));
    checkPrivate(folder);
    return folder;
}

QString ClosingReportFile::write(const QString& folder, const std::function<void(const QString& path)>& print)
{
    const QString target = QDir(folder).filePath(QString::fromLatin1(kFileName));
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral("Relatorio-XXXXXX.pdf")));
    if (!temporary.open())
        fail(target, temporary.errorString());
    const QString partial = temporary.fileName();
    temporary.close();
    // The temporary file goes in every outcome: renamed into place, or removed.
    print(partial);
    if (QFileInfo(partial).size() == 0)
        fail(target, QStringLiteral("the report printed nothing"));
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(partial.toStdWString()), std::filesystem::path(target.toStdWString()),
                            error);
    if (error)
        fail(target, QString::fromLocal8Bit(error.message().c_str()));
    temporary.setAutoRemove(false);
    return target;
}
