/*
 * Writes a file through a hidden temporary beside its destination, all relative to an open folder
 * descriptor. open creates the temporary, write appends to it, finish flushes and closes it, and
 * replace renames it over the destination. Any failure composes a Portuguese message, closes the
 * descriptor and removes the temporary, as the destructor also does unless replace succeeded.
 * FolderHandle supplies the folder descriptors, creating sub-folders and refusing links.
 */
#include "common/replacing_file.h"

#include <QFile>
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
    // Any other failure is reported as -1, with errno left as close set it.
    return result == 0 || errno == EINTR ? 0 : -1;
}

} // namespace

QString ReplacingFile::causeOf(int errorNumber)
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
        cause = QString::fromUtf8("sem permissão de gravação");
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
    default:
        cause = QString::fromUtf8("erro do sistema");
        break;
    }
    // Example: ENOSPC gives "disco cheio" followed by the system's text in parentheses.
    return cause + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errorNumber)) +
           QLatin1Char(')');
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::fail(const QString& action, int errorNumber)
{
    m_error = QString::fromUtf8("Não foi possível %1 %2: %3")
                  .arg(action, m_shownPath, causeOf(errorNumber));
    // Every failure also removes the temporary, so a failed step leaves only the old destination.
    discard();
    return false;
}

void ReplacingFile::discard()
{
    if (m_fd >= 0)
        closeDescriptor(m_fd);
    m_fd = -1;
    // The name is removed relative to the folder it was created in; while that folder is given as
    // -1 the file stays.
    if (!m_temporaryName.isEmpty() && m_folderFd >= 0)
        ::unlinkat(m_folderFd, m_temporaryName.constData(), 0);
    m_temporaryName.clear();
}

bool ReplacingFile::open(int folderFd, const QString& name, const QString& shownPath)
{
    m_folderFd = folderFd;
    m_name = QFile::encodeName(name);
    m_shownPath = shownPath;
    m_written = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name is '.', the destination name, '.' and a random number in base 36. O_EXCL makes an
        // existing name fail with EEXIST, and only that error leads to another try, up to 100.
        const QByteArray candidate =
            '.' + m_name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        m_fd = ::openat(folderFd, candidate.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd >= 0) {
            m_temporaryName = candidate;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    // After 100 collisions errno is still EEXIST, so the message names that cause.
    return fail(QStringLiteral("criar"), errno);
}

bool ReplacingFile::write(const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = ::write(m_fd, data, static_cast<size_t>(size));
        if (done < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as a full disk.
        if (done <= 0)
            return fail(QStringLiteral("gravar"), done < 0 ? errno : ENOSPC);
        data += done;
        size -= done;
        m_written += done;
    }
    return true;
}

bool ReplacingFile::finish()
{
    if (::fsync(m_fd) != 0)
        return fail(QStringLiteral("gravar"), errno);
    const int fd = m_fd;
    // m_fd is cleared before the close so that discard never closes the descriptor a second time,
    // even when the close fails.
    m_fd = -1;
    if (closeDescriptor(fd) != 0)
        return fail(QStringLiteral("gravar"), errno);
    return true;
}

bool ReplacingFile::replace()
{
    if (::renameat(m_folderFd, m_temporaryName.constData(), m_folderFd, m_name.constData()) != 0)
        return fail(QStringLiteral("substituir"), errno);
    // Clearing the name keeps the destructor from removing the file now in place.
    m_temporaryName.clear();
    return true;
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
    // An existing entry is accepted here; the openat below checks that it is a folder and not a
    // link.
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
    if (::fstatat(parent.fd(), encoded.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode))
        m_errorNumber = ELOOP;
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        closeDescriptor(m_fd);
}
