/*
 * Chooses the folders offered to file dialogs and reports a file once written. lastFolders holds,
 * per dialog kind, the folder last chosen, for this process only: remember fills it and lastFolder
 * reads it, falling back to the downloads and then the home folder.
 */
#include "gui/user_files.h"

#include "common/message_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>

namespace {
QHash<QString, QString>& lastFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}
} // namespace

QString UserFiles::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath also succeeds when the folder already exists.
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

QString UserFiles::lastFolder(const QString& kind)
{
    const QString last = lastFolders().value(kind);
    // A remembered folder that was removed since is passed over.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return downloads;
    return QDir::homePath();
}

void UserFiles::remember(const QString& kind, const QString& chosenFile)
{
    // An empty path leaves the remembered folder unchanged.
    if (!chosenFile.isEmpty())
        lastFolders()[kind] = QFileInfo(chosenFile).absolutePath();
}

void UserFiles::tellWritten(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const MessageService::Answer answer = MessageService::instance().show(
        QString::fromLatin1(MessageService::ApplicationTitle), MessageService::Icon::Information,
        QString::fromUtf8("Arquivo gravado em %1").arg(shown),
        {MessageService::Answer::Ok, MessageService::Answer::OpenFile,
         MessageService::Answer::OpenFolder});
    // Ok, or closing the message, opens nothing.
    if (answer == MessageService::Answer::OpenFile)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    else if (answer == MessageService::Answer::OpenFolder)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
