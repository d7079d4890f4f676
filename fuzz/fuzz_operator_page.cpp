// The operator's result page: any bytes, read as the import reads a page (Windows-1252).
#include "common/win1252.h"
#include "fuzz_support.h"
#include "results/operator_page.h"

// Feeds any bytes, decoded as Windows-1252 and split into lines, to the page reader. It checks
// that the lottery is 0, 26 or 60, that each contest has one draw row on a 60 page and two
// otherwise, and that every cell is no longer than its line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = Fuzz::lines(Win1252::decode(Fuzz::bytes(data, size)));
    const OperatorPage::Page page = OperatorPage::parse(lines);
    Fuzz::require(page.lottery == 0 || page.lottery == 26 || page.lottery == 60, "lottery");
    for (const OperatorPage::Contest& contest : page.contests) {
        const size_t draws = page.lottery == 60 ? 1 : 2;
        Fuzz::require(contest.rows.size() == draws, "draws per contest");
    }
    for (const QString& line : lines) {
        const QString cell = OperatorPage::cellOf(line);
        Fuzz::require(cell.size() <= line.size(), "cell inside its line");
    }
    return 0;
}
