/*
 * Sends GET requests for a list of paths under the base address, all at once through the shared
 * libcurl pool, and turns each result into an Answer. getAll builds one Transfer per path, with
 * the encoded address, a handle limited in scheme, redirects, time and size, and a body buffer
 * that onData fills up to the byte cap. A path with a scheme other than http or https, or one
 * whose handle setup fails, gets its error at once and never runs. After the pool has run the
 * rest, each libcurl code is mapped to an Outcome.
 */
#include "results/web_fetch.h"

#include "results/curl_transfer.h"

#include <QUrl>

namespace {

// Heap-allocated through unique_ptr because WRITEDATA points at it: its address must stay fixed
// while the transfers vector grows.
struct Transfer
{
    CurlTransfer::Handle handle;
    QByteArray url;
    QByteArray body;
    qint64 maxBytes = 0;
    bool tooLarge = false;
};

// libcurl write callback. Returning 0 instead of the chunk size ends the transfer with an error,
// which getAll's default case turns into TooLarge through tooLarge. With a cap of 1,048,576 bytes,
// a body of 1,048,000 bytes and a chunk of 1,000 bytes, the sum 1,049,000 passes the cap and the
// chunk is refused.
size_t onData(char* data, size_t size, size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    const qint64 length = static_cast<qint64>(size * count);
    if (transfer.body.size() + length > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, length);
    return size * count;
}

} // namespace

WebFetch::WebFetch(QString baseAddress, int timeoutSeconds, qint64 maxBytes)
    : m_baseAddress(std::move(baseAddress)), m_timeoutSeconds(timeoutSeconds), m_maxBytes(maxBytes),
      m_pool(std::make_unique<CurlTransfer::Pool>(Connections))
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
    // A one-path getAll; front() is its only answer.
    return getAll({path}, cancelled).front();
}

std::vector<WebFetch::Answer> WebFetch::getAll(const QStringList& paths,
                                               const std::function<bool()>& cancelled)
{
    // answers and transfers are indexed by path position, with transfers holding nullptr for paths
    // never started. running and runningAt are indexed by started transfer, and runningAt maps
    // each one back to its path.
    std::vector<Answer> answers(std::size_t(paths.size()));
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<CURL*> running;
    std::vector<std::size_t> runningAt;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        Answer& answer = answers[std::size_t(i)];
        const QUrl address(addressOf(paths[i]));
        const QString scheme = address.scheme().toLower();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
            answer.error =
                QString::fromUtf8("endereço sem https:// ou http://: %1").arg(address.toString());
            transfers.push_back(nullptr);
            continue;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->url = address.toEncoded();
        transfer->maxBytes = m_maxBytes;
        // Both the allowed protocols and the allowed redirect protocols are just this scheme, so
        // an https request cannot be redirected to http.
        const QByteArray protocols = scheme.toLatin1();
        CurlTransfer::Handle& handle = transfer->handle;
        handle.set(CURLOPT_URL, transfer->url.constData());
        handle.set(CURLOPT_PROTOCOLS_STR, protocols.constData());
        // A redirect may move within the service, never to another scheme (https to http).
        handle.set(CURLOPT_FOLLOWLOCATION, 1L);
        handle.set(CURLOPT_MAXREDIRS, 5L);
        handle.set(CURLOPT_REDIR_PROTOCOLS_STR, protocols.constData());
        handle.set(CURLOPT_CONNECTTIMEOUT, long(m_timeoutSeconds));
        // A transfer silent for the time-out ends.
        handle.set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        handle.set(CURLOPT_LOW_SPEED_TIME, long(m_timeoutSeconds));
        // And one that trickles ends too: an answer is a few kilobytes.
        handle.set(CURLOPT_TIMEOUT, long(3 * m_timeoutSeconds));
        // The same cap applies twice: libcurl checks it against the size the server announces, and
        // onData checks it against the bytes actually received.
        handle.set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_maxBytes));
        // An empty string lets libcurl offer every encoding it supports and decode the body
        // itself.
        handle.set(CURLOPT_ACCEPT_ENCODING, "");
        handle.set(CURLOPT_USERAGENT, "Apurador");
        handle.set(CURLOPT_NOSIGNAL, 1L);
        handle.set(CURLOPT_WRITEFUNCTION, onData);
        handle.set(CURLOPT_WRITEDATA, transfer.get());
        if (const QString failure = handle.setupFailure(); !failure.isEmpty()) {
            answer.error = failure;
            transfers.push_back(nullptr);
            continue;
        }
        running.push_back(handle.get());
        runningAt.push_back(std::size_t(i));
        transfers.push_back(std::move(transfer));
    }

    // codes[r] is read as the result of running[r]; runningAt[r] finds its answer and its
    // Transfer.
    const std::vector<CURLcode> codes = m_pool->perform(running, cancelled);
    for (std::size_t r = 0; r < running.size(); ++r) {
        Answer& answer = answers[runningAt[r]];
        Transfer& transfer = *transfers[runningAt[r]];
        const CURLcode code = codes[r];
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(running[r], CURLINFO_RESPONSE_CODE, &status);
            // Any HTTP status counts as Received here; the caller judges 403, 404 and the others.
            answer.outcome = Answer::Outcome::Received;
            answer.status = static_cast<int>(status);
            answer.body = std::move(transfer.body);
            continue;
        }
        answer.error = CurlTransfer::failureText(running[r], code);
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
        case CURLE_ABORTED_BY_CALLBACK:
            answer.outcome = Answer::Outcome::Cancelled;
            break;
        // A write refused by onData lands here, so tooLarge is what tells it apart from other
        // failures.
        default:
            answer.outcome =
                transfer.tooLarge ? Answer::Outcome::TooLarge : Answer::Outcome::Failed;
            break;
        }
    }
    return answers;
}
