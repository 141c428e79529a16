/*
 * Mounts a sized tmpfs over a test folder, carrying the folder's files across. A test can then
 * turn it read-only, or fill it to the last byte with one filler file and remove that file again.
 */
#include "support/scratch_mount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
const char* const kFiller = "/zz-filler";

void CopyFiles(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}
}  // namespace

ScratchMount::ScratchMount(const QString& folder, qint64 sizeBytes) : folder_(folder)
{
    QDir().mkpath(folder);
    // The mount hides what the folder held, so its files are copied aside first and copied back
    // onto the new tmpfs.
    QTemporaryDir keep;
    CopyFiles(folder, keep.path());
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0700";
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    if (mounted_)
        CopyFiles(keep.path(), folder);
}

ScratchMount::~ScratchMount()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool ScratchMount::MakeReadOnly()
{
    return mounted_ &&
           ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void ScratchMount::Fill()
{
    const int fd = ::open(QFile::encodeName(folder_ + QLatin1String(kFiller)).constData(),
                          O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char block[4096] = {};
    // Writes 4096-byte blocks until one falls short, then halves the size down to 1 byte, so the
    // space a short write left is still filled.
    for (size_t size = sizeof block; size > 0; size /= 2)
        while (::write(fd, block, size) == ssize_t(size)) {
        }
    ::close(fd);
}

void ScratchMount::Free() { QFile::remove(folder_ + QLatin1String(kFiller)); }
