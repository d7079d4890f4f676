// The table of an HTML page on hostile markup (the results table window reads any page): cells
// stay within their bound and their lines, spans are at least one, and a cell too long stops
// reading with a failure.
#include "common/win1252.h"
#include "fuzz_support.h"
#include "results/page_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = Fuzz::lines(Win1252::decode(Fuzz::bytes(data, size)));
    const PageTable::Table table = PageTable::read(lines);
    for (const PageTable::Row& row : table.rows) {
        Fuzz::require(row.line >= 0 && row.line <= lines.size(), "row inside the page");
        for (const PageTable::Cell& cell : row.cells) {
            Fuzz::require(cell.text.size() <= PageTable::MaxCellLength, "cell bounded");
            Fuzz::require(cell.line >= 0 && cell.line <= lines.size(), "cell inside the page");
            Fuzz::require(cell.rowSpan >= 1 && cell.colSpan >= 1, "spans at least one");
        }
    }
    return 0;
}
