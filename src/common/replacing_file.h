#pragma once
#include <QString>

// A file written under a temporary name beside its destination and put in its place by a
// rename only once it is complete: every write, the flush to disk and the close are checked,
// so a full disk or a failed transfer keeps the old file whole. The temporary file is created
// without following links, and the rename replaces a link at the destination instead of
// writing through it.
class ReplacingFile
{
public:
    ReplacingFile() = default;
    // Removes the temporary file unless it was put in place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts the file `name` inside the open folder `folderFd` (kept open by the caller until
    // replace()); `shownPath` names it in messages. False with error() set.
    bool open(int folderFd, const QString& name, const QString& shownPath);
    bool write(const char* data, qint64 size);
    // Flushes to disk and closes; the destination is not touched yet.
    bool finish();
    // Puts the finished file in place of the destination.
    bool replace();
    // The folder the file is in, open again: a finished file waiting for replace() holds no
    // descriptor, and its folder may be closed meanwhile (-1) and given again before replace()
    // or the destruction that removes the temporary file.
    void setFolder(int folderFd) { m_folderFd = folderFd; }

    qint64 written() const { return m_written; }
    // Which file and why, in Portuguese, with the system's text after it.
    const QString& error() const { return m_error; }

    // "disco cheio (No space left on device)": the cause of an errno value.
    static QString causeOf(int errorNumber);

private:
    bool fail(const QString& action, int errorNumber);
    void discard();

    int m_folderFd = -1;
    int m_fd = -1;
    QByteArray m_name;
    QByteArray m_temporaryName;
    QString m_shownPath;
    qint64 m_written = 0;
    QString m_error;
};

// An open folder descriptor, closed on destruction.
class FolderHandle
{
public:
    // Opens `path`, following a link the user chose as the folder itself.
    explicit FolderHandle(const QString& path);
    // Opens the sub-folder `name` of `parent`, creating it when missing; a link there is
    // refused (the descriptor stays -1 and errorNumber() is ELOOP).
    FolderHandle(const FolderHandle& parent, const QString& name);
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    int fd() const { return m_fd; }
    int errorNumber() const { return m_errorNumber; }

private:
    int m_fd = -1;
    int m_errorNumber = 0;
};
