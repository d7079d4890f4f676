#include "results/ftp_client.h"

#include "common/atomic_file.h"
#include "common/secret.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <memory>

namespace {

struct Transfer
{
    const std::function<void(const QString&)>* display = nullptr;
    const std::function<void()>* keepAlive = nullptr;
    AtomicFile* output = nullptr;
    qint64 maxBytes = 0;
    bool writeFailed = false;
    bool tooLarge = false;
    // The server accepted the login (reply 230).
    bool loggedIn = false;
};

void showLines(const Transfer& transfer, const QString& prefix, const char* data, size_t size)
{
    if (!*transfer.display)
        return;
    const QString text = QString::fromLatin1(data, static_cast<qsizetype>(size));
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
    if (type == CURLINFO_HEADER_OUT) {
        showLines(transfer, QStringLiteral("> "), data, size);
    } else if (type == CURLINFO_HEADER_IN) {
        if (size >= 3 && qstrncmp(data, "230", 3) == 0)
            transfer.loggedIn = true;
        showLines(transfer, QStringLiteral("< "), data, size);
    }
    return 0;
}

size_t onData(char* data, size_t size, size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    if (transfer.output->written() + qint64(size * count) > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    const auto bytes = static_cast<qint64>(size * count);
    if (transfer.output->write(data, bytes) != bytes) {
        transfer.writeFailed = true;
        return 0;
    }
    return size * count;
}

int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& transfer = *static_cast<Transfer*>(context);
    if (*transfer.keepAlive)
        (*transfer.keepAlive)();
    return 0;
}

struct EasyCleanup
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

QByteArray urlOf(const FtpClient::Request& request)
{
    QString host = request.server.trimmed();
    int port = 21;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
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

// Why a transfer failed, in Portuguese, with libcurl's text after it.
QString failureText(CURL* curl, CURLcode code)
{
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    QString sentence;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        sentence = QString::fromUtf8("nome do servidor não encontrado");
        break;
    case CURLE_COULDNT_CONNECT:
        sentence = osError == ECONNREFUSED ? QString::fromUtf8("conexão recusada pelo servidor")
                   : osError == ETIMEDOUT
                       ? QString::fromUtf8("tempo de espera esgotado ao conectar")
                       : QString::fromUtf8("servidor inacessível");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        sentence = QString::fromUtf8("tempo de espera esgotado: o servidor não respondeu");
        break;
    case CURLE_LOGIN_DENIED:
        sentence = QString::fromUtf8("usuário ou senha recusados pelo servidor");
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        sentence = QString::fromUtf8("arquivo não encontrado no servidor");
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        sentence = QString::fromUtf8("acesso ao arquivo negado pelo servidor");
        break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        sentence = QString::fromUtf8("conexão interrompida: arquivo recebido incompleto");
        break;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_PORT_FAILED:
        sentence = QString::fromUtf8("falha na conexão de dados com o servidor");
        break;
    default:
        sentence = QString::fromUtf8("falha na transferência");
        break;
    }
    return sentence + QStringLiteral(" (") + QString::fromLocal8Bit(curl_easy_strerror(code)) +
           QLatin1Char(')');
}

} // namespace

QString FtpClient::displayLine(const QString& line)
{
    if (line.contains(QStringLiteral("> PASS")))
        return QStringLiteral("> PASS ********");
    return line;
}

FtpClient::Result FtpClient::download(const Request& request,
                                      const std::function<void(const QString&)>& display,
                                      const std::function<void()>& keepAlive)
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Result result;
    std::unique_ptr<CURL, EasyCleanup> handle(initialised ? curl_easy_init() : nullptr);
    if (!handle) {
        result.error = QStringLiteral("libcurl não pôde ser iniciada");
        return result;
    }
    // Written beside the local file and put in its place only after a complete transfer, so
    // a failed one keeps the copy of the last run.
    const QFileInfo local(request.localFile);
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
    Transfer transfer{&display, &keepAlive, &output, request.maxBytes, false, false, false};
    const QByteArray url = urlOf(request);
    const QByteArray user = request.user.toUtf8();
    QByteArray password = request.password.toUtf8();
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
    // A server that announces a larger file is refused before it sends it.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(request.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(request.timeoutSeconds));
    // A data connection that stays silent for the time-out ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(request.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    const QString failure = code == CURLE_OK ? QString() : failureText(curl, code);
    handle.reset(); // sends QUIT, still shown through the debug callback
    Secret::wipe(password);
    if (code == CURLE_OK && output.finish() && output.replace()) {
        result.outcome = Outcome::Downloaded;
        return result;
    }
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        result.error = QString::fromUtf8("o arquivo %1 do servidor passa de %2 MB, mais do que um "
                                         "arquivo de resultados tem: a transferência foi "
                                         "interrompida e a cópia anterior foi mantida")
                           .arg(request.remoteFile)
                           .arg(request.maxBytes / (1024 * 1024));
    else
        result.error = transfer.writeFailed || code == CURLE_OK ? output.error() : failure;
    result.outcome = transfer.loggedIn ? Outcome::TransferFailed : Outcome::ConnectionFailed;
    return result;
}
