// One line of a bet file, for both lotteries: a bet read from it is six ascending numbers
// within the lottery, the same as its first twelve characters say.
#include "fuzz_support.h"
#include "pools/apostas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray line = Fuzz::bytes(data, size);
    for (const int highest : {50, 60}) {
        const auto bet = Apostas::apostaDaLinha(line, highest);
        if (!bet)
            continue;
        Fuzz::require(line.size() >= 12, "a bet needs twelve characters");
        int previous = 0;
        for (size_t i = 0; i < bet->size(); ++i) {
            const int number = (*bet)[i];
            Fuzz::require(number > previous && number <= highest, "ascending, within the lottery");
            Fuzz::require(line.mid(qsizetype(i) * 2, 2).toInt() == number, "as the line says");
            previous = number;
        }
        Fuzz::require(Apostas::apostaDaLinha(line.left(12), highest) == bet,
                      "only the first twelve characters count");
    }
    return 0;
}
