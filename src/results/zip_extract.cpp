#include "results/zip_extract.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace {

struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct MemberCloser
{
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};
using Member = std::unique_ptr<zip_file_t, MemberCloser>;

QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

ZipExtract::Result failure(const QString& message)
{
    ZipExtract::Result result;
    result.message = message;
    return result;
}

} // namespace

bool ZipExtract::isSafeMemberName(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    // A drive letter ("C:") makes the name absolute on Windows.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return false;
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

ZipExtract::Result ZipExtract::extractAll(const QString& archivePath, const QString& folder)
{
    int openError = 0;
    Archive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!archive)
        return failure(openErrorText(openError));

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QStringList names;
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), 0);
        if (!raw)
            return failure(QString::fromLocal8Bit(zip_strerror(archive.get())));
        const QString name = QString::fromUtf8(raw);
        if (!isSafeMemberName(name))
            return failure(QStringLiteral("O arquivo contém um membro com caminho inseguro, "
                                          "recusado: %1")
                               .arg(name));
        names << name;
    }

    Result result;
    const QDir target(folder);
    for (zip_int64_t index = 0; index < count; ++index) {
        QString name = names.at(static_cast<int>(index));
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString path = target.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return failure(QStringLiteral("Não foi possível criar a pasta %1").arg(path));
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        Member member(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
        if (!member)
            return failure(QString::fromLocal8Bit(zip_strerror(archive.get())));
        QSaveFile output(path);
        if (!output.open(QIODevice::WriteOnly))
            return failure(QStringLiteral("%1: %2").arg(path, output.errorString()));
        char buffer[65536];
        for (;;) {
            const zip_int64_t read = zip_fread(member.get(), buffer, sizeof buffer);
            if (read < 0)
                return failure(QString::fromLocal8Bit(zip_file_strerror(member.get())));
            if (read == 0)
                break;
            if (output.write(buffer, read) != read)
                return failure(QStringLiteral("%1: %2").arg(path, output.errorString()));
        }
        if (!output.commit())
            return failure(QStringLiteral("%1: %2").arg(path, output.errorString()));
        result.written << name;
    }
    result.ok = true;
    return result;
}
