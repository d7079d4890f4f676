#pragma once
#include "data/lottery.h"
#include "results/json_text.h"
#include "results/result_import.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class WebFetch;
class TForm_Dados;

// Results from the operator's public JSON service: one answer per contest, at
// "<base>duplasena/<n>" and "<base>megasena/<n>", the lottery name alone for the latest one.
namespace WebResults {

// ZEPHANO.CFG: [WEBSERVICE] Endereco_Base, Verifica_Ao_Iniciar.
struct Settings
{
    static constexpr const char* Section = "WEBSERVICE";
    static constexpr const char* DefaultBaseAddress =
        "https://servicebus2.caixa.gov.br/portaldeloterias/api/";
    QString baseAddress = QString::fromLatin1(DefaultBaseAddress);
    // Look for new contests when the program starts.
    bool checkAtStart = false;

    static Settings read(const QString& configPath);
};

// "Dupla Sena" / "Mega-Sena".
QString lotteryName(int lottery);
// "duplasena" / "megasena": the service's path of a lottery.
QString lotteryPath(int lottery);

// A JSON number text ("2317.59", "0.0", "3.5E7") as money, exactly: the digits are moved, never
// converted through binary floating point; a third decimal rounds half up. nullopt for a
// negative amount or one beyond the database's range.
std::optional<Money> moneyOfNumber(const QString& number);

struct Contest
{
    int contest = 0;
    // As the page import stores them: two rows for Dupla Sena (draws 1 and 2), one for
    // Mega-Sena; numbers ascending; the estimate in OBSERV as "Estimativa: 1.234,56".
    std::vector<ResultRow> rows;
};

// One answer of the service for the lottery, fields read by name and unknown ones ignored.
// nullopt when the JSON is malformed or a required field is missing or malformed; `failure`
// then names the field: "campo \"listaDezenas\": 7 dezenas em vez de 6".
std::optional<Contest> readContest(const QByteArray& json, int lottery, QString* failure);

struct LotteryStatus
{
    int lottery = 0;
    int lastStored = 0;
    // 0 while not known.
    int latestPublished = 0;
};

struct Options
{
    QString baseAddress = QString::fromLatin1(Settings::DefaultBaseAddress);
    // 26, 60 or both, in the order they are fetched.
    std::vector<int> lotteries{Lottery::DuplaSena, Lottery::MegaSena};
    bool statistics = true;
    // Per answer: connecting, and a transfer silent for that long.
    int timeoutSeconds = 20;
    qint64 maxAnswerBytes = 1 << 20;
    std::function<void(const QString&)> log;
    // (n, m): contest n of the m to fetch is being fetched; (m, m) while they are stored.
    std::function<void(int, int)> progress;
    // The status of a lottery once its last stored and latest published contests are known.
    std::function<void(const LotteryStatus&)> status;
    // Asked between contests and while waiting for an answer; true stops the run, storing
    // nothing.
    std::function<bool()> cancelled;
    // Called once every contest is fetched, before they are stored: from then on the run
    // cannot be cancelled.
    std::function<void()> storing;
    // Called while contests are stored and counted, so that the windows keep repainting.
    std::function<void()> keepAlive;
};

struct Run
{
    enum class Outcome
    {
        // Every missing contest was stored (none may have been missing).
        Stored,
        Failed,
        Cancelled
    };
    Outcome outcome = Outcome::Failed;
    std::vector<LotteryStatus> lotteries;
    // Contests stored by the run.
    int stored = 0;
    // For Failed and Cancelled: what happened, in Portuguese, for the user.
    QString failure;
};

// Looks up the last stored and the latest published contest of each lottery; with `fetch`,
// fetches every contest in between and stores them all, with their frequency counts when
// `statistics`, in one transaction. A failure or a cancel stores nothing of the run.
Run run(TForm_Dados& dados, const Options& options, bool fetch = true);

} // namespace WebResults
