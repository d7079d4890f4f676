#include "shell/first_start.h"

#include "data/shared_routines.h"
#include "shell/config_file.h"
#include "shell/message_service.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString FirstStart::markerPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(MarkerFileName));
}

bool FirstStart::run(const QString& programFolder)
{
    QFile marker(markerPath(programFolder));
    if (!marker.open(QIODevice::ReadOnly)) {
        MessageService::plain(QString::fromUtf8("Não foi possível abrir o regedit!"));
        return false;
    }
    const QByteArray version = marker.readAll().trimmed();
    marker.close();

    ConfigFile config(ConfigFile::pathIn(programFolder));
    if (version == FreshInstallation) {
        QSaveFile update(marker.fileName());
        if (!update.open(QIODevice::WriteOnly) ||
            update.write(DataTexto(QDate::currentDate()).toLatin1()) < 0 || !update.commit()) {
            MessageService::plain(QString::fromUtf8("Não foi possível abrir o regedit!"));
            return false;
        }
        if (!config.writeDefaults()) {
            MessageService::error(QString::fromUtf8("Não foi possível gravar %1")
                                      .arg(QDir::toNativeSeparators(config.path())));
            return false;
        }
        return true;
    }
    if (!config.exists()) {
        MessageService::plain(
            QString::fromUtf8("O arquivo de configuração (ZEPHANO.CFG) não foi localizado.\rFavor, "
                              "entrar em contato com o suporte técnico."));
        return false;
    }
    return true;
}
