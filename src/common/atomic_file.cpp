/*
 * Writes files through a temporary file beside the destination that is renamed over it, or
 * rewrites the file in place when no temporary file may be made or given the owner's rights. A
 * path-named file opens its folder in open(); startTemporary picks the temporary or in-place
 * route; writeData writes or buffers; finish syncs and closes the temporary file; replace renames
 * it, or rewrites the original through replaceInPlace. Every failing step goes through fail, which
 * records the errno and message and discards the temporary file, and failed() then refuses the
 * later steps. FolderHandle and FileReading share the descriptor closing and the error texts.
 */
#include "common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int closeDescriptor(int fd)
{
    // A close interrupted by a signal has still released the descriptor on Linux.
    const int result = ::close(fd);
    // EINTR counts as a successful close.
    return result == 0 || errno == EINTR ? 0 : -1;
}

// Writes every byte, going on after interruptions and writes the disk takes only in part;
// 0 or the errno of the write that failed.
int writeAll(int fd, const char* data, qint64 size, off_t* offset)
{
    while (size > 0) {
        const ssize_t done = offset ? ::pwrite(fd, data, static_cast<size_t>(size), *offset)
                                    : ::write(fd, data, static_cast<size_t>(size));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return errno;
        if (done == 0)
            return ENOSPC;
        data += done;
        size -= done;
        if (offset)
            *offset += done;
    }
    return 0;
}

} // namespace

AtomicFile::AtomicFile(const QString& path, Access access)
    : m_shownPath(QDir::toNativeSeparators(path)), m_access(access), m_byPath(true)
{
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo info(path);
    m_path = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    // Only the last component of the path; its folder is opened by open().
    m_name = QFile::encodeName(QFileInfo(m_path).fileName());
}

// The folder descriptor is not owned, and m_byPath stays false, so this file never falls back to
// writing in place or to changing owner.
AtomicFile::AtomicFile(int folderFd, const QString& name, const QString& shownPath)
    : m_shownPath(shownPath), m_name(QFile::encodeName(name)), m_folderFd(folderFd)
{
}

AtomicFile::~AtomicFile()
{
    // After a successful replace the temporary name is cleared and no descriptor is held, so
    // nothing is removed.
    discard();
    if (m_ownsFolder && m_folderFd >= 0)
        closeDescriptor(m_folderFd);
}

QString AtomicFile::causeOf(int errorNumber)
{
    QString cause;
    switch (errorNumber) {
    case ENOSPC:
        cause = QString::fromUtf8("disco cheio");
        break;
    case EDQUOT:
        cause = QString::fromUtf8("cota de disco esgotada");
        break;
    case EFBIG:
        cause = QString::fromUtf8("arquivo maior que o permitido");
        break;
    case EACCES:
    case EPERM:
        cause = QString::fromUtf8("permissão negada");
        break;
    case EROFS:
        cause = QString::fromUtf8("disco somente para leitura");
        break;
    case EIO:
        cause = QString::fromUtf8("erro de gravação no disco");
        break;
    case ELOOP:
        cause = QString::fromUtf8("o destino é um link simbólico");
        break;
    case ENOENT:
        cause = QString::fromUtf8("pasta inexistente");
        break;
    case EISDIR:
        cause = QString::fromUtf8("o nome é de uma pasta");
        break;
    default:
        cause = QString::fromUtf8("erro do sistema");
        break;
    }
    return cause + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errorNumber)) +
           QLatin1Char(')');
}

QString AtomicFile::writeFailure(const QString& path, const QString& cause)
{
    return QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": %2.")
        .arg(QDir::toNativeSeparators(path), cause);
}

bool AtomicFile::save(const QString& path, const QByteArray& content, QString* error, Access access)
{
    AtomicFile file(path, access);
    // The checks short-circuit: a write returning fewer bytes than given skips commit, and the
    // destructor then removes the temporary file.
    if (file.open() && file.write(content) == content.size() && file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
}

// Always returns false, so a step can end with return fail(errno); a later failure overwrites the
// recorded one.
bool AtomicFile::fail(int errorNumber)
{
    m_errorNumber = errorNumber;
    m_error = writeFailure(m_shownPath, causeOf(errorNumber));
    setErrorString(m_error);
    discard();
    return false;
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        closeDescriptor(m_fd);
    m_fd = -1;
    // The temporary file is removed only while a folder descriptor is known; after setFolder(-1)
    // it is left.
    if (!m_temporaryName.isEmpty() && m_folderFd >= 0)
        ::unlinkat(m_folderFd, m_temporaryName.constData(), 0);
    m_temporaryName.clear();
    m_pending.clear();
}

bool AtomicFile::startTemporary()
{
    struct stat existing
    {
    };
    // AT_SYMLINK_NOFOLLOW makes a link at the destination count as no existing file.
    const bool exists =
        ::fstatat(m_folderFd, m_name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(existing.st_mode);
    // An existing file's temporary starts at 0600 until fchmod copies the real mode; a new shared
    // file gets 0666 filtered by the umask.
    const mode_t mode = exists || m_access == Access::Private ? 0600 : 0666;
    int error = EEXIST;
    // Up to 100 random hidden names, ".name.<base 36>", in the same folder; only a name already
    // taken is retried.
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const QByteArray candidate =
            '.' + m_name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        m_fd = ::openat(m_folderFd, candidate.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd >= 0)
            m_temporaryName = candidate;
        error = m_fd >= 0 ? 0 : errno;
    }
    // A folder that refuses a new file may still hold a file this user may write.
    bool inPlace = m_byPath && exists && (error == EACCES || error == EPERM);
    if (error == 0 && exists) {
        if (::fchmod(m_fd, existing.st_mode & 07777) != 0)
            error = errno;
        // A file of another user goes back to its owner, which only a privileged process can
        // do: without that right a replacement would take the file from its owner, so a file
        // this user may write is written in place, as when the folder refuses a new file.
        if (error == 0 && m_byPath &&
            (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
            ::fchown(m_fd, existing.st_uid, existing.st_gid) != 0) {
            error = errno;
            if (error == EPERM) {
                // The temporary file is removed before the destination itself is opened.
                discard();
                inPlace = true;
            }
        }
    }
    if (inPlace) {
        m_inPlace = true;
        // Opened without O_TRUNC, so the old content stays until replaceInPlace.
        m_fd = ::openat(m_folderFd, m_name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        error = m_fd >= 0 ? 0 : errno;
    }
    return error == 0 || fail(error);
}

bool AtomicFile::open(OpenMode mode)
{
    // A device already open, committed or failed cannot be opened again, and reading is refused.
    if (isOpen() || m_done || failed() || (mode & ReadOnly))
        return false;
    if (m_byPath) {
        m_folderFd = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_folderFd < 0)
            return fail(errno);
        m_ownsFolder = true;
    }
    if (!startTemporary())
        return false;
    // Unbuffered, so each write reaches writeData and its failure is seen at once.
    return QIODevice::open(WriteOnly | Unbuffered);
}

void AtomicFile::close()
{
    if (!m_done)
        discard();
    QIODevice::close();
}

qint64 AtomicFile::readData(char*, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char* data, qint64 size)
{
    if (failed() || m_fd < 0)
        return -1;
    if (m_inPlace) {
        // In place, nothing touches the file before replace; the bytes wait in m_pending.
        m_pending.append(data, size);
    } else if (const int error = writeAll(m_fd, data, size, nullptr)) {
        fail(error);
        return -1;
    }
    m_written += size;
    return size;
}

bool AtomicFile::finish()
{
    if (failed() || (m_fd < 0 && !m_inPlace))
        return false;
    // In place, the descriptor stays open for replaceInPlace.
    if (m_inPlace)
        return true;
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    // Cleared before the close so discard cannot close it twice; the temporary name is kept for
    // replace.
    m_fd = -1;
    if (closeDescriptor(fd) != 0)
        return fail(errno);
    return true;
}

bool AtomicFile::replaceInPlace()
{
    struct stat info
    {
    };
    int error = ::fstat(m_fd, &info) == 0 ? 0 : errno;
    // Reserve the room first: a disk without it fails here, before a byte changes.
    if (error == 0 && m_pending.size() > info.st_size)
        error = ::posix_fallocate(m_fd, 0, m_pending.size());
    off_t offset = 0;
    if (error == 0)
        error = writeAll(m_fd, m_pending.constData(), m_pending.size(), &offset);
    // Cuts off the old tail when the new content is shorter.
    if (error == 0 && ::ftruncate(m_fd, m_pending.size()) != 0)
        error = errno;
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno;
    const int fd = m_fd;
    m_fd = -1;
    // A close failure is reported only when no earlier step failed.
    if (closeDescriptor(fd) != 0 && error == 0)
        error = errno;
    return error == 0 || fail(error);
}

bool AtomicFile::replace()
{
    if (failed() || m_done)
        return false;
    if (m_inPlace) {
        if (!replaceInPlace())
            return false;
    } else {
        // replace needs finish first: the temporary file must exist and be closed.
        if (m_temporaryName.isEmpty() || m_fd >= 0)
            return false;
        if (::renameat(m_folderFd, m_temporaryName.constData(), m_folderFd, m_name.constData()) !=
            0)
            return fail(errno);
        m_temporaryName.clear();
        // The rename is made durable by syncing the folder; a file system that refuses leaves
        // the file replaced all the same.
        ::fsync(m_folderFd);
    }
    // m_done keeps close and the destructor from discarding and blocks a second replace.
    m_done = true;
    m_pending.clear();
    QIODevice::close();
    return true;
}

bool AtomicFile::commit()
{
    return finish() && replace();
}

FolderHandle::FolderHandle(const QString& path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        m_errorNumber = errno;
}

FolderHandle::FolderHandle(const FolderHandle& parent, const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    // An existing entry is accepted here; if it is a file, openat then fails.
    if (::mkdirat(parent.fd(), encoded.constData(), 0755) != 0 && errno != EEXIST) {
        m_errorNumber = errno;
        return;
    }
    m_fd =
        ::openat(parent.fd(), encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd >= 0)
        return;
    m_errorNumber = errno;
    // A link to a file gives ENOTDIR: it is refused as a link all the same.
    struct stat status;
    // The entry is examined without following it, to tell a link from other failures.
    if (::fstatat(parent.fd(), encoded.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode))
        m_errorNumber = ELOOP;
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        closeDescriptor(m_fd);
}

namespace FileReading {

bool read(const QString& path, QByteArray* content, QString* cause)
{
    content->clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *cause = AtomicFile::causeOf(errno);
        return false;
    }
    char buffer[16384];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        // Zero bytes read is the end of the file.
        if (got <= 0)
            break;
        content->append(buffer, got);
    }
    closeDescriptor(fd);
    if (error != 0) {
        // Bytes read before an error are dropped, so a failed read leaves content empty.
        content->clear();
        *cause = AtomicFile::causeOf(error);
        return false;
    }
    return true;
}

QString failure(const QString& path, const QString& cause)
{
    return QStringLiteral("Não foi possível ler %1: %2.")
        .arg(QDir::toNativeSeparators(path), cause);
}

} // namespace FileReading
