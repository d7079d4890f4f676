/*
 * Builds import test inputs in the shapes the import reads and works out the rows it should store.
 * The inputs are operator HTML pages in Windows-1252, fixed-width update files, zip archives and
 * JSON service answers. The expected TAB_100 rows are pipe-joined text that tests compare with
 * what ImportDatabase::rows() reads back, and frequencyMismatches recounts number combinations
 * from TAB_100 against a frequency table. ResultsService and FtpServer run python3 child processes
 * that serve a temporary folder, filled through put(), and read the port from the first output
 * line. Lottery 60 has one draw per contest; any other value expects each contest as two
 * consecutive entries, drawCode 1 then 2.
 */
#include "tst_result_import_support.h"

#include "common/config_file.h"
#include "common/win1252.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "statistics/combinations.h"
#include "statistics/frequency_tables.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>

#include <csignal>
#include <map>
#include <sys/stat.h>

#include <zip.h>

namespace {

// Pads to at least two digits, so 5 becomes "05"; a value of 100 or more keeps all its digits.
QString number2(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// An absent tier is written as the text 0,00 rather than through Money.
QString money(const std::optional<HistoryDraw::Tier>& tier)
{
    return tier ? tier->prize.toDisplayText() : QStringLiteral("0,00");
}

QString winners(const std::optional<HistoryDraw::Tier>& tier)
{
    return QString::number(tier ? tier->winners : 0);
}

QString estimate(const HistoryDraw& draw)
{
    return draw.estimate ? draw.estimate->toDisplayText() : QStringLiteral("0,00");
}

} // namespace

// Builds one table row's cells. For lottery 60 there are 19 cells: contest, date, six numbers, a
// fixed collection amount, three winner/prize pairs, "SIM", two zero cells and the estimate. For
// the pair case there are 26, and `second` must not be null.
QStringList ImportFixtures::contestCells(int lottery, const HistoryDraw& first,
                                         const HistoryDraw* second)
{
    QStringList cells{QString::number(first.contest), first.date.toString("dd/MM/yyyy")};
    for (int n : first.numbers)
        cells << number2(n);
    cells << QStringLiteral("1.234.567,89") << winners(first.six) << money(first.six);
    // The first draw's five- and four-hit tiers are written only in this branch.
    if (lottery == 60) {
        cells << winners(first.five) << money(first.five) << winners(first.four)
              << money(first.four) << QStringLiteral("SIM") << QStringLiteral("0,00")
              << QStringLiteral("0,00") << estimate(first);
        return cells;
    }
    // Pair case: after a fixed city and state come the second draw's numbers and all three of its
    // tiers, and the estimate is the second draw's. The first draw's five- and four-hit tiers and
    // its estimate do not appear.
    cells << QStringLiteral("SAO PAULO") << QStringLiteral("SP");
    for (int n : second->numbers)
        cells << number2(n);
    cells << winners(second->six) << money(second->six) << winners(second->five)
          << money(second->five) << winners(second->four) << money(second->four)
          << estimate(*second);
    return cells;
}

// Each element goes on its own line, joined by lineEnd and followed by a final lineEnd, so a test
// can pick "\r\n" or "\n" and get the same page otherwise.
QByteArray ImportFixtures::pageWithCells(const QString& title, const QStringList& cellLines,
                                         const QByteArray& lineEnd)
{
    QStringList lines{QStringLiteral("<html>"),
                      QStringLiteral("<head>"),
                      QStringLiteral("<title>%1</title>").arg(title),
                      QStringLiteral("</head>"),
                      QStringLiteral("<body>"),
                      QStringLiteral("<table>"),
                      QStringLiteral("<tr><th>Concurso</th></tr>")};
    lines << cellLines << QStringLiteral("</table>") << QStringLiteral("</body></html>");
    return Win1252::encode(lines.join(QString::fromLatin1(lineEnd)) + QString::fromLatin1(lineEnd));
}

// For the pair case each loop pass uses draws[i] and draws[i + 1] and skips the second, so the
// vector must hold whole pairs in order.
QByteArray ImportFixtures::operatorPage(int lottery, const std::vector<HistoryDraw>& draws,
                                        const QByteArray& lineEnd)
{
    QStringList lines;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const bool dupla = lottery != 60;
        const QStringList cells = contestCells(lottery, draws[i], dupla ? &draws[i + 1] : nullptr);
        if (dupla)
            ++i;
        lines << QStringLiteral("<tr>");
        for (const QString& cell : cells)
            lines << QStringLiteral("<td>%1</td>").arg(cell);
        lines << QStringLiteral("</tr>");
    }
    return pageWithCells(lottery == 60 ? QStringLiteral("Resultado da Mega-sena")
                                       : QStringLiteral("Resultado da Dupla Sena"),
                         lines, lineEnd);
}

// Fixed-width record, 120 characters when every value fits its width: contest (6), draw code (3),
// yyyyMMdd date (8), six two-digit numbers (12), winner counts of widths 3, 6 and 9, three prizes
// right-justified to 14, a 30-character label and a final X.
QString ImportFixtures::updateLine(const HistoryDraw& draw)
{
    auto cents = [](const std::optional<HistoryDraw::Tier>& tier) {
        return (tier ? tier->prize : Money()).toDisplayText().rightJustified(14, QLatin1Char(' '));
    };
    auto count = [](const std::optional<HistoryDraw::Tier>& tier, int width) {
        return QStringLiteral("%1").arg(tier ? tier->winners : 0, width, 10, QLatin1Char('0'));
    };
    QString line = QStringLiteral("%1").arg(draw.contest, 6, 10, QLatin1Char('0'));
    // drawCode 60 gives "600"; drawCode 1 gives "261" and drawCode 2 gives "262".
    line += draw.drawCode == 60 ? QStringLiteral("600") : QStringLiteral("26%1").arg(draw.drawCode);
    line += draw.date.toString(QStringLiteral("yyyyMMdd"));
    for (int n : draw.numbers)
        line += number2(n);
    // QString::arg pads but never cuts, so a count wider than its field pushes every later column
    // right.
    line += count(draw.six, 3) + count(draw.five, 6) + count(draw.four, 9);
    line += cents(draw.six) + cents(draw.five) + cents(draw.four);
    line += QStringLiteral("Concurso %1").arg(draw.contest).leftJustified(30, QLatin1Char(' '));
    return line + QLatin1Char('X');
}

// Every record, the last included, ends with CRLF.
QByteArray ImportFixtures::updateFile(const std::vector<HistoryDraw>& draws)
{
    QString text;
    for (const HistoryDraw& draw : draws)
        text += updateLine(draw) + QStringLiteral("\r\n");
    return Win1252::encode(text);
}

// Keeps the input order; both bounds are inclusive, and first > last gives an empty vector.
std::vector<HistoryDraw> ImportFixtures::contests(const std::vector<HistoryDraw>& draws, int first,
                                                  int last)
{
    std::vector<HistoryDraw> chosen;
    for (const HistoryDraw& draw : draws)
        if (draw.contest >= first && draw.contest <= last)
            chosen.push_back(draw);
    return chosen;
}

// ZIP_TRUNCATE replaces any archive already at `path`.
void ImportFixtures::writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& members,
                              const QStringList& links)
{
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    // libzip reads the data when the archive is closed: `members` outlives zip_close.
    for (const auto& [name, content] : members) {
        // A zero freep argument tells libzip not to free the QByteArray's buffer, which it does
        // not own.
        zip_source_t* source = zip_source_buffer(archive, content.constData(),
                                                 static_cast<zip_uint64_t>(content.size()), 0);
        QVERIFY(source);
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        // A link is a member whose Unix mode says so and whose content is the link's target.
        if (links.contains(name))
            QCOMPARE(zip_file_set_external_attributes(archive, zip_uint64_t(index), 0,
                                                      ZIP_OPSYS_UNIX,
                                                      zip_uint32_t(S_IFLNK | 0777) << 16),
                     0);
    }
    // Closing is where libzip writes the archive; a nonzero result fails the test.
    QCOMPARE(zip_close(archive), 0);
}

// Missing parent folders are created first; opening WriteOnly truncates an existing file.
void ImportFixtures::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// TAB_100 rows as ImportDatabase::rows() shows them, expected from the history.
namespace {

// A double as Java writes it, the way the service does: the shortest decimal, at least one
// fractional digit, and from 10^7 on a mantissa and an exponent ("3.5E7").
QString serviceNumber(Money value)
{
    QString text = value.toDecimalText();
    // Trailing zeros go but one fractional digit stays: "1500.50" becomes "1500.5" and "1500.00"
    // becomes "1500.0".
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // A point at index 7 or lower means at most seven integer digits, below 10^7, written as is.
    if (point <= 7)
        return text;
    QString digits = text.left(point) + text.mid(point + 1);
    while (digits.size() > 2 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    // Worked case: "35000000.0" has its point at 8, digits "350000000" trim to "35", giving
    // "3.5E7". The size > 2 guard keeps "10" for 10000000.0, giving "1.0E7".
    return digits.left(1) + QLatin1Char('.') + digits.mid(1) + QStringLiteral("E%1").arg(point - 1);
}

// Gives a JSON array of quoted two-digit strings, such as ["04","15",...].
QString numberList(const std::array<int, 6>& numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << QLatin1Char('"') + number2(n) + QLatin1Char('"');
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

// Tier codes 1 to 3 come from the first draw and 5 to 8 from the second. Absent tiers are left out
// of listaRateioPremio instead of being written as zero.
QByteArray ImportFixtures::serviceAnswer(int lottery, const HistoryDraw& first,
                                         const HistoryDraw* second)
{
    QStringList tiers;
    auto tier = [&tiers](int faixa, const char* hits, const std::optional<HistoryDraw::Tier>& t) {
        // Winner count and prize go in as bare JSON numbers; the prize uses the service's double
        // format.
        if (t)
            tiers << QStringLiteral("{\"descricaoFaixa\":\"%1\",\"faixa\":%2,"
                                    "\"numeroDeGanhadores\":%3,\"valorPremio\":%4}")
                         .arg(QLatin1String(hits))
                         .arg(faixa)
                         .arg(t->winners)
                         .arg(serviceNumber(t->prize));
    };
    tier(1, "6 acertos", first.six);
    tier(2, "5 acertos", first.five);
    tier(3, "4 acertos", first.four);
    if (second) {
        tier(5, "6 acertos", second->six);
        tier(6, "5 acertos", second->five);
        tier(7, "4 acertos", second->four);
        // A tier the import does not store.
        tier(8, "3 acertos", HistoryDraw::Tier{12, Money::fromCents(250)});
    }
    // The estimate always comes from the first draw and is 0.0 when unknown. acumulado below is
    // true only when the six-hit tier exists with zero winners. The draw-order and sorted number
    // lists get the same array, and the previous and next contests are contest − 1 and + 1.
    const Money estimate = first.estimate.value_or(Money());
    return QStringLiteral(
               "{\"acumulado\":%1,\"dataApuracao\":\"%2\",\"dezenasSorteadasOrdemSorteio\":%3,"
               "\"listaDezenas\":%3,\"listaDezenasSegundoSorteio\":%4,"
               "\"listaMunicipioUFGanhadores\":[],\"listaRateioPremio\":[%5],"
               "\"localSorteio\":\"ESPA\u00c7O DA SORTE\",\"numero\":%6,"
               "\"numeroConcursoAnterior\":%7,\"numeroConcursoProximo\":%8,"
               "\"tipoJogo\":\"%9\",\"valorAcumuladoProximoConcurso\":0.0,"
               "\"valorEstimadoProximoConcurso\":%10}")
        .arg(first.six && first.six->winners == 0 ? "true" : "false",
             first.date.toString(QStringLiteral("dd/MM/yyyy")), numberList(first.numbers),
             second ? numberList(second->numbers) : QStringLiteral("null"), tiers.join(','),
             QString::number(first.contest), QString::number(first.contest - 1),
             QString::number(first.contest + 1),
             lottery == 60 ? QStringLiteral("MEGA_SENA") : QStringLiteral("DUPLA_SENA"))
        .arg(serviceNumber(estimate))
        .toUtf8();
}

namespace {

// A TAB_100 row as ImportDatabase::rows() shows it: the six hits of the contest's first draw
// in P16, the five and four hits of `tiers`, the estimate (0,00 when unknown).
QString rowText(const HistoryDraw& draw, const HistoryDraw& first, const HistoryDraw& tiers,
                const std::optional<Money>& estimate)
{
    auto tier = [](const std::optional<HistoryDraw::Tier>& t) {
        return QString::number(t ? t->winners : 0) + QLatin1Char(' ') +
               (t ? t->prize : Money()).toDisplayText();
    };
    QStringList numbers;
    for (int n : draw.numbers)
        numbers << QString::number(n);
    // Field order matches ImportDatabase::rows(): contest, draw code, ISO date, space-joined
    // numbers, then P16, P26, P25 and P24 as "winners prize", then the OBSERV text.
    return QStringList{QString::number(draw.contest),
                       QString::number(draw.drawCode),
                       draw.date.toString(Qt::ISODate),
                       numbers.join(' '),
                       tier(first.six),
                       tier(draw.six),
                       tier(tiers.five),
                       tier(tiers.four),
                       QStringLiteral("Estimativa: ") + estimate.value_or(Money()).toDisplayText()}
        .join('|');
}

} // namespace

// Expected rows after a service import: each entry keeps its own five- and four-hit tiers, and
// both draws of a contest carry the first draw's estimate.
QStringList ImportFixtures::expectedServiceRows(const std::vector<HistoryDraw>& draws)
{
    QStringList rows;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        // A drawCode 2 entry takes P16 from the entry before it, so it must never be first in the
        // vector.
        const HistoryDraw& first = draws[i].drawCode == 2 ? draws[i - 1] : draws[i];
        rows << rowText(draws[i], first, draws[i], first.estimate);
    }
    return rows;
}

// Expected rows after a page or file import. For the pair case a drawCode 1 entry takes its five-
// and four-hit tiers and its estimate from the following entry, since contestCells writes those
// only for the second draw.
QStringList ImportFixtures::expectedRows(int lottery, const std::vector<HistoryDraw>& draws)
{
    QStringList rows;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const HistoryDraw& draw = draws[i];
        const HistoryDraw& first = draw.drawCode == 2 ? draws[i - 1] : draw;
        // For lottery 60, or a drawCode 2 entry, the entry is its own source.
        const HistoryDraw& second =
            lottery == 60 ? draw : (draw.drawCode == 1 ? draws[i + 1] : draw);
        rows << rowText(draw, first, second, second.estimate);
    }
    return rows;
}

// Same cells as operatorPage without the <tr> wrapping, stepping two entries per contest in the
// pair case.
QStringList ImportFixtures::pageCells(int lottery, const std::vector<HistoryDraw>& draws)
{
    QStringList cells;
    for (std::size_t i = 0; i < draws.size(); i += lottery == 60 ? 1 : 2)
        cells << contestCells(lottery, draws[i], lottery == 60 ? nullptr : &draws[i + 1]);
    return cells;
}

// One <td> per line and no <tr>, so tests can build malformed or unusual layouts for
// pageWithCells.
QStringList ImportFixtures::asLines(const QStringList& cells)
{
    QStringList lines;
    for (const QString& cell : cells)
        lines << QStringLiteral("<td>%1</td>").arg(cell);
    return lines;
}

// Lottery 60 selects draw codes 60 and up, anything else codes 26 and below. Ordering by contest
// then draw code puts each pair's draws in sequence, and BETWEEN makes both bounds inclusive.
QStringList ImportDatabase::rows(int lottery, int first, int last)
{
    Fb::Transaction transaction(dados().fastPath());
    Fb::Statement select(transaction,
                         QStringLiteral("SELECT CONCURSO, SORTEIO, DTA_SORTEIO, D1, D2, D3, D4, "
                                        "D5, D6, QTD_P16, VAL_P16, QTD_P26, VAL_P26, QTD_P25, "
                                        "VAL_P25, QTD_P24, VAL_P24, OBSERV FROM TAB_100 WHERE %1 "
                                        "AND CONCURSO BETWEEN ? AND ? ORDER BY CONCURSO, SORTEIO")
                             .arg(lottery == 60 ? "SORTEIO >= 60" : "SORTEIO <= 26"));
    select.setInt(0, first);
    select.setInt(1, last);
    select.execute();
    QStringList rows;
    while (select.fetch()) {
        QStringList fields;
        fields << QString::number(select.intAt(0)) << QString::number(select.intAt(1))
               << select.dateAt(2).toString(Qt::ISODate);
        QStringList numbers;
        for (int i = 3; i < 9; ++i)
            numbers << QString::number(select.intAt(i));
        fields << numbers.join(' ');
        // Columns 9, 11, 13 and 15 are counts, each followed by its value, for P16, P26, P25 and
        // P24.
        for (int i = 9; i < 17; i += 2)
            fields << QString::number(select.intAt(i)) + QLatin1Char(' ') +
                          select.moneyAt(i + 1).toDisplayText();
        fields << select.textAt(17);
        rows << fields.join('|');
    }
    return rows;
}

// A missing key reads as "<absent>", so tests can tell it apart from a key stored with an empty
// value.
QString ImportDatabase::config(const QString& key)
{
    return ConfigFile(ConfigFile::pathIn(folder().path()))
        .readString(QStringLiteral("UPDATES"), key, QStringLiteral("<absent>"));
}

void ImportDatabase::setConfig(const QString& key, const QString& value)
{
    QVERIFY(ConfigFile(ConfigFile::pathIn(folder().path()))
                .writeString(QStringLiteral("UPDATES"), key, value));
}

QStringList ImportDatabase::frequencyMismatches(int lottery, int size)
{
    return ::frequencyMismatches(dados(), lottery, size);
}

// Recounts every size-number combination of each stored draw. A combination's key is its numbers
// plus draw code, and its value carries the count and the latest contest seen. The result lists
// each expected row missing from or different in the frequency table and each table row with QUANT
// ≠ 0 that does not match. An empty list means the two agree.
QStringList frequencyMismatches(TForm_Dados& dados, int lottery, int size)
{
    const std::vector<int> codes = Lottery(lottery).drawCodes();
    // Draw codes are inlined as SQL text: "60" when the lottery has a single code, otherwise "1,
    // 2".
    const QString codeList = codes.size() == 1 ? QStringLiteral("60") : QStringLiteral("1, 2");
    Fb::Transaction transaction(dados.fastPath());
    std::map<QString, QString> expected;
    {
        Fb::Statement draws(transaction,
                            QStringLiteral("SELECT CONCURSO, SORTEIO, DTA_SORTEIO, D1, D2, D3, D4, "
                                           "D5, D6 FROM TAB_100 WHERE SORTEIO IN (%1) "
                                           "ORDER BY CONCURSO, SORTEIO")
                                .arg(codeList));
        draws.execute();
        std::map<QString, std::pair<int, QString>> counted;
        while (draws.fetch()) {
            const int contest = static_cast<int>(draws.intAt(0));
            // Ends in the contest padded to six digits, matching what is expected in OBSERV.
            const QString last = QStringLiteral("%1|%2|%3")
                                     .arg(contest)
                                     .arg(draws.dateAt(2).toString(Qt::ISODate))
                                     .arg(contest, 6, 10, QLatin1Char('0'));
            // Positions are 1-based, so position p reads column D<p> at index 3 + p − 1. With size
            // 2 and a draw of 5 10 20 …, one key is "5 10|60".
            Combinations::forEach(6, size, [&](const Combinations::Tuple& positions) {
                QStringList numbers;
                for (int i = 0; i < size; ++i)
                    numbers << QString::number(draws.intAt(3 + positions[i] - 1));
                auto& entry = counted[numbers.join(' ') + '|' + QString::number(draws.intAt(1))];
                ++entry.first;
                entry.second = last;
            });
        }
        for (const auto& [key, value] : counted)
            expected[key] = key + '|' + QString::number(value.first) + '|' + value.second;
    }
    std::map<QString, QString> found;
    QStringList numberColumns;
    for (int i = 1; i <= size; ++i)
        numberColumns << QStringLiteral("D%1").arg(i);
    // Rows with QUANT 0 are skipped, so a combination zeroed in the table does not count as found.
    Fb::Statement rows(transaction,
                       QStringLiteral("SELECT %1, SORTEIO, QUANT, ULT_CONC, DTA_ULT, OBSERV FROM "
                                      "%2 WHERE QUANT <> 0 AND SORTEIO IN (%3)")
                           .arg(numberColumns.join(", "), Frequencias::tableName(size), codeList));
    rows.execute();
    while (rows.fetch()) {
        QStringList numbers;
        for (int i = 0; i < size; ++i)
            numbers << QString::number(rows.intAt(i));
        const QString key = numbers.join(' ') + '|' + QString::number(rows.intAt(size));
        found[key] = QStringList{key, QString::number(rows.intAt(size + 1)),
                                 QString::number(rows.intAt(size + 2)),
                                 rows.dateAt(size + 3).toString(Qt::ISODate), rows.textAt(size + 4)}
                         .join('|');
    }
    // A row present on both sides but different is reported twice, once as expected and once as
    // found.
    QStringList mismatches;
    for (const auto& [key, row] : expected)
        if (found.count(key) == 0 || found[key] != row)
            mismatches << "expected " + row;
    for (const auto& [key, row] : found)
        if (expected.count(key) == 0 || expected[key] != row)
            mismatches << "found " + row;
    return mismatches;
}

// The probe closes when destroyed on return, leaving a port that was free and now has no listener.
// serverPort() is 0 if listen failed.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Passes the temporary folder to the script and waits up to 20 s for its first output. qFatal ends
// the whole test run, not just one test.
ResultsService::ResultsService()
{
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(APURADOR_RESULTS_TESTS_DIR "/results_service.py"), m_dir.path()});
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(20000))
        qFatal("results_service.py did not start");
    // The script must print its port as the first line; stderr is discarded, so its messages are
    // lost.
    m_port = m_process.readLine().trimmed().toInt();
    if (m_port <= 0)
        qFatal("results_service.py gave no port");
}

ResultsService::~ResultsService()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

// `path` is relative to the served folder, and subfolders are created as needed.
void ResultsService::put(const QString& path, const QByteArray& content)
{
    const QString file = QDir(m_dir.path()).filePath(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ImportFixtures::writeFile(file, content);
}

// Writes one answer per contest in [first, last] under megasena/ or duplasena/, and also as
// "latest" for the last contest.
void ResultsService::publish(int lottery, const std::vector<HistoryDraw>& draws, int first,
                             int last)
{
    const QString folder = lottery == 60 ? QStringLiteral("megasena") : QStringLiteral("duplasena");
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const HistoryDraw& draw = draws[i];
        // A drawCode 2 entry is skipped because serviceAnswer already took it as draws[i + 1] of
        // its pair.
        if (draw.drawCode == 2 || draw.contest < first || draw.contest > last)
            continue;
        const QByteArray answer =
            ImportFixtures::serviceAnswer(lottery, draw, lottery == 60 ? nullptr : &draws[i + 1]);
        put(folder + QLatin1Char('/') + QString::number(draw.contest), answer);
        if (draw.contest == last)
            put(folder + QStringLiteral("/latest"), answer);
    }
}

// The server binds a port of the system's choosing and writes it on its first line: no other
// process can take the port between the choice and the bind.
FtpServer::FtpServer(const QString& user, const QString& password)
{
    // perm "elr" lets the user change folder, list and download only, from the given folder.
    static const char* const serve = R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
user, password, folder = sys.argv[1:4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, folder, perm="elr")
FTPHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)";
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromLatin1(serve), user, password, m_dir.path()});
    if (!m_process.waitForStarted())
        qFatal("pyftpdlib did not start");
    // Polls in 1 s steps for up to 30 s, stopping early if the process exits before printing its
    // port.
    const QDeadlineTimer deadline(30000);
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running &&
           !deadline.hasExpired())
        m_process.waitForReadyRead(1000);
    bool number = false;
    m_port = m_process.readLine().trimmed().toInt(&number);
    if (!number || m_process.state() != QProcess::Running)
        qFatal("pyftpdlib did not start listening");
}

FtpServer::~FtpServer()
{
    // Asks the server to stop, and kills it only if it has not exited within 5 s.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

// Unlike ResultsService::put, no folders are created, so `name` must be in the root or in a folder
// that already exists.
void FtpServer::put(const QString& name, const QByteArray& content)
{
    QFile file(QDir(m_dir.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Only the soft limit is changed; the previous limits are kept in m_previous and restored by the
// destructor.
FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process. This disposition is not restored by the destructor.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
}
