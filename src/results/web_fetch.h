#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace CurlTransfer {
class Pool;
} // namespace CurlTransfer

// GET requests to the operator's results service with libcurl, a few at once over connections
// kept across the requests of a run. Every answer is bounded: a time-out for connecting and for
// a silent transfer, a size cap, and redirects only to the scheme of the base address. While
// the answers are awaited the caller's `cancelled` runs at least every 20 ms: the place to let
// the windows answer.
class WebFetch
{
public:
    struct Answer
    {
        enum class Outcome
        {
            Received,
            // The name did not resolve or the connection was refused or unreachable.
            NoNetwork,
            TimedOut,
            TooLarge,
            Cancelled,
            // Any other transfer failure (TLS, broken connection, redirect refused).
            Failed
        };
        Outcome outcome = Outcome::Failed;
        // The HTTP status when Received.
        int status = 0;
        QByteArray body;
        // When not Received: why, in Portuguese, with libcurl's text after it.
        QString error;
    };

    // An answer of the service is a few kilobytes; this leaves ample room.
    static constexpr qint64 DefaultMaxBytes = 1 << 20;
    // Requests under way at once, each on its own connection, as a browser does.
    static constexpr int Connections = 4;

    // baseAddress: "https://host/path/", the paths of requests are appended to it.
    WebFetch(QString baseAddress, int timeoutSeconds, qint64 maxBytes = DefaultMaxBytes);
    ~WebFetch();
    WebFetch(const WebFetch&) = delete;
    WebFetch& operator=(const WebFetch&) = delete;

    // The base address joined with `path` ("duplasena/12").
    QString addressOf(const QString& path) const;

    // The answers to the paths, in order, fetched together. `cancelled` returning true ends
    // the requests still waiting with Cancelled.
    std::vector<Answer> getAll(const QStringList& paths,
                               const std::function<bool()>& cancelled = {});
    Answer get(const QString& path, const std::function<bool()>& cancelled = {});

private:
    QString m_baseAddress;
    int m_timeoutSeconds;
    qint64 m_maxBytes;
    std::unique_ptr<CurlTransfer::Pool> m_pool;
};
