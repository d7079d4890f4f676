/*
 * Reads contest results from the online service's JSON into ResultRows and stores the ones the
 * database lacks. readContest parses the body with JsonText and checks it through helpers that
 * throw FieldError; the error is caught and turned into a one-line reason. A Runner serves one
 * run: for each lottery it reads the highest stored contest and asks the service for its latest
 * one, then reports both. When fetch is set, it downloads the missing contests a few at a time and
 * stores all of them in one storeContests call. Any failure or cancellation is thrown as Stop,
 * which ends the run with stored at 0 and the message logged.
 */
#include "results/web_results.h"

#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "results/web_fetch.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <map>

namespace {

// The highest contest the other readers accept.
constexpr int HighestContest = 9999;
// The database keeps amounts as NUMERIC(18,2).
constexpr int MaxAmountDigits = 16;

// A required field that does not hold what it should.
struct FieldError
{
    QString field;
    QString reason;
};

// A missing member and an explicit JSON null both throw as "ausente", so callers only ever get a
// present value.
const JsonText::Value& required(const JsonText::Value& object, const char* name)
{
    const JsonText::Value* value = object.member(QString::fromLatin1(name));
    if (!value || value->type == JsonText::Value::Type::Null)
        throw FieldError{QLatin1String(name), QStringLiteral("ausente")};
    return *value;
}

// Portuguese name of a JSON type for error texts, as in "texto em vez de número" when a string
// stands where a number must.
QString typeName(JsonText::Value::Type type)
{
    switch (type) {
    case JsonText::Value::Type::Null:
        return QStringLiteral("nulo");
    case JsonText::Value::Type::Boolean:
        return QString::fromUtf8("lógico");
    case JsonText::Value::Type::Number:
        return QString::fromUtf8("número");
    case JsonText::Value::Type::String:
        return QStringLiteral("texto");
    case JsonText::Value::Type::Array:
        return QStringLiteral("lista");
    case JsonText::Value::Type::Object:
        return QStringLiteral("objeto");
    }
    return QString();
}

void expectType(const JsonText::Value& value, JsonText::Value::Type type, const QString& field)
{
    if (value.type != type)
        throw FieldError{
            field, QString::fromUtf8("%1 em vez de %2").arg(typeName(value.type), typeName(type))};
}

// Takes only a JSON number that JsonText::integerOf converts to an int, then checks it against
// low..high inclusive. For numero, "3.5" throws as not an integer and 10000 throws as out of 1 to
// 9999.
int integerIn(const JsonText::Value& value, const QString& field, int low, int high)
{
    expectType(value, JsonText::Value::Type::Number, field);
    const std::optional<int> number = JsonText::integerOf(value.text);
    if (!number)
        throw FieldError{field,
                         QString::fromUtf8("%1 não é um número inteiro válido").arg(value.text)};
    if (*number < low || *number > high)
        throw FieldError{
            field,
            QStringLiteral("%1 fora do intervalo de %2 a %3").arg(*number).arg(low).arg(high)};
    return *number;
}

// The number's literal text goes to moneyOfNumber, so the amount is built from the digits as
// written.
Money amount(const JsonText::Value& value, const QString& field)
{
    expectType(value, JsonText::Value::Type::Number, field);
    const std::optional<Money> money = WebResults::moneyOfNumber(value.text);
    if (!money)
        throw FieldError{field, QString::fromUtf8("%1 não é um valor em reais").arg(value.text)};
    return *money;
}

// Six numbers of a draw, ascending; the service writes them as texts ("05").
std::array<int, 6> draw(const JsonText::Value& list, const char* name, int highest)
{
    // Each item must be a string of one or two ASCII digits in 1..highest: "5" and "05" both give
    // 5, while "060" or a JSON number throws.
    const QString field = QLatin1String(name);
    expectType(list, JsonText::Value::Type::Array, field);
    if (list.items.size() != 6)
        throw FieldError{field, QStringLiteral("%1 dezenas em vez de 6").arg(list.items.size())};
    std::array<int, 6> numbers{};
    for (std::size_t i = 0; i < 6; ++i) {
        const JsonText::Value& item = list.items[i];
        bool ok = item.type == JsonText::Value::Type::String && !item.text.isEmpty() &&
                  item.text.size() <= 2 &&
                  std::all_of(item.text.begin(), item.text.end(), [](QChar c) {
                      return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                  });
        // toInt only runs on text already checked to be one or two digits.
        const int number = ok ? item.text.toInt() : 0;
        if (!ok || number < 1 || number > highest)
            throw FieldError{field, QString::fromUtf8("dezena inválida %1 (de 01 a %2)")
                                        .arg(item.type == JsonText::Value::Type::String
                                                 ? QLatin1Char('"') + item.text + QLatin1Char('"')
                                                 : typeName(item.type))
                                        .arg(highest)};
        numbers[i] = number;
    }
    // After sorting, a repeated number becomes two equal neighbours: "07","03","07" sorts to 3, 7,
    // 7 and throws.
    std::sort(numbers.begin(), numbers.end());
    if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
        throw FieldError{field, QStringLiteral("dezena repetida no sorteio")};
    return numbers;
}

// Winners and prize of one "faixa"; a default Tier has 0 winners and a default Money.
struct Tier
{
    int winners = 0;
    Money prize;
};

// The tiers by "faixa"; a tier the service does not list has no winner and no prize.
std::map<int, Tier> tiers(const JsonText::Value& list)
{
    const QString field = QStringLiteral("listaRateioPremio");
    expectType(list, JsonText::Value::Type::Array, field);
    std::map<int, Tier> result;
    for (const JsonText::Value& item : list.items) {
        expectType(item, JsonText::Value::Type::Object, field);
        const int tier =
            integerIn(required(item, "faixa"), field + QStringLiteral(".faixa"), 1, 99);
        const QString prefix = QStringLiteral("%1[faixa %2].").arg(field).arg(tier);
        // A second item with the same faixa throws instead of replacing the first.
        if (result.count(tier))
            throw FieldError{field, QStringLiteral("faixa %1 repetida").arg(tier)};
        // The winner count may be anything from 0 to the int maximum.
        result[tier] =
            Tier{integerIn(required(item, "numeroDeGanhadores"),
                           prefix + QStringLiteral("numeroDeGanhadores"), 0, 2147483647),
                 amount(required(item, "valorPremio"), prefix + QStringLiteral("valorPremio"))};
    }
    return result;
}

WebResults::Contest contestOf(const JsonText::Value& root, int lottery)
{
    // This error has no field, so readContest reports the reason alone.
    if (root.type != JsonText::Value::Type::Object)
        throw FieldError{QString(), QString::fromUtf8("a resposta não é um objeto JSON")};
    WebResults::Contest contest;
    contest.contest =
        integerIn(required(root, "numero"), QStringLiteral("numero"), 1, HighestContest);
    const JsonText::Value& dateValue = required(root, "dataApuracao");
    expectType(dateValue, JsonText::Value::Type::String, QStringLiteral("dataApuracao"));
    // The text must be day, month and four-digit year separated by slashes; a date that does not
    // exist also gives an invalid QDate.
    const QDate date = QDate::fromString(dateValue.text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw FieldError{QStringLiteral("dataApuracao"),
                         QString::fromUtf8("\"%1\" não é uma data dd/mm/aaaa").arg(dateValue.text)};
    // Any lottery other than Mega-Sena is read as Dupla Sena: numbers up to 50 and a second draw.
    const bool mega = lottery == Lottery::MegaSena;
    const int highest = mega ? 60 : 50;
    const std::array<int, 6> first = draw(required(root, "listaDezenas"), "listaDezenas", highest);
    const std::map<int, Tier> paid = tiers(required(root, "listaRateioPremio"));
    const Money estimate = amount(required(root, "valorEstimadoProximoConcurso"),
                                  QStringLiteral("valorEstimadoProximoConcurso"));
    // A faixa the service leaves out yields the zero Tier.
    auto tier = [&paid](int number) {
        const auto found = paid.find(number);
        return found == paid.end() ? Tier{} : found->second;
    };
    // The six, five and four hits of a draw from its first tier on.
    auto putTiers = [&tier](ResultRow& row, int sixHits) {
        row.winners26 = tier(sixHits).winners;
        row.prize26 = tier(sixHits).prize;
        row.winners25 = tier(sixHits + 1).winners;
        row.prize25 = tier(sixHits + 1).prize;
        row.winners24 = tier(sixHits + 2).winners;
        row.prize24 = tier(sixHits + 2).prize;
    };

    ResultRow row;
    row.contest = contest.contest;
    row.date = date;
    row.numbers = first;
    // Both rows keep the first draw's six hits in the P16 pair, as the page import does.
    row.winners16 = tier(1).winners;
    row.prize16 = tier(1).prize;
    // Tiers 1, 2 and 3 fill the 26, 25 and 24 pairs, so tier 1 is written to both P16 and P26.
    putTiers(row, 1);
    // The estimate for the next contest travels in the row's free text.
    row.observ = QStringLiteral("Estimativa: ") + estimate.toDisplayText();
    // Draw code 60 is Mega-Sena and 1 is Dupla Sena's first draw; UpdateFile::recordCode maps them
    // to 600 and 261.
    row.drawCode = mega ? 60 : 1;
    contest.rows.push_back(row);
    if (mega)
        return contest;
    // Dupla Sena: tiers 5 to 7 are the second draw's six, five and four hits.
    row.drawCode = 2;
    // The copy keeps the contest, date, P16 pair and text of the first row. Only the numbers and,
    // through putTiers(row, 5), the pairs filled from tiers 5, 6 and 7 change.
    row.numbers =
        draw(required(root, "listaDezenasSegundoSorteio"), "listaDezenasSegundoSorteio", highest);
    putTiers(row, 5);
    contest.rows.push_back(row);
    return contest;
}

} // namespace

// The base address falls back to the value Settings starts with; checkAtStart is on only when the
// value is exactly "1".
WebResults::Settings WebResults::Settings::read(const QString& configPath)
{
    const ConfigFile config(configPath);
    const QString section = QLatin1String(Section);
    Settings settings;
    settings.baseAddress =
        config.readString(section, QStringLiteral("Endereco_Base"), settings.baseAddress);
    settings.checkAtStart = config.readString(section, QStringLiteral("Verifica_Ao_Iniciar"),
                                              QStringLiteral("0")) == QLatin1String("1");
    return settings;
}

QString WebResults::lotteryName(int lottery)
{
    return lottery == Lottery::MegaSena ? QStringLiteral("Mega-Sena")
                                        : QStringLiteral("Dupla Sena");
}

QString WebResults::lotteryPath(int lottery)
{
    return lottery == Lottery::MegaSena ? QStringLiteral("megasena") : QStringLiteral("duplasena");
}

// Moves the decimal point by the exponent on the text itself and hands Money::fromText an
// "integer,fraction" string. "1500.75" gives "1500,75". "12.5e-3" gives digits "125" and 2 - 3 =
// -1 integer digits, so one "0" is prepended and the result is "0,0125". "2e3" gives "2000,".
std::optional<Money> WebResults::moneyOfNumber(const QString& number)
{
    // number = [-] int [. frac] [(e|E) [+|-] digits], as JsonText keeps it.
    if (number.isEmpty() || number.startsWith(QLatin1Char('-')))
        return std::nullopt;
    const qsizetype exponentAt = number.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = exponentAt < 0 ? number : number.left(exponentAt);
    int exponent = 0;
    if (exponentAt >= 0) {
        bool ok = false;
        const QString exponentText = number.mid(exponentAt + 1);
        exponent = exponentText.toInt(&ok);
        // Beyond these an amount is either far out of range or rounds to nothing.
        if (!ok || exponent > MaxAmountDigits || exponent < -MaxAmountDigits) {
            // An exponent below -16 gives a default Money. One above 16, or an exponent that does
            // not read as an int, gives nullopt.
            if (ok && exponent < 0)
                return Money();
            return std::nullopt;
        }
    }
    const qsizetype pointAt = mantissa.indexOf(QLatin1Char('.'));
    QString digits = mantissa;
    if (pointAt >= 0)
        digits.remove(pointAt, 1);
    qsizetype integerDigits = (pointAt < 0 ? mantissa.size() : pointAt) + exponent;
    // The point moved by the exponent, written the way Money::fromText reads it.
    if (integerDigits <= 0) {
        digits.prepend(QString(-integerDigits, QLatin1Char('0')));
        integerDigits = 0;
    } else if (integerDigits > digits.size()) {
        digits.append(QString(integerDigits - digits.size(), QLatin1Char('0')));
    }
    QString integerPart = digits.left(integerDigits);
    // Leading zeros are dropped but one is kept: "007" becomes "7", and "0" stays.
    while (integerPart.size() > 1 && integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
    // More than 16 integer digits do not fit the database column.
    if (integerPart.size() > MaxAmountDigits)
        return std::nullopt;
    // integerPart is empty only when integerDigits is 0, as in the "12.5e-3" case.
    return Money::fromText((integerPart.isEmpty() ? QStringLiteral("0") : integerPart) +
                           QLatin1Char(',') + digits.mid(integerDigits));
}

std::optional<WebResults::Contest> WebResults::readContest(const QByteArray& json, int lottery,
                                                           QString* failure)
{
    // When parsing fails, failure keeps whatever JsonText::parse wrote.
    const std::optional<JsonText::Value> root = JsonText::parse(json, failure);
    if (!root)
        return std::nullopt;
    try {
        return contestOf(*root, lottery);
    } catch (const FieldError& error) {
        *failure = error.field.isEmpty()
                       ? error.reason
                       : QStringLiteral("campo \"%1\": %2").arg(error.field, error.reason);
        return std::nullopt;
    }
}

namespace {

// One Runner per run. It holds the options by reference and a single WebFetch, so every request of
// the run shares its connections, and m_result gathers the statuses as they come.
class Runner
{
public:
    Runner(TForm_Dados& dados, const WebResults::Options& options)
        : m_dados(dados), m_options(options),
          m_fetch(options.baseAddress, options.timeoutSeconds, options.maxAnswerBytes)
    {
    }

    // Reads every lottery's status before any download, so a failure on the second lottery's
    // latest contest stops the run before anything is fetched for the first.
    WebResults::Run run(bool fetch)
    {
        try {
            std::vector<WebResults::Contest> latest;
            for (int lottery : m_options.lotteries) {
                WebResults::LotteryStatus status;
                status.lottery = lottery;
                // A negative value means the stored contests could not be read.
                status.lastStored = ResultImport::highestStoredContest(m_dados, lottery);
                if (status.lastStored < 0)
                    throw Stop{WebResults::Run::Outcome::Failed,
                               QString::fromUtf8("Não foi possível ler os concursos gravados.")};
                // The latest contest is kept whole in latest, at the same index as its status in
                // m_result.lotteries, so fetchAndStore can store it without fetching it again.
                latest.push_back(contest(lottery, 0));
                status.latestPublished = latest.back().contest;
                log(QString::fromUtf8("%1: último concurso gravado %2, último publicado %3.")
                        .arg(WebResults::lotteryName(lottery), ZerosEsquerda(status.lastStored, 4),
                             ZerosEsquerda(status.latestPublished, 4)));
                m_result.lotteries.push_back(status);
                if (m_options.status)
                    m_options.status(status);
            }
            if (fetch)
                fetchAndStore(latest);
            m_result.outcome = WebResults::Run::Outcome::Stored;
        } catch (const Stop& stop) {
            m_result.outcome = stop.outcome;
            // A Stop only comes before storage finishes or from a refused store, so nothing of
            // this run was written.
            m_result.stored = 0;
            m_result.failure = stop.message;
            log(stop.message);
        }
        return m_result;
    }

private:
    struct Stop
    {
        WebResults::Run::Outcome outcome;
        QString message;
    };

    void log(const QString& line) const
    {
        if (m_options.log)
            m_options.log(line);
    }

    bool cancelled() const { return m_options.cancelled && m_options.cancelled(); }

    // "do concurso 0012 da Dupla Sena" or, for the latest, "da Dupla Sena".
    static QString which(int lottery, int number)
    {
        // Contest numbers are written with four digits, so 12 appears as "0012".
        return number > 0 ? QStringLiteral("do concurso %1 da %2")
                                .arg(ZerosEsquerda(number, 4), WebResults::lotteryName(lottery))
                          : QStringLiteral("do último concurso da %1")
                                .arg(WebResults::lotteryName(lottery));
    }

    // The service's path of contest `number` of the lottery, 0 for the latest one.
    static QString pathOf(int lottery, int number)
    {
        // "megasena/12" for contest 12, "megasena" for the latest one.
        return number > 0
                   ? QStringLiteral("%1/%2").arg(WebResults::lotteryPath(lottery)).arg(number)
                   : WebResults::lotteryPath(lottery);
    }

    // Contest `number` of the lottery, 0 for the latest one.
    WebResults::Contest contest(int lottery, int number)
    {
        // Checked before the request, so a run already cancelled sends nothing.
        if (cancelled())
            throw cancel();
        return read(m_fetch.get(pathOf(lottery, number), [this] { return cancelled(); }), lottery,
                    number);
    }

    // Contests first..last of the lottery, fetched a few at once, in order.
    std::vector<WebResults::Contest> contests(int lottery, int first, int last)
    {
        if (cancelled())
            throw cancel();
        QStringList paths;
        for (int number = first; number <= last; ++number)
            paths << pathOf(lottery, number);
        const std::vector<WebFetch::Answer> answers =
            m_fetch.getAll(paths, [this] { return cancelled(); });
        std::vector<WebResults::Contest> read;
        // Answers come back in path order, so contest number sits at index number - first.
        for (int number = first; number <= last; ++number)
            read.push_back(this->read(answers[std::size_t(number - first)], lottery, number));
        return read;
    }

    // The contest an answer holds; a failure throws the user's sentence for it.
    WebResults::Contest read(const WebFetch::Answer& answer, int lottery, int number) const
    {
        using Outcome = WebFetch::Answer::Outcome;
        const QString address = m_fetch.addressOf(pathOf(lottery, number));
        // Transport outcomes are judged first, then the HTTP status, then the content.
        switch (answer.outcome) {
        case Outcome::Received:
            break;
        case Outcome::Cancelled:
            throw cancel();
        case Outcome::NoNetwork:
            throw failure(QString::fromUtf8("Sem conexão com o serviço de resultados: %1. "
                                            "Verifique a conexão com a internet e o endereço "
                                            "nas opções: %2")
                              .arg(answer.error, address));
        case Outcome::TimedOut:
            throw failure(QString::fromUtf8("Tempo de espera esgotado: o serviço não respondeu "
                                            "em %1 segundos ao pedido %2.")
                              .arg(m_options.timeoutSeconds)
                              .arg(which(lottery, number)));
        case Outcome::TooLarge:
            throw failure(QString::fromUtf8("A resposta %1 passa de %2 KB: não é um resultado "
                                            "do serviço.")
                              .arg(which(lottery, number))
                              .arg(m_options.maxAnswerBytes / 1024));
        case Outcome::Failed:
            throw failure(QString::fromUtf8("Falha ao buscar o resultado %1: %2. Endereço: %3")
                              .arg(which(lottery, number), answer.error, address));
        }
        if (answer.status == 403)
            throw failure(QString::fromUtf8(
                "O serviço de resultados da Caixa recusou o pedido (HTTP 403). Ele só atende "
                "conexões feitas do Brasil: fora do país, importe a página de resultados."));
        // For a numbered contest, 404 means it is not published yet; for the latest contest it
        // points to a wrong base address.
        if (answer.status == 404)
            throw failure(number > 0
                              ? QString::fromUtf8("O concurso %1 da %2 ainda não foi "
                                                  "publicado (HTTP 404).")
                                    .arg(ZerosEsquerda(number, 4), WebResults::lotteryName(lottery))
                              : QString::fromUtf8("O serviço não tem resultados da %1 "
                                                  "(HTTP 404): confira o endereço nas "
                                                  "opções: %2")
                                    .arg(WebResults::lotteryName(lottery), address));
        if (answer.status != 200)
            throw failure(QString::fromUtf8("O serviço respondeu HTTP %1 ao pedido %2.")
                              .arg(answer.status)
                              .arg(which(lottery, number)));
        QString why;
        std::optional<WebResults::Contest> read =
            WebResults::readContest(answer.body, lottery, &why);
        // An answer for a different numero than the one asked for counts as invalid.
        if (read && number > 0 && read->contest != number)
            why =
                QStringLiteral("campo \"numero\": %1 em vez de %2").arg(read->contest).arg(number);
        if (!why.isEmpty())
            throw failure(
                QString::fromUtf8("Resposta inválida %1: %2.").arg(which(lottery, number), why));
        // Reached only with why empty.
        return std::move(*read);
    }

    // With 10 stored and 17 published, total is 7. Contests 11 to 14 are fetched together, then 15
    // and 16, and 17 comes from latest. Every batch then goes to storeContests in a single call.
    void fetchAndStore(std::vector<WebResults::Contest>& latest)
    {
        int total = 0;
        for (const WebResults::LotteryStatus& status : m_result.lotteries) {
            // max keeps a service that is behind the database from lowering the total of the other
            // lotteries.
            total += std::max(0, status.latestPublished - status.lastStored);
            // A service behind the database (another source stored newer contests) has nothing
            // to give for that lottery.
            if (status.latestPublished < status.lastStored)
                log(QString::fromUtf8("%1: o serviço informa o concurso %2, anterior ao último "
                                      "gravado (%3): nada a buscar.")
                        .arg(WebResults::lotteryName(status.lottery),
                             ZerosEsquerda(status.latestPublished, 4),
                             ZerosEsquerda(status.lastStored, 4)));
        }
        if (total == 0) {
            log(QString::fromUtf8("Nenhum concurso novo: os resultados estão em dia."));
            return;
        }
        std::vector<ResultImport::LotteryRows> batches;
        int done = 0;
        for (std::size_t i = 0; i < m_result.lotteries.size(); ++i) {
            const WebResults::LotteryStatus& status = m_result.lotteries[i];
            // Only lotteries behind the service are skipped; one that is level with it still adds
            // a batch with no rows.
            if (status.latestPublished < status.lastStored)
                continue;
            ResultImport::LotteryRows batch;
            batch.lottery = status.lottery;
            const auto take = [&batch](WebResults::Contest& contest) {
                for (ResultRow& row : contest.rows)
                    batch.rows.push_back(std::move(row));
            };
            // The loop stops before latestPublished, which comes from latest.
            for (int first = status.lastStored + 1; first < status.latestPublished;) {
                const int last =
                    std::min(first + WebFetch::Connections - 1, status.latestPublished - 1);
                // Progress is reported for a whole group before the group is fetched.
                for (int number = first; number <= last; ++number)
                    if (m_options.progress)
                        m_options.progress(++done, total);
                for (WebResults::Contest& contest : contests(status.lottery, first, last))
                    take(contest);
                first = last + 1;
            }
            // The latest contest came with the first answer.
            if (status.latestPublished > status.lastStored) {
                if (m_options.progress)
                    m_options.progress(++done, total);
                // The rows are moved out of latest[i], which is not read again.
                take(latest[i]);
            }
            log(QString::fromUtf8("%1: %2 concursos recebidos.")
                    .arg(WebResults::lotteryName(status.lottery))
                    .arg(status.latestPublished - status.lastStored));
            batches.push_back(std::move(batch));
        }
        // The last cancellation check, made before anything is written.
        if (cancelled())
            throw cancel();
        if (m_options.storing)
            m_options.storing();
        log(m_options.statistics
                ? QString::fromUtf8("Gravando %1 concursos e contando as estatísticas...")
                      .arg(total)
                : QString::fromUtf8("Gravando %1 concursos...").arg(total));
        if (m_options.progress)
            m_options.progress(total, total);
        // A refusal names the batch and the row that were refused; "Nada foi gravado" tells the
        // user that none of the batches were stored.
        if (const std::optional<ResultImport::Refusal> refusal = ResultImport::storeContests(
                m_dados, batches, m_options.statistics, m_options.keepAlive)) {
            QString where;
            // The indices are checked first, so a refusal that points outside the batches gets no
            // location.
            if (refusal->batch < batches.size() &&
                refusal->row < batches[refusal->batch].rows.size()) {
                const ResultRow& row = batches[refusal->batch].rows[refusal->row];
                where = QStringLiteral(" (%1, concurso %2)")
                            .arg(WebResults::lotteryName(batches[refusal->batch].lottery),
                                 ZerosEsquerda(row.contest, 4));
            }
            throw failure(QString::fromUtf8("Nada foi gravado%1: %2.").arg(where, refusal->reason));
        }
        // Only a store that went through sets stored, to the count of new contests.
        m_result.stored = total;
        log(QString::fromUtf8("%1 concursos gravados.").arg(total));
    }

    static Stop failure(const QString& message)
    {
        return Stop{WebResults::Run::Outcome::Failed, message};
    }

    static Stop cancel()
    {
        return Stop{WebResults::Run::Outcome::Cancelled,
                    QString::fromUtf8("Busca cancelada: nenhum concurso foi gravado.")};
    }

    TForm_Dados& m_dados;
    const WebResults::Options& m_options;
    WebFetch m_fetch;
    WebResults::Run m_result;
};

} // namespace

// The Runner is a temporary, so keeping options by reference holds only for the length of this
// call.
WebResults::Run WebResults::run(TForm_Dados& dados, const Options& options, bool fetch)
{
    return Runner(dados, options).run(fetch);
}
