#pragma once
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

// A folder where writes fail for want of room, for the tests of what a full disk leaves behind.
// FileSystem: a small tmpfs mounted on the folder and filled up (only where this process may
// mount, i.e. as root); FileSizeLimit: the process's file-size limit lowered so that a file
// cannot grow past a few bytes (writes fail with EFBIG), available everywhere;
// ReadOnlyFolder: the folder's write permission taken away (a process running as root takes
// the identity of the user "nobody" meanwhile, as the permission does not bind root).
class FullDisk
{
public:
    enum class Kind
    {
        FileSystem,
        FileSizeLimit,
        ReadOnlyFolder,
    };

    // The size of the small file system unless told otherwise.
    static constexpr qint64 FileSystemBytes = 256 * 1024;

    // The small file system goes on `folder` (an existing empty folder) when one is given,
    // otherwise on a temporary folder of its own.
    explicit FullDisk(Kind kind, const QString& folder = QString(),
                      qint64 fileSystemBytes = FileSystemBytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // False when the kind is not available here (the test then skips).
    bool isAvailable() const { return m_available; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

    // From now on writes fail; files written before stay. `roomLeft` bytes still fit: on the
    // file system (in whole pages of 4 KB), or as the size a file may reach under the limit;
    // a write bigger than that is taken in part.
    void fill(qint64 roomLeft = 0);
    // Room again.
    void release();

private:
    Kind m_kind;
    QTemporaryDir m_dir;
    QString m_path;
    bool m_available = false;
    bool m_full = false;
    rlimit m_limit{};
    uid_t m_user = 0;
    gid_t m_group = 0;
};
