#include "common/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t NewFileMode = S_IRUSR | S_IWUSR;

SafeFile::Outcome failure(int errorNumber)
{
    return {false, SafeFile::describeError(errorNumber)};
}

// Writes every byte at the given offset, going on after interruptions and short writes.
int writeAll(int fd, const QByteArray& content)
{
    const char* data = content.constData();
    qint64 left = content.size();
    off_t offset = 0;
    while (left > 0) {
        const ssize_t written = pwrite(fd, data + offset, static_cast<size_t>(left), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        offset += written;
        left -= written;
    }
    return 0;
}

// fsync and close, both checked; the descriptor is closed in every case.
int syncAndClose(int fd)
{
    int error = fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// The rename is made durable by syncing the folder; a folder that cannot be opened or synced
// (some file systems refuse) leaves the file replaced all the same.
void syncFolder(const QByteArray& folder)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

SafeFile::Outcome writeInPlace(const QByteArray& target, const QByteArray& content)
{
    const int fd = open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    struct stat info
    {
    };
    int error = fstat(fd, &info) == 0 ? 0 : errno;
    // Reserve the room first: a disk without it fails here, before a byte changes.
    if (error == 0 && content.size() > info.st_size)
        error = posix_fallocate(fd, 0, content.size());
    if (error == 0)
        error = writeAll(fd, content);
    if (error == 0 && ftruncate(fd, content.size()) != 0)
        error = errno;
    const int closeError = syncAndClose(fd);
    if (error == 0)
        error = closeError;
    return error == 0 ? SafeFile::Outcome{} : failure(error);
}

} // namespace

SafeFile::Outcome SafeFile::replace(const QString& path, const QByteArray& content)
{
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo info(path);
    const QString targetPath = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QByteArray target = QFile::encodeName(targetPath);
    const QByteArray folder = QFile::encodeName(QFileInfo(targetPath).absolutePath());

    struct stat existing
    {
    };
    const bool exists = stat(target.constData(), &existing) == 0;

    QByteArray temporary =
        QFile::encodeName(QFileInfo(targetPath).absolutePath() + QLatin1String("/.") +
                          QFileInfo(targetPath).fileName() + QLatin1String(".XXXXXX"));
    const int fd = mkostemp(temporary.data(), O_CLOEXEC); // created with mode 0600
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return writeInPlace(target, content);
        return failure(error);
    }

    int error = 0;
    if (exists) {
        if (fchmod(fd, existing.st_mode & 07777) != 0)
            error = errno;
        // A file of another user goes back to its owner, which only a privileged process can
        // do: without that right a replacement would take the file from its owner, so a file
        // this user may write is written in place, as when the folder refuses a new file.
        if (error == 0 && (existing.st_uid != geteuid() || existing.st_gid != getegid()) &&
            fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            error = errno;
            if (error == EPERM) {
                close(fd);
                unlink(temporary.constData());
                return writeInPlace(target, content);
            }
        }
    } else if (fchmod(fd, NewFileMode) != 0) {
        error = errno;
    }
    if (error == 0)
        error = writeAll(fd, content);
    const int closeError = syncAndClose(fd);
    if (error == 0)
        error = closeError;
    if (error == 0 && rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.constData());
        return failure(error);
    }
    syncFolder(folder);
    return {};
}

SafeFile::Outcome SafeFile::read(const QString& path, QByteArray* content)
{
    content->clear();
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    char buffer[16384];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        content->append(buffer, got);
    }
    close(fd);
    if (error != 0) {
        content->clear();
        return failure(error);
    }
    return {};
}

QString SafeFile::describeError(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("disco cheio");
    case EDQUOT:
        return QStringLiteral("cota de disco esgotada");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EROFS:
        return QStringLiteral("sistema de arquivos somente para leitura");
    case EFBIG:
        return QStringLiteral("arquivo maior que o permitido");
    case EIO:
        return QStringLiteral("erro de entrada e saída no disco");
    case ENOENT:
        return QStringLiteral("pasta inexistente");
    case EISDIR:
        return QStringLiteral("o nome é de uma pasta");
    default:
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

QString SafeFile::writeFailure(const QString& path, const QString& cause)
{
    return QStringLiteral("Não foi possível gravar %1: %2.")
        .arg(QDir::toNativeSeparators(path), cause);
}

QString SafeFile::writeFailure(const QString& path)
{
    return QString::fromUtf8("Não foi possível gravar o arquivo \"%1\".").arg(path);
}

QString SafeFile::readFailure(const QString& path, const QString& cause)
{
    return QStringLiteral("Não foi possível ler %1: %2.")
        .arg(QDir::toNativeSeparators(path), cause);
}
