#pragma once
#include <QString>

#include <curl/curl.h>

#include <functional>
#include <vector>

// The one place that sets up libcurl, for the results service's answers and the FTP update:
// the library is started once, every option set is checked, transfers run on a pool of
// connections while the windows keep answering, and each kind of failure has a Portuguese
// sentence with libcurl's own text only as a detail after it.
namespace CurlTransfer {

// One transfer's handle. set() keeps the first option the library refuses; a handle whose
// setup failed is not to be run.
class Handle
{
public:
    Handle();
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    CURL* get() const { return m_curl; }
    template <typename T> void set(CURLoption option, T value)
    {
        if (!m_curl || m_refused != CURLE_OK)
            return;
        const CURLcode code = curl_easy_setopt(m_curl, option, value);
        if (code != CURLE_OK) {
            m_refused = code;
            m_refusedOption = option;
        }
    }
    // Empty when the handle exists and took every option; otherwise why not, in Portuguese.
    QString setupFailure() const;

private:
    CURL* m_curl = nullptr;
    CURLcode m_refused = CURLE_OK;
    CURLoption m_refusedOption{};
};

// Transfers run together over connections kept between runs: at most `perHost` at once to a
// server, each kept open for the next transfer to the same server.
class Pool
{
public:
    explicit Pool(long perHost = 1);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Runs the transfers to their ends, calling `idle` at least every 20 ms meanwhile; `idle`
    // returning true stops those still running, whose code is then CURLE_ABORTED_BY_CALLBACK.
    // The result code of each transfer, in order.
    std::vector<CURLcode> perform(const std::vector<CURL*>& transfers,
                                  const std::function<bool()>& idle);

private:
    CURLM* m_multi = nullptr;
};

// Why a transfer failed, as a clause to follow a colon ("nome do servidor não encontrado"),
// with libcurl's text in parentheses after it: no connection, name not found, security
// certificate refused, answer cut short, redirect to another kind of address refused, time
// out, login refused, file missing.
QString failureText(CURL* curl, CURLcode code);

} // namespace CurlTransfer
