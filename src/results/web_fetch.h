#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// GET requests to the operator's results service with libcurl, one connection kept across
// the requests of a run. Every answer is bounded: a time-out for connecting and for a silent
// transfer, a size cap, and redirects only to the scheme of the base address.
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
        // libcurl's own text when not Received.
        QString error;
    };

    // An answer of the service is a few kilobytes; this leaves ample room.
    static constexpr qint64 DefaultMaxBytes = 1 << 20;

    // baseAddress: "https://host/path/", the paths of requests are appended to it.
    WebFetch(QString baseAddress, int timeoutSeconds, qint64 maxBytes = DefaultMaxBytes);
    ~WebFetch();
    WebFetch(const WebFetch&) = delete;
    WebFetch& operator=(const WebFetch&) = delete;

    // The base address joined with `path` ("duplasena/12").
    QString addressOf(const QString& path) const;

    // cancelled is called while waiting; true ends the request with Cancelled.
    Answer get(const QString& path, const std::function<bool()>& cancelled = {});

private:
    struct Handle;
    QString m_baseAddress;
    int m_timeoutSeconds;
    qint64 m_maxBytes;
    std::unique_ptr<Handle> m_handle;
};
