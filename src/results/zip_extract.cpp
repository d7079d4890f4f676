/*
 * Extracts a ZIP archive in two passes. First, extractAll reads every entry's header and refuses
 * unsafe names, Unix symbolic links and a declared total above the limit before anything touches
 * the disk, building a list of Entry values. Extraction then writes each file member beside its
 * destination through AtomicFile, walks folders level by level with FolderHandle, and keeps each
 * member as Pending. Only after every member is written does a second pass replace the old files
 * one by one. Any failure returns a Result whose message comes from the first step that failed,
 * and whatever is still pending is removed.
 */
#include "results/zip_extract.h"

#include "common/atomic_file.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// zip_discard closes the archive without writing anything back, which suits an archive opened
// read-only.
struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Closes a member opened by zip_fopen_index when its Member goes out of scope, on every return
// path of write.
struct MemberCloser
{
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};
using Member = std::unique_ptr<zip_file_t, MemberCloser>;

// A Portuguese sentence for libzip's error, with libzip's own text after it.
QString zipErrorText(zip_error_t* error)
{
    QString sentence;
    // Only libzip's error code chooses the sentence, and codes not listed fall to the general one;
    // libzip's own text is always appended in parentheses.
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
        sentence = QString::fromUtf8("O arquivo não é um arquivo ZIP");
        break;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
        sentence = QString::fromUtf8("O arquivo ZIP está danificado");
        break;
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        sentence = QString::fromUtf8("Não foi possível ler o arquivo ZIP");
        break;
    case ZIP_ER_COMPNOTSUPP:
        sentence = QString::fromUtf8("O arquivo ZIP usa uma compressão não suportada");
        break;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        sentence = QString::fromUtf8("O arquivo ZIP está protegido por senha");
        break;
    default:
        sentence = QString::fromUtf8("Erro ao ler o arquivo ZIP");
        break;
    }
    return sentence + QStringLiteral(" (") + QString::fromLocal8Bit(zip_error_strerror(error)) +
           QLatin1Char(')');
}

// zip_open reports failure as a bare integer code, so it is wrapped in a temporary zip_error_t to
// reuse zipErrorText and then released with zip_error_fini.
QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

ZipExtract::Result failure(const QString& message)
{
    ZipExtract::Result result;
    result.message = message;
    return result;
}

// Whole mebibytes, rounded down by integer division: the default 200 MiB limit prints as 200, and
// a limit of 1.5 MiB would print as 1.
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

QString tooLarge(qint64 limitBytes)
{
    return QString::fromUtf8("O arquivo ZIP descompactado passaria de %1 MB, o limite por "
                             "arquivo: recusado.")
        .arg(megabytes(limitBytes));
}

QString linkRefused(const QString& path)
{
    return QString::fromUtf8("O destino %1 é um link simbólico: o arquivo ZIP foi recusado.")
        .arg(QDir::toNativeSeparators(path));
}

// index is the member's position for zip_fopen_index; size is the declared uncompressed size,
// compared later with the bytes actually read.
struct Entry
{
    zip_uint64_t index = 0;
    QString name; // forward slashes
    bool folder = false;
    zip_uint64_t size = 0;
};

// One member written beside its destination, waiting to replace it. It keeps no descriptor:
// its folder is opened again, without following links, when the file is put in place or
// removed, so an archive of any number of members holds a few descriptors at a time.
struct Pending
{
    QStringList folders;
    std::unique_ptr<AtomicFile> file;
    QString name;
};

class Extraction
{
public:
    Extraction(zip_t* archive, const QString& folder, qint64 limitBytes)
        : m_archive(archive), m_folderPath(folder), m_limit(limitBytes)
    {
    }

    ZipExtract::Result run(const std::vector<Entry>& entries)
    {
        std::vector<Pending> pending;
        // After a failure the files written so far are removed, each from its folder.
        const auto fail = [this, &pending](const QString& message) {
            // Members still in the list are the ones not yet in place; only those whose folder
            // opens again get its descriptor before being destroyed.
            for (Pending& member : pending)
                if (const std::unique_ptr<FolderHandle> folder = openFolders(member.folders)) {
                    member.file->setFolder(folder->fd());
                    member.file.reset();
                }
            return failure(message);
        };
        for (const Entry& entry : entries) {
            // Empty parts are dropped, so "a//b" and a trailing slash make no empty levels. For a
            // file, the last part is its name and the rest are its folders: "x/y/z.txt" gives
            // folders x and y and the name z.txt.
            QStringList parts = entry.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            const QString fileName = entry.folder ? QString() : parts.takeLast();
            // Folder entries only need their levels opened, which the error text calls creating
            // them; file entries reach write with the handle of their own folder.
            const std::unique_ptr<FolderHandle> folder = openFolders(parts);
            if (!folder)
                return fail(m_message);
            if (entry.folder)
                continue;
            std::unique_ptr<AtomicFile> file = write(*folder, entry, fileName);
            if (!file)
                return fail(m_message);
            // The descriptor is dropped once the file is complete, so a pending member holds none
            // until the replacement pass opens its folder again.
            file->setFolder(-1);
            pending.push_back(Pending{parts, std::move(file), entry.name});
        }
        ZipExtract::Result result;
        // Second pass: each member replaces its destination in archive order, with its folder
        // opened again without following links.
        for (std::size_t i = 0; i < pending.size(); ++i) {
            Pending& member = pending[i];
            const std::unique_ptr<FolderHandle> folder = openFolders(member.folders);
            if (!folder) {
                // Members before i have already replaced their destinations, so they are dropped
                // from the list and fail touches only the ones not yet in place.
                pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(i));
                return fail(m_message);
            }
            member.file->setFolder(folder->fd());
            if (!member.file->replace()) {
                const QString message = member.file->error();
                // Here member i is dropped as well, together with the ones already in place; its
                // message is copied out before the erase destroys its AtomicFile.
                pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(i) + 1);
                return fail(message);
            }
            member.file->setFolder(-1);
            result.written << member.name;
        }
        result.ok = true;
        return result;
    }

private:
    // The folder of a member, each level opened without following links.
    std::unique_ptr<FolderHandle> openFolders(const QStringList& parts)
    {
        // Every call starts again from the target folder, so no handle is kept between members.
        auto folder = std::make_unique<FolderHandle>(m_folderPath);
        if (folder->fd() < 0) {
            m_message = QString::fromUtf8("Não foi possível abrir a pasta %1: %2")
                            .arg(m_folderPath, AtomicFile::causeOf(folder->errorNumber()));
            return nullptr;
        }
        QString path = m_folderPath;
        for (const QString& part : parts) {
            path = QDir(path).filePath(part);
            auto next = std::make_unique<FolderHandle>(*folder, part);
            if (next->fd() < 0) {
                // ELOOP, the error when a level is a symbolic link opened without following it,
                // gets the link message; any other error is reported as a folder that could not be
                // created, with the system's cause.
                m_message = next->errorNumber() == ELOOP
                                ? linkRefused(path)
                                : QString::fromUtf8("Não foi possível criar a pasta %1: %2")
                                      .arg(path, AtomicFile::causeOf(next->errorNumber()));
                return nullptr;
            }
            folder = std::move(next);
        }
        return folder;
    }

    std::unique_ptr<AtomicFile> write(const FolderHandle& folder, const Entry& entry,
                                      const QString& fileName)
    {
        const QString path = QDir(m_folderPath).filePath(entry.name);
        struct stat status;
        // The destination name itself is checked too, since a link there would be written through
        // or replaced. A failing fstatat, as for a file that does not exist yet, lets the write go
        // on.
        if (::fstatat(folder.fd(), QFile::encodeName(fileName).constData(), &status,
                      AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(status.st_mode)) {
            m_message = linkRefused(path);
            return nullptr;
        }
        // The member is opened only after the link check; Member closes it on every return below.
        Member member(zip_fopen_index(m_archive, entry.index, 0));
        if (!member) {
            m_message = zipErrorText(zip_get_error(m_archive));
            return nullptr;
        }
        auto file = std::make_unique<AtomicFile>(folder.fd(), fileName, path);
        if (!file->open()) {
            m_message = file->error();
            return nullptr;
        }
        // Read in 64 KiB pieces; zip_fread returns 0 at the end of the member and a negative count
        // on error.
        char buffer[65536];
        for (;;) {
            const zip_int64_t read = zip_fread(member.get(), buffer, sizeof buffer);
            if (read < 0) {
                m_message = zipErrorText(zip_file_get_error(member.get()));
                return nullptr;
            }
            if (read == 0)
                break;
            // The declared sizes were checked; this holds an archive that lies about them.
            m_total += read;
            if (m_total > m_limit) {
                m_message = tooLarge(m_limit);
                return nullptr;
            }
            if (file->write(buffer, read) != read) {
                m_message = file->error();
                return nullptr;
            }
        }
        // A member shorter or longer than its header says is refused even within the limit; a size
        // that was not declared counts as 0, so any content fails here.
        if (static_cast<zip_uint64_t>(file->written()) != entry.size) {
            m_message = QString::fromUtf8("O arquivo ZIP está danificado: %1 tem %2 bytes em "
                                          "vez de %3.")
                            .arg(entry.name)
                            .arg(file->written())
                            .arg(entry.size);
            return nullptr;
        }
        // Only after finish succeeds is the file returned, complete and waiting to replace its
        // destination.
        if (!file->finish()) {
            m_message = file->error();
            return nullptr;
        }
        return file;
    }

    zip_t* m_archive;
    QString m_folderPath;
    qint64 m_limit;
    // Grows over every member and is never reset, so the limit bounds the whole extraction rather
    // than each file.
    qint64 m_total = 0;
    // The reason for the last failure in openFolders or write, read by run after either returns
    // null.
    QString m_message;
};

} // namespace

bool ZipExtract::isSafeMemberName(const QString& name)
{
    QString path = name;
    // Backslashes count as separators, so Windows-style names are judged the same way as names
    // stored with slashes.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    // A drive letter ("C:") makes the name absolute on Windows.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return false;
    // Only a whole ".." part is refused: "a/../b" fails, while "a..b" and "./x" pass.
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

ZipExtract::Result ZipExtract::extractAll(const QString& archivePath, const QString& folder,
                                          qint64 limitBytes)
{
    int openError = 0;
    // openError is filled only when the archive cannot be opened.
    Archive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!archive)
        return failure(openErrorText(openError));

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<Entry> entries;
    zip_uint64_t declared = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
            return failure(zipErrorText(zip_get_error(archive.get())));
        const QString name = QString::fromUtf8(stat.name);
        if (!isSafeMemberName(name))
            return failure(QStringLiteral("O arquivo contém um membro com caminho inseguro, "
                                          "recusado: %1")
                               .arg(name));
        // A link would point anywhere: the archive is refused before anything is written.
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // In a Unix-made archive the upper 16 bits of the external attributes hold the file mode
        // that S_ISLNK tests; other systems, and attributes that cannot be read, pass this check.
        if (zip_file_get_external_attributes(archive.get(), static_cast<zip_uint64_t>(index), 0,
                                             &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16))
            return failure(QString::fromUtf8("O arquivo ZIP contém o link simbólico %1, que não "
                                             "é extraído: o arquivo foi recusado e nada foi "
                                             "gravado.")
                               .arg(name));
        Entry entry;
        entry.index = static_cast<zip_uint64_t>(index);
        // Backslashes are turned into slashes, so a trailing backslash also marks a folder entry.
        entry.name = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.folder = entry.name.endsWith(QLatin1Char('/'));
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        // Declared sizes are summed as entries are read, so an archive declaring more than the
        // limit is refused before any file is written; write counts the real bytes again.
        declared += entry.size;
        if (declared > static_cast<zip_uint64_t>(limitBytes))
            return failure(tooLarge(limitBytes));
        entries.push_back(entry);
    }
    // The archive stays open, owned by archive, until Extraction has finished with it.
    return Extraction(archive.get(), folder, limitBytes).run(entries);
}
