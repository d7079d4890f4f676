/*
 * Downloads one remote file over FTP into a temporary file beside the local one, and puts it in
 * place only after success. download() opens the folder and the temporary file, sets the libcurl
 * options on a Handle and runs it alone in a Pool. During the run libcurl calls onDebug for
 * protocol lines and onData for file bytes. Both share one Transfer record, which download() reads
 * afterwards to pick the error text and to see whether the server had accepted the login.
 */
#include "results/ftp_client.h"

#include "common/atomic_file.h"
#include "common/secret.h"
#include "results/curl_transfer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

// State shared by the libcurl callbacks and download(). The callbacks raise its flags so that
// download() can tell a local write failure or an oversized file apart from a libcurl error.
struct Transfer
{
    const std::function<void(const QString&)>* display = nullptr;
    AtomicFile* output = nullptr;
    qint64 maxBytes = 0;
    bool writeFailed = false;
    bool tooLarge = false;
    // The server accepted the login (reply 230).
    bool loggedIn = false;
};

void showLines(const Transfer& transfer, const QString& prefix, const char* data, size_t size)
{
    // An empty display function means protocol lines are simply not shown.
    if (!*transfer.display)
        return;
    const QString text = QString::fromLatin1(data, static_cast<qsizetype>(size));
    // One callback may carry several reply lines; each is split off, stripped of its CR, masked by
    // displayLine and shown on its own.
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            (*transfer.display)(FtpClient::displayLine(prefix + line));
    }
}

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    // Only protocol lines sent and received are shown; file data and libcurl's info text are
    // ignored.
    if (type == CURLINFO_HEADER_OUT) {
        showLines(transfer, QStringLiteral("> "), data, size);
    } else if (type == CURLINFO_HEADER_IN) {
        // A received line beginning with 230 marks a successful login; this flag later chooses
        // TransferFailed over ConnectionFailed.
        if (size >= 3 && qstrncmp(data, "230", 3) == 0)
            transfer.loggedIn = true;
        showLines(transfer, QStringLiteral("< "), data, size);
    }
    // libcurl's debug callback must return 0.
    return 0;
}

size_t onData(char* data, size_t size, size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    // The limit is checked before writing, so the temporary file never grows beyond maxBytes. With
    // 16 MiB allowed and the file 100 bytes short of it, a 200-byte chunk is refused.
    if (transfer.output->written() + qint64(size * count) > transfer.maxBytes) {
        transfer.tooLarge = true;
        // Returning fewer bytes than offered makes libcurl abort the transfer; the flags tell
        // download() which cause to report.
        return 0;
    }
    const auto bytes = static_cast<qint64>(size * count);
    if (transfer.output->write(data, bytes) != bytes) {
        transfer.writeFailed = true;
        return 0;
    }
    return size * count;
}

QByteArray urlOf(const FtpClient::Request& request)
{
    QString host = request.server.trimmed();
    int port = 21;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    // Only a colon after the first character, followed by a number from 1 to 65535, is read as a
    // port. "host:2121" gives host "host" on port 2121, while "host:x" stays whole on port 21.
    if (colon > 0) {
        bool ok = false;
        const int given = host.mid(colon + 1).toInt(&ok);
        if (ok && given > 0 && given < 65536) {
            port = given;
            host.truncate(colon);
        }
    }
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + request.remoteFile);
    return url.toEncoded();
}

} // namespace

QString FtpClient::displayLine(const QString& line)
{
    // Any line containing "> PASS" is replaced whole, so no part of the password reaches the
    // display.
    if (line.contains(QStringLiteral("> PASS")))
        return QStringLiteral("> PASS ********");
    return line;
}

FtpClient::Result FtpClient::download(const Request& request,
                                      const std::function<void(const QString&)>& display,
                                      const std::function<void()>& keepAlive)
{
    Result result;
    CurlTransfer::Handle handle;
    // Written beside the local file and put in its place only after a complete transfer, so
    // a failed one keeps the copy of the last run.
    const QFileInfo local(request.localFile);
    // The folder is opened first because the temporary file is created relative to its descriptor.
    // A negative fd means it could not be opened, and its errno gives the message.
    const FolderHandle folder(local.absolutePath());
    AtomicFile output(folder.fd(), local.fileName(), request.localFile);
    if (folder.fd() < 0 || !output.open()) {
        result.outcome = Outcome::TransferFailed;
        result.error = folder.fd() < 0 ? QString::fromUtf8("Não foi possível abrir a pasta %1: %2")
                                             .arg(QDir::toNativeSeparators(local.absolutePath()),
                                                  AtomicFile::causeOf(folder.errorNumber()))
                                       : output.error();
        return result;
    }
    // The callbacks receive this local's address, and it lives until perform has returned.
    Transfer transfer{&display, &output, request.maxBytes, false, false, false};
    const QByteArray url = urlOf(request);
    const QByteArray user = request.user.toUtf8();
    // Not const, so that its bytes can be wiped on every path that leaves after the options are
    // set.
    QByteArray password = request.password.toUtf8();
    handle.set(CURLOPT_URL, url.constData());
    handle.set(CURLOPT_USERNAME, user.constData());
    handle.set(CURLOPT_PASSWORD, password.constData());
    // ASCII mode for the retrieve.
    handle.set(CURLOPT_TRANSFERTEXT, 1L);
    // A server that announces a larger file is refused before it sends it.
    handle.set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    handle.set(CURLOPT_CONNECTTIMEOUT, long(request.timeoutSeconds));
    handle.set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long(request.timeoutSeconds));
    // A data connection that stays silent for the time-out ends the transfer.
    handle.set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    handle.set(CURLOPT_LOW_SPEED_TIME, long(request.timeoutSeconds));
    // The connection ends with the transfer ("QUIT"): each update logs in anew.
    handle.set(CURLOPT_FORBID_REUSE, 1L);
    handle.set(CURLOPT_NOSIGNAL, 1L);
    handle.set(CURLOPT_VERBOSE, 1L);
    handle.set(CURLOPT_DEBUGFUNCTION, onDebug);
    handle.set(CURLOPT_DEBUGDATA, &transfer);
    handle.set(CURLOPT_WRITEFUNCTION, onData);
    handle.set(CURLOPT_WRITEDATA, &transfer);
    // A refused option stops here with the outcome left at ConnectionFailed and the option named
    // in the error.
    if (const QString failure = handle.setupFailure(); !failure.isEmpty()) {
        Secret::wipe(password);
        result.error = failure;
        return result;
    }

    // A fresh pool for each download, allowing one connection per host.
    CurlTransfer::Pool pool;
    CURLcode code = CURLE_OK;
    try {
        code = pool.perform({handle.get()},
                            [&keepAlive] {
                                if (keepAlive)
                                    keepAlive();
                                return false;
                            })
                   .front();
    } catch (...) {
        // keepAlive stopped the run: the local file stays as it was.
        Secret::wipe(password);
        throw;
    }
    // The failure text is built here, before the password is wiped and the result is chosen.
    const QString failure =
        code == CURLE_OK ? QString() : CurlTransfer::failureText(handle.get(), code);
    Secret::wipe(password);
    // Success needs all three: libcurl finished without error, the temporary file was finished,
    // and it replaced the old file. Otherwise the old copy stays.
    if (code == CURLE_OK && output.finish() && output.replace()) {
        result.outcome = Outcome::Downloaded;
        return result;
    }
    // Covers both the limit hit in onData and a size the server announced too large; with the
    // default limit the message says 16 MB. In the other branch, CURLE_OK means finishing or
    // replacing the file failed, so the file's own error is used, as after a write refused in
    // onData.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        result.error = QString::fromUtf8("o arquivo %1 do servidor passa de %2 MB, mais do que um "
                                         "arquivo de resultados tem: a transferência foi "
                                         "interrompida e a cópia anterior foi mantida")
                           .arg(request.remoteFile)
                           .arg(request.maxBytes / (1024 * 1024));
    else
        result.error = transfer.writeFailed || code == CURLE_OK ? output.error() : failure;
    // Whether a 230 reply was seen decides the outcome: a failure after login gives
    // TransferFailed, a failure before it ConnectionFailed.
    result.outcome = transfer.loggedIn ? Outcome::TransferFailed : Outcome::ConnectionFailed;
    return result;
}
