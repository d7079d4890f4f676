/*
 * Makes writes in a folder fail in one of three ways, chosen at construction: a small tmpfs
 * mounted and then filled, a lowered RLIMIT_FSIZE, or the folder's write permission removed, with
 * root switching to the user nobody. The constructor checks availability and saves what release
 * needs, namely the old limit and the ids. fill applies the condition once and release undoes it;
 * m_full makes repeated calls of either do nothing. The destructor releases and then detaches the
 * mount.
 */
#include "support/full_disk.h"

#include <QFile>

#include <algorithm>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* FillerName = "filler";
constexpr rlim_t SmallestFile = 16;
} // namespace

// m_path can read m_dir.path() here because m_dir is declared before m_path and is therefore built
// first.
FullDisk::FullDisk(Kind kind, const QString& folder, qint64 fileSystemBytes)
    : m_kind(kind), m_path(folder.isEmpty() ? m_dir.path() : folder)
{
    if (m_kind == Kind::FileSizeLimit) {
        m_available = getrlimit(RLIMIT_FSIZE, &m_limit) == 0;
        return;
    }
    if (m_kind == Kind::ReadOnlyFolder) {
        // The user that root turns into must reach the folder.
        const passwd* nobody = getpwnam("nobody");
        // Falls back to fixed ids when the system has no such user.
        m_user = nobody ? nobody->pw_uid : 65534;
        m_group = nobody ? nobody->pw_gid : 65534;
        m_available = m_dir.isValid() && chmod(QFile::encodeName(m_path).constData(), 0755) == 0;
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(fileSystemBytes) + ",mode=0755";
    m_available = m_dir.isValid() && mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                                           0, options.constData()) == 0;
}

FullDisk::~FullDisk()
{
    release();
    if (m_kind == Kind::FileSystem && m_available)
        umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

void FullDisk::fill(qint64 roomLeft)
{
    if (!m_available || m_full)
        return;
    m_full = true;
    if (m_kind == Kind::FileSizeLimit) {
        // Beyond the limit the kernel sends SIGXFSZ, whose default action ends the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_limit;
        // The limit never goes below SmallestFile, even when roomLeft is 0.
        lowered.rlim_cur = std::max<rlim_t>(SmallestFile, rlim_t(roomLeft));
        setrlimit(RLIMIT_FSIZE, &lowered);
        return;
    }
    if (m_kind == Kind::ReadOnlyFolder) {
        chmod(QFile::encodeName(m_path).constData(), 0555);
        // The group changes first, because after seteuid to nobody the process could no longer
        // change it.
        if (geteuid() == 0 && (setegid(m_group) != 0 || seteuid(m_user) != 0))
            qWarning("could not take the identity of the user nobody");
        return;
    }
    const int fd = open(QFile::encodeName(filePath(QLatin1String(FillerName))).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    // Big blocks first, then single bytes for what the last page still holds.
    for (qsizetype size : {block.size(), qsizetype(1)})
        while (write(fd, block.constData(), static_cast<size_t>(size)) == size) {
        }
    // Giving back whole pages frees them on the file system.
    const off_t filled = lseek(fd, 0, SEEK_END);
    // Cutting roomLeft bytes off the end of the filler gives that room back; with roomLeft 0 the
    // file stays full.
    if (roomLeft > 0 && ftruncate(fd, std::max<off_t>(0, filled - off_t(roomLeft))) != 0)
        qWarning("could not leave room on the small file system");
    close(fd);
}

void FullDisk::release()
{
    if (!m_full)
        return;
    m_full = false;
    if (m_kind == Kind::FileSizeLimit) {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        return;
    }
    if (m_kind == Kind::ReadOnlyFolder) {
        // The user goes back to root before the group is restored, the reverse of fill, since only
        // root can set the group back.
        if (m_user != 0 && geteuid() == m_user && (seteuid(0) != 0 || setegid(0) != 0))
            qWarning("could not take the identity of root back");
        chmod(QFile::encodeName(m_path).constData(), 0755);
        return;
    }
    // Deleting the filler frees its room on the small file system.
    QFile::remove(filePath(QLatin1String(FillerName)));
}
