// Speed of reading the operator's whole page of each lottery: the Dupla Sena page of the real
// history in the older layout and the real Mega-Sena page in the later one, read as the import
// reads them (the table of the page, its header and columns mapped onto contests). The floor is
// libxml2's HTML parser going through the same text with no handler at all: the ratio is what
// the table and the mapping add to the parsing itself.
// Prints the figures, then one name=value line each so runs can be compared.
#include "bench_support.h"
#include "common/win1252.h"
#include "results/operator_page.h"
#include "results/result_import.h"
#include "tst_result_import_support.h"

#include <libxml/HTMLparser.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

using Bench::require;

namespace {

constexpr int Runs = 5;

// The least processor time of a few runs: the machine is shared, and the least is the run
// that others disturbed least.
double leastSeconds(const std::function<void()>& work)
{
    double least = 1e9;
    for (int run = 0; run < Runs; ++run)
        least = std::min(least, Bench::cpuSeconds(work));
    return least;
}

void parseWithoutHandler(const QByteArray& utf8)
{
    htmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    htmlParserCtxtPtr parser =
        htmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    require(parser != nullptr, "analisador HTML");
    htmlCtxtUseOptions(parser, HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                   HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC);
    constexpr qsizetype Chunk = 64 * 1024;
    for (qsizetype at = 0; at < utf8.size(); at += Chunk)
        htmlParseChunk(parser, utf8.constData() + at,
                       static_cast<int>(std::min(Chunk, utf8.size() - at)), 0);
    htmlParseChunk(parser, nullptr, 0, 1);
    htmlFreeParserCtxt(parser);
}

struct Figures
{
    double read;
    double floor;
};

Figures measure(const QByteArray& page, int lottery, int contests)
{
    const QStringList lines = ResultImport::textLines(Win1252::decode(page));
    const QByteArray utf8 = lines.join(QLatin1Char('\n')).toUtf8();
    Figures figures{};
    figures.read = leastSeconds([&] {
        const OperatorPage::Page read = OperatorPage::parse(lines);
        require(read.lottery == lottery && read.failure.isEmpty(), "página lida");
        require(static_cast<int>(read.contests.size()) == contests, "concursos da página");
    });
    figures.floor = leastSeconds([&] { parseWithoutHandler(utf8); });
    std::printf("Leitura da página %s (%d concursos, %.1f MB): %.3f s de processador; só o "
                "analisador HTML %.3f s (%.2f vezes)\n",
                lottery == 60 ? "da Mega-Sena" : "da Dupla Sena", contests, page.size() / 1e6,
                figures.read, figures.floor, figures.read / figures.floor);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<HistoryDraw> dupla = ResultsHistory::load(26);
    const Figures ds = measure(ImportFixtures::operatorPage(26, dupla), 26, dupla.back().contest);
    QFile mega(QDir(ResultsHistory::fixturesFolder())
                   .filePath(QStringLiteral("../operator-pages/d_megasc_2340.htm")));
    require(mega.open(QIODevice::ReadOnly), "página da Mega-Sena");
    const Figures ms = measure(mega.readAll(), 60, 2340);
    std::printf("page_reader_ds_s=%.4f\n", ds.read);
    std::printf("page_reader_ds_floor_s=%.4f\n", ds.floor);
    std::printf("page_reader_ds_ratio=%.2f\n", ds.read / ds.floor);
    std::printf("page_reader_ms_s=%.4f\n", ms.read);
    std::printf("page_reader_ms_floor_s=%.4f\n", ms.floor);
    std::printf("page_reader_ms_ratio=%.2f\n", ms.read / ms.floor);
    return 0;
}
