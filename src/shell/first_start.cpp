/*
 * Decides at each start whether the program folder is a fresh installation, an existing one, or
 * one that cannot go on, using a marker file beside the configuration. check reads the marker when
 * it is present and also requires that it opens for writing. A marker holding the
 * fresh-installation value makes it write the default configuration first and then the current
 * date into the marker, in that order. Every other case needs the configuration file to exist and
 * be readable. Each failure shows its message before returning Failed.
 */
#include "shell/first_start.h"

#include "common/atomic_file.h"
#include "common/config_file.h"
#include "common/message_service.h"
#include "data/shared_routines.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

QString FirstStart::markerPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(MarkerFileName));
}

FirstStart::Result FirstStart::check(const QString& programFolder)
{
    const QString markerFile = markerPath(programFolder);
    QByteArray version;
    const bool present = QFileInfo::exists(markerFile);
    if (present) {
        // The marker must be readable and writable, as the registry key it stands for.
        QString cause;
        const bool read = FileReading::read(markerFile, &version, &cause);
        const int writable =
            read ? open(QFile::encodeName(markerFile).constData(), O_WRONLY | O_CLOEXEC) : -1;
        if (read && writable < 0)
            cause = AtomicFile::causeOf(errno);
        if (writable >= 0)
            close(writable);
        // cause stays empty only when both the read and the write-open succeeded, so this one test
        // covers either failure.
        if (!cause.isEmpty()) {
            MessageService::plain(
                QStringLiteral("Não foi possível abrir o arquivo de primeira execução %1: %2.")
                    .arg(shown(markerFile), cause));
            return Result::Failed;
        }
        // Trimmed so that a trailing newline or blanks around 20100900 still count as a fresh
        // installation.
        version = version.trimmed();
    }

    ConfigFile config(ConfigFile::pathIn(programFolder));
    if (present && version == FreshInstallation) {
        // The configuration first: a start that cannot write it stays a first start.
        if (!config.writeDefaults()) {
            MessageService::error(config.lastError());
            return Result::Failed;
        }
        QString error;
        if (!AtomicFile::save(markerFile, DataTexto(QDate::currentDate()).toLatin1(), &error,
                              AtomicFile::Access::Private)) {
            MessageService::error(error);
            return Result::Failed;
        }
        return Result::FirstStart;
    }
    // An absent marker, or one holding any other value such as an earlier date, reaches this
    // point.
    if (!config.exists()) {
        MessageService::plain(
            QString::fromUtf8("O arquivo de configuração (ZEPHANO.CFG) não foi localizado.\rFavor, "
                              "entrar em contato com o suporte técnico."));
        return Result::Failed;
    }
    if (!config.checkReadable()) {
        MessageService::plain(QStringLiteral("O arquivo de configuração não pode ser lido.\r") +
                              config.lastError());
        return Result::Failed;
    }
    return Result::Existing;
}
