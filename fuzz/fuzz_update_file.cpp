// The fixed-width update file: the index of its records and the conversion of every line.
#include "common/win1252.h"
#include "fuzz_support.h"
#include "results/update_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes are decoded as Windows-1252 and split as the readers split them, so the index and
    // the per-line conversion see the same lines.
    const QStringList lines = Fuzz::lines(Win1252::decode(Fuzz::bytes(data, size)));
    const UpdateFile::Index index(lines);
    for (const QString& line : lines) {
        const QString padded = UpdateFile::paddedLine(line);
        Fuzz::require(padded.size() >= UpdateFile::LineWidth, "padded width");
        // The contest number is the first six characters of the padded line; a prefix that is not
        // a number gives 0.
        const int contest = padded.left(6).toInt();
        // Every line is tried under each of the three draw codes, whatever record it really is.
        for (const int drawCode : {1, 2, 60}) {
            QString reason;
            const auto row = UpdateFile::toRow(padded, drawCode, &reason);
            Fuzz::require(row.has_value() || !reason.isEmpty(), "a refused line says why");
            const int code = UpdateFile::recordCode(drawCode);
            // The line number is checked only where the index holds that record; it counts from 1,
            // so it must lie within the line count.
            if (index.find(contest, code))
                Fuzz::require(index.lineNumber(contest, code) >= 1 &&
                                  index.lineNumber(contest, code) <= lines.size(),
                              "line number of a record");
        }
    }
    return 0;
}
