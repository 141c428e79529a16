#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {
// The runtime folder must be exactly as the desktop makes it: a symlink or a shared
// folder could be another user's.
bool IsRuntimeFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 07777) == S_IRWXU;
}
}  // namespace

std::optional<QString> PrivateFolder(QString* why)
{
    return PrivateFolder(QProcessEnvironment::systemEnvironment(), why);
}

std::optional<QString> PrivateFolder(const QProcessEnvironment& env, QString* why)
{
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsRuntimeFolder(runtime))
        return QDir::cleanPath(runtime);

    QString cache = env.value(QStringLiteral("XDG_CACHE_HOME"));
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) {
        // Without a home of its own the program makes nothing elsewhere (Qt would take
        // the root of the file system for it).
        const QString home = env.value(QStringLiteral("HOME"));
        if (!QDir::isAbsolutePath(home) || !QFileInfo(home).isDir()) {
            if (why)
                *why = QStringLiteral("neither XDG_RUNTIME_DIR nor HOME names a folder of this user's");
            return std::nullopt;
        }
        cache = home + QStringLiteral("/.cache");
    }
    const QString folder = QDir::cleanPath(cache) + QStringLiteral("/tarquell");
    QDir().mkpath(cache);
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        if (why)
            *why =
                QStringLiteral("%1 could not be made (%2)").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    // A folder of ours from before that others could write into is closed first.
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
        ::chmod(name.constData(), S_IRWXU);
    if (!IsRuntimeFolder(folder)) {
        if (why)
            *why = QStringLiteral("%1 is not a folder of this user's that only this user can write").arg(folder);
        return std::nullopt;
    }
    return folder;
}
