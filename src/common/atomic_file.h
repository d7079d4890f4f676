#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>

// Every file the program writes: PDF, RTF, HTML and text reports, pictures of charts, the
// configuration, reject files, pages taken out of a ZIP, downloads. The content goes to a
// temporary file beside the destination; every write (also one the disk takes only in part),
// the flush to disk and the close are checked, and only a complete file takes the
// destination's name, by a rename. A full disk, the file size limit or a folder that refuses
// the file leave the previous file as it was and no temporary file behind, and error() says
// "Não foi possível gravar o arquivo …" with the cause.
//
// It is an unbuffered output device, so that a PDF writer, an SVG generator or an image
// writer draws straight into it; a refused write is remembered, and commit() then fails.
//
// A file named by its path follows a link there (the file it names is replaced, the link
// stays) and keeps an existing file's permissions and owner. When the folder refuses a new
// file, or the file belongs to another user and cannot be given back to that owner, but the
// file itself may be written, it is rewritten in place: the room the new content needs is
// reserved first, so a full disk leaves the old content as it was.
//
// A file named inside an open folder (FolderHandle) is created without following links, and
// the rename replaces a link at the destination instead of writing through it: for files
// whose names come from outside (an archive, a server).
class AtomicFile : public QIODevice
{
public:
    enum class Access
    {
        // A new file gets the usual permissions (as the user's umask allows).
        Shared,
        // A new file is readable by its owner only (the configuration holds passwords).
        Private,
    };

    explicit AtomicFile(const QString& path, Access access = Access::Shared);
    // The file `name` inside the open folder `folderFd` (kept open by the caller until
    // replace()); `shownPath` names it in messages.
    AtomicFile(int folderFd, const QString& name, const QString& shownPath);
    // Removes the temporary file unless it was put in place.
    ~AtomicFile() override;

    // Creates the temporary file and opens the device for writing (always unbuffered);
    // false with error() set.
    bool open(OpenMode mode = WriteOnly) override;
    // Without commit() the file is abandoned: the destination stays as it was.
    void close() override;
    bool isSequential() const override { return true; }

    // Flushes to disk and closes; the destination is not touched yet.
    bool finish();
    // Puts the finished file in place of the destination.
    bool replace();
    // finish() and replace(): true only when every byte written reached the disk and the
    // file took its name.
    bool commit();

    // The folder the file is in, open again: a finished file waiting for replace() holds no
    // descriptor, and its folder may be closed meanwhile (-1) and given again before replace()
    // or the destruction that removes the temporary file.
    void setFolder(int folderFd) { m_folderFd = folderFd; }

    qint64 written() const { return m_written; }
    bool failed() const { return m_errorNumber != 0; }
    int errorNumber() const { return m_errorNumber; }
    // "Não foi possível gravar o arquivo "…": disco cheio (No space left on device)."
    const QString& error() const { return m_error; }

    // Writes a whole file at once; false with *error set (when given).
    static bool save(const QString& path, const QByteArray& content, QString* error = nullptr,
                     Access access = Access::Shared);

    // "disco cheio (No space left on device)": the cause of an errno value, in Portuguese
    // with the system's text after it.
    static QString causeOf(int errorNumber);
    // "Não foi possível gravar o arquivo "…": <cause>."
    static QString writeFailure(const QString& path, const QString& cause);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool fail(int errorNumber);
    void discard();
    bool startTemporary();
    bool replaceInPlace();

    QString m_path;
    QString m_shownPath;
    QByteArray m_name;
    Access m_access = Access::Shared;
    bool m_byPath = false;
    bool m_ownsFolder = false;
    int m_folderFd = -1;
    int m_fd = -1;
    QByteArray m_temporaryName;
    // In place: the content waits in memory until replace().
    bool m_inPlace = false;
    QByteArray m_pending;
    bool m_done = false;
    qint64 m_written = 0;
    int m_errorNumber = 0;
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

// The whole content of a file, read with the same causes in the message.
namespace FileReading {
// False with *cause set ("permissão negada (Permission denied)").
bool read(const QString& path, QByteArray* content, QString* cause);
// "Não foi possível ler <file>: <cause>."
QString failure(const QString& path, const QString& cause);
} // namespace FileReading
