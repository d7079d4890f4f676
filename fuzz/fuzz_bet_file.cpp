// A whole bet file, as the import reads it: every line comes out bounded, without its line
// end, and a bet is read from a line only when the line is not cut.
#include "fuzz_support.h"
#include "pools/apostas.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray content = Fuzz::bytes(data, size);
    QBuffer file(&content);
    file.open(QIODevice::ReadOnly);
    qsizetype lines = 0;
    const bool read = Apostas::leLinhas(file, [&](const QByteArray& line, bool longa) {
        ++lines;
        Fuzz::require(line.size() <= Apostas::ComprimentoMaximoLinha, "line bounded");
        Fuzz::require(!longa || line.size() == Apostas::ComprimentoMaximoLinha,
                      "a long line comes cut at the bound");
        Fuzz::require(!line.contains('\n') && !line.contains('\r'), "no line end inside");
        if (Apostas::apostaDaLinha(line, 60))
            Fuzz::require(line.size() >= 12, "a bet needs twelve characters");
    });
    Fuzz::require(read, "a buffer always reads");
    // A line ends at CR, at LF or at a CR LF pair: never more lines than ends, plus one.
    Fuzz::require(lines <= content.count('\n') + content.count('\r') + 1, "line count");
    return 0;
}
