#include "shell/first_start.h"

#include "data/shared_routines.h"
#include "shell/config_file.h"
#include "shell/message_service.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {
void markerFailure()
{
    MessageService::plain(QString::fromUtf8("Não foi possível abrir o regedit!"));
}
} // namespace

QString FirstStart::markerPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(MarkerFileName));
}

FirstStart::Result FirstStart::check(const QString& programFolder)
{
    QFile marker(markerPath(programFolder));
    QByteArray version;
    const bool present = marker.exists();
    if (present) {
        // The registry key is opened for reading and writing.
        if (!marker.open(QIODevice::ReadWrite)) {
            markerFailure();
            return Result::Failed;
        }
        version = marker.readAll().trimmed();
    }

    ConfigFile config(ConfigFile::pathIn(programFolder));
    if (present && version == FreshInstallation) {
        const QByteArray today = DataTexto(QDate::currentDate()).toLatin1();
        if (!marker.seek(0) || !marker.resize(0) || marker.write(today) != today.size() ||
            !marker.flush()) {
            markerFailure();
            return Result::Failed;
        }
        marker.close();
        if (!config.writeDefaults()) {
            MessageService::error(QString::fromUtf8("Não foi possível gravar %1")
                                      .arg(QDir::toNativeSeparators(config.path())));
            return Result::Failed;
        }
        return Result::FirstStart;
    }
    marker.close();
    if (!config.exists()) {
        MessageService::plain(
            QString::fromUtf8("O arquivo de configuração (ZEPHANO.CFG) não foi localizado.\rFavor, "
                              "entrar em contato com o suporte técnico."));
        return Result::Failed;
    }
    return Result::Existing;
}
