#include "results/web_fetch.h"

#include <QUrl>

#include <curl/curl.h>

namespace {

struct Transfer
{
    QByteArray* body = nullptr;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    const std::function<bool()>* cancelled = nullptr;
    bool wasCancelled = false;
};

size_t onData(char* data, size_t size, size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    const qint64 length = static_cast<qint64>(size * count);
    if (transfer.body->size() + length > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body->append(data, length);
    return size * count;
}

int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(context);
    if (*transfer.cancelled && (*transfer.cancelled)()) {
        transfer.wasCancelled = true;
        return 1;
    }
    return 0;
}

} // namespace

struct WebFetch::Handle
{
    CURL* curl = nullptr;
    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

WebFetch::WebFetch(QString baseAddress, int timeoutSeconds, qint64 maxBytes)
    : m_baseAddress(std::move(baseAddress)), m_timeoutSeconds(timeoutSeconds), m_maxBytes(maxBytes),
      m_handle(std::make_unique<Handle>())
{
    if (!m_baseAddress.endsWith(QLatin1Char('/')))
        m_baseAddress += QLatin1Char('/');
}

WebFetch::~WebFetch() = default;

QString WebFetch::addressOf(const QString& path) const
{
    return m_baseAddress + path;
}

WebFetch::Answer WebFetch::get(const QString& path, const std::function<bool()>& cancelled)
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Answer answer;
    if (!m_handle->curl && initialised)
        m_handle->curl = curl_easy_init();
    CURL* curl = m_handle->curl;
    if (!curl) {
        answer.error = QStringLiteral("libcurl não pôde ser iniciada");
        return answer;
    }
    const QUrl address(addressOf(path));
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        answer.error =
            QString::fromUtf8("endereço sem https:// ou http://: %1").arg(address.toString());
        return answer;
    }
    const QByteArray url = address.toEncoded();
    const QByteArray protocols = scheme.toLatin1();
    Transfer transfer{&answer.body, m_maxBytes, false, &cancelled, false};
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols.constData());
    // A redirect may move within the service, never to another scheme (https to http).
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_timeoutSeconds));
    // A transfer silent for the time-out ends.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_timeoutSeconds));
    // And one that trickles ends too: an answer is a few kilobytes.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(3 * m_timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Apurador");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        answer.outcome = Answer::Outcome::Received;
        answer.status = static_cast<int>(status);
        return answer;
    }
    answer.body.clear();
    answer.error = QString::fromLocal8Bit(curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        answer.outcome = Answer::Outcome::NoNetwork;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        answer.outcome = Answer::Outcome::TimedOut;
        break;
    case CURLE_FILESIZE_EXCEEDED:
        answer.outcome = Answer::Outcome::TooLarge;
        break;
    default:
        answer.outcome = transfer.wasCancelled ? Answer::Outcome::Cancelled
                         : transfer.tooLarge   ? Answer::Outcome::TooLarge
                                               : Answer::Outcome::Failed;
        break;
    }
    return answer;
}
