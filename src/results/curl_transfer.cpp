/*
 * Wraps libcurl for the results code: the library is started lazily, easy handles record the first
 * refused option, a multi handle runs a batch of easy handles while a callback keeps being called,
 * and libcurl result codes map to Portuguese clauses. Handles and pools both call libraryStarted()
 * first and stay null when it failed. The methods shown check that null, so it becomes a failure
 * value instead of a libcurl call. Pool::perform takes the raw CURL* from Handle::get(), so each
 * Handle must outlive the perform call that runs it.
 */
#include "results/curl_transfer.h"

#include <algorithm>
#include <cerrno>

namespace {

bool libraryStarted()
{
    // The function-local static runs curl_global_init once, on first use, and C++ makes that
    // initialisation thread-safe. A failed start is remembered too, so every later Handle and Pool
    // gets a null pointer without retrying.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return started;
}

// Longest wait for network activity before `idle` runs again.
constexpr int IdleEveryMs = 20;

} // namespace

// When the library could not start, m_curl stays null: set() then does nothing and setupFailure()
// reports it.
CurlTransfer::Handle::Handle() : m_curl(libraryStarted() ? curl_easy_init() : nullptr) {}

CurlTransfer::Handle::~Handle()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

QString CurlTransfer::Handle::setupFailure() const
{
    if (!m_curl)
        return QString::fromUtf8("a biblioteca de transferência (libcurl) não pôde ser iniciada");
    if (m_refused == CURLE_OK)
        return QString();
    // libcurl's option table gives the refused option's name; when the lookup returns null, the
    // numeric option id is shown instead.
    const curl_easyoption* option = curl_easy_option_by_id(m_refusedOption);
    return QString::fromUtf8("a biblioteca de transferência (libcurl) recusou a opção %1 (%2)")
        .arg(option ? QString::fromLatin1(option->name) : QString::number(int(m_refusedOption)),
             QString::fromLocal8Bit(curl_easy_strerror(m_refused)));
}

CurlTransfer::Pool::Pool(long perHost) : m_multi(libraryStarted() ? curl_multi_init() : nullptr)
{
    if (m_multi)
        curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, perHost);
}

CurlTransfer::Pool::~Pool()
{
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

std::vector<CURLcode> CurlTransfer::Pool::perform(const std::vector<CURL*>& transfers,
                                                  const std::function<bool()>& idle)
{
    // Every slot starts as CURLE_ABORTED_BY_CALLBACK, so a transfer never reported done keeps that
    // code, whether idle stopped it or polling failed.
    std::vector<CURLcode> codes(transfers.size(), CURLE_ABORTED_BY_CALLBACK);
    if (!m_multi) {
        std::fill(codes.begin(), codes.end(), CURLE_FAILED_INIT);
        return codes;
    }
    // The transfers leave the pool however the loop ends, also when `idle` throws.
    struct Added
    {
        CURLM* multi;
        std::vector<CURL*> handles;
        ~Added()
        {
            for (CURL* transfer : handles)
                curl_multi_remove_handle(multi, transfer);
        }
    } guard{m_multi, {}};
    std::vector<CURL*>& added = guard.handles;
    // A handle the multi refuses gets CURLE_FAILED_INIT and is left out of `added`, so the guard
    // removes only the handles that joined.
    for (std::size_t i = 0; i < transfers.size(); ++i)
        if (curl_multi_add_handle(m_multi, transfers[i]) == CURLM_OK)
            added.push_back(transfers[i]);
        else
            codes[i] = CURLE_FAILED_INIT;
    // Starting from the number added skips the loop when none joined; after that,
    // curl_multi_perform rewrites running with the count still active.
    int running = int(added.size());
    while (running > 0) {
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            // A failing multi handle turns each transfer not yet finished into CURLE_FAILED_INIT,
            // while results already read stay.
            for (CURLcode& code : codes)
                if (code == CURLE_ABORTED_BY_CALLBACK)
                    code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        // All completion messages are drained before the stop test, so the last transfers to
        // finish still get their codes. Each handle is matched to its position by a linear search
        // of transfers.
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued))
            if (message->msg == CURLMSG_DONE) {
                const auto at = std::find(transfers.begin(), transfers.end(), message->easy_handle);
                if (at != transfers.end())
                    codes[std::size_t(at - transfers.begin())] = message->data.result;
            }
        // idle runs once per round, after results are read. Returning true leaves the rest with
        // CURLE_ABORTED_BY_CALLBACK, and the guard removes them.
        if (running == 0 || (idle && idle()))
            break;
        // Waits for socket activity for at most IdleEveryMs (20 ms), so idle comes round again
        // within that time plus one round's work. A poll error ends the loop with unfinished codes
        // left as they are.
        if (curl_multi_poll(m_multi, nullptr, 0, IdleEveryMs, nullptr) != CURLM_OK)
            break;
    }
    return codes;
}

QString CurlTransfer::failureText(CURL* curl, CURLcode code)
{
    // These start at 0 or null, which the cases below read as nothing known.
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    long redirects = 0;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
    char* redirectAddress = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirectAddress);
    QString sentence;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        sentence = QString::fromUtf8("nome do servidor não encontrado");
        break;
    case CURLE_COULDNT_CONNECT:
        // CURLE_COULDNT_CONNECT is split by errno: ECONNREFUSED gives the refused clause,
        // ETIMEDOUT the time-out clause, and anything else "servidor inacessível".
        sentence = osError == ECONNREFUSED ? QString::fromUtf8("conexão recusada pelo servidor")
                   : osError == ETIMEDOUT
                       ? QString::fromUtf8("tempo de espera esgotado ao conectar")
                       : QString::fromUtf8("servidor inacessível");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        sentence = QString::fromUtf8("tempo de espera esgotado: o servidor não respondeu");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        sentence = QString::fromUtf8("certificado de segurança do servidor recusado");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        sentence = QString::fromUtf8("a conexão segura com o servidor falhou");
        break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        sentence = QString::fromUtf8("conexão interrompida: resposta recebida incompleta");
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // An unsupported scheme met after a redirect, or with a redirect address pending, is
        // reported as a refused redirect.
        sentence = redirects > 0 || redirectAddress
                       ? QString::fromUtf8("redirecionamento para outro tipo de endereço recusado")
                       : QString::fromUtf8("tipo de endereço não suportado");
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        sentence = QString::fromUtf8("redirecionamentos demais");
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
    // In every case libcurl's own message for the code follows in parentheses, e.g. "conexão
    // recusada pelo servidor (" + libcurl's text + ")".
    return sentence + QStringLiteral(" (") + QString::fromLocal8Bit(curl_easy_strerror(code)) +
           QLatin1Char(')');
}
