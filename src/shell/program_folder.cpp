/*
 * Chooses between the executable's own folder and a per-user data folder, and prepares the
 * per-user folder on first use. choose keeps the executable folder when it already holds the
 * configuration or the marker, or when it is writable and has no shared data beside it.
 * preparePerUserFolder then makes the dados folder and copies the missing shared pictures and
 * sounds. It creates the database with its frequency tables when the file is absent. Last, it
 * writes the fresh-installation marker only when the folder has neither a marker nor a
 * configuration, and FirstStart::check reads that marker later.
 */
#include "shell/program_folder.h"

#include "build_settings.h"
#include "common/atomic_file.h"
#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/schema.h"
#include "shell/first_start.h"
#include "statistics/frequency_tables.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {
const char* const SharedDataFolders[] = {"imagens", "Audios"};

bool writableFolder(const QString& folder)
{
    // Both W_OK and X_OK are tested, because creating files in a folder needs write and search
    // permission.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Copies the files of a shared data folder that the user's folder lacks; the user's own
// changes to a picture or sound stay.
bool copyMissingFiles(const QString& from, const QString& to, QString* error)
{
    QDirIterator files(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // The path relative to the shared folder is kept, so imagens/a/b.png lands at
        // imagens/a/b.png under the target.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QByteArray content;
        QString cause;
        if (!FileReading::read(source, &content, &cause)) {
            *error = FileReading::failure(source, cause);
            return false;
        }
        if (!AtomicFile::save(target, content, error))
            return false;
    }
    return true;
}
} // namespace

QString ProgramFolder::perUserFolder(const QProcessEnvironment& environment)
{
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // A relative XDG_DATA_HOME is ignored. For example, XDG_DATA_HOME=data falls back to
    // $HOME/.local/share/Apurador.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/Apurador"));
}

ProgramFolder::Choice ProgramFolder::choose(const QString& executableFolder,
                                            const QProcessEnvironment& environment,
                                            const std::function<bool(const QString&)>& writable)
{
    if (QFileInfo::exists(ConfigFile::pathIn(executableFolder)) ||
        QFileInfo::exists(FirstStart::markerPath(executableFolder)))
        return {executableFolder, false};
    // Even a user who may write the system folder (root) keeps an installed program's data
    // apart from its files.
    const bool installed = QFileInfo(sharedDataFolder(executableFolder)).isDir();
    // The writable callback, when given, replaces the access() test, so a caller can decide
    // writability itself.
    if (!installed && (writable ? writable(executableFolder) : writableFolder(executableFolder)))
        return {executableFolder, false};
    return {perUserFolder(environment), true};
}

QString ProgramFolder::sharedDataFolder(const QString& executableFolder)
{
    // An executable in /usr/lib/apurador resolves to /usr/share/apurador.
    return QDir::cleanPath(executableFolder + QStringLiteral("/../../share/apurador"));
}

bool ProgramFolder::preparePerUserFolder(
    const QString& folder, const QString& sharedData, QString* error,
    const std::function<void(const Frequencias::BuildProgress&)>& progress)
{
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("dados")))) {
        *error = QString::fromUtf8("Não foi possível criar a pasta %1.").arg(folder);
        return false;
    }
    for (const char* name : SharedDataFolders) {
        const QString from = QDir(sharedData).filePath(QString::fromLatin1(name));
        if (QFileInfo(from).isDir() &&
            !copyMissingFiles(from, QDir(folder).filePath(QString::fromLatin1(name)), error))
            return false;
    }

    const QString database = QDir(folder).filePath(QStringLiteral("dados/zephano.fdb"));
    // An existing database file is kept as it is, with no check of its tables.
    if (!QFileInfo::exists(database)) {
        prepareEmbeddedEngine(folder);
        Fb::ConnectParams params;
        params.database = database;
        params.user = QStringLiteral("SYSDBA");
        try {
            // Imports, the statistics window and the generator's options count into these rows.
            Schema::createDatabase(
                params, QString::fromUtf8(BuildSettings::DbUser),
                [&](Fb::Database& created) { Frequencias::buildMissingTables(created, progress); });
        } catch (const Fb::Error& failure) {
            *error = QString::fromUtf8("Não foi possível criar a base de dados %1:\n%2")
                         .arg(database, failure.message());
            return false;
        }
    }

    // A folder without configuration and marker starts as a fresh installation.
    const QString marker = FirstStart::markerPath(folder);
    // A folder that already has a configuration but no marker is not turned back into a first
    // start.
    if (!QFileInfo::exists(marker) && !QFileInfo::exists(ConfigFile::pathIn(folder))) {
        if (!AtomicFile::save(marker, QByteArray(FirstStart::FreshInstallation), error,
                              AtomicFile::Access::Private))
            return false;
    }
    return true;
}
