#pragma once
#include <QString>

#include <functional>

// Downloads one file by FTP with libcurl: log in, text mode, retrieve, quit; at most 15 s
// per operation. The local file is replaced only by a complete download whose every write,
// flush and close succeeded; otherwise the copy of the last run stays as it was. Every protocol
// line goes to `display` ("> USER x" sent, "< 230 ..." received), the password line always as ">
// PASS ********".
namespace FtpClient {

struct Request
{
    // "host" or "host:port"; port 21 when none is given.
    QString server;
    QString user;
    QString password;
    // Relative to the login folder.
    QString remoteFile;
    QString localFile;
    // Per operation: connecting, each server reply, a silent data connection.
    int timeoutSeconds = 15;
    // A larger file is no file of results: the transfer stops there, and the disk that holds
    // the database does not fill up with what a server keeps sending.
    qint64 maxBytes = qint64(16) * 1024 * 1024;
};

enum class Outcome
{
    Downloaded,
    // Logged in, but the transfer failed (missing remote file, broken data connection): the
    // local file is left as it was.
    TransferFailed,
    // No control connection or login refused.
    ConnectionFailed,
};

struct Result
{
    Outcome outcome = Outcome::ConnectionFailed;
    // When not Downloaded: why, in Portuguese (refused, timed out, name not found, a local
    // file that could not be written...), with libcurl's or the system's text after it.
    QString error;
};

// The line shown for a protocol line: a password command is masked.
QString displayLine(const QString& line);

// keepAlive is called at least every 20 ms while waiting, so that the windows keep answering. The
// password's copies made here are cleared once the transfer ends.
Result download(const Request& request, const std::function<void(const QString&)>& display,
                const std::function<void()>& keepAlive = {});

} // namespace FtpClient
