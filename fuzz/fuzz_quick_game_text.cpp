// The quick-game text of the printing window, for the three slip layouts: a text is either
// refused as a whole, with a message, or read as 1 to 12 bets of six different numbers of the
// layout's lottery, each the two ASCII digits at its place in its line; the bets written back
// in their plain form read the same.
#include "fuzz_support.h"
#include "printing/slips.h"

#include <algorithm>

namespace {

QString plainText(const QList<SlipNumbers>& bets)
{
    QStringList lines;
    for (const SlipNumbers& bet : bets) {
        QStringList numbers;
        for (const int number : bet)
            numbers << QString::number(number).rightJustified(2, QLatin1Char('0'));
        lines << numbers.join(QLatin1Char('-'));
    }
    return lines.join(QLatin1Char('\n'));
}

bool asciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const SlipLayout layout :
         {SlipLayout::DuplaSena, SlipLayout::MegaSena, SlipLayout::MegaVirada}) {
        const QuickGameText read = QuickGameText::read(text, layout);
        if (!read.ok()) {
            Fuzz::require(read.bets.isEmpty(), "a refused text gives no bet");
            Fuzz::require(read.error.contains(QStringLiteral("cancelado")), "the refusal says so");
            continue;
        }
        Fuzz::require(!read.bets.isEmpty() && read.bets.size() <= QuickGameText::MaximumBets,
                      "1 to 12 bets");
        const int highest = highestNumber(layout);
        for (qsizetype i = 0; i < read.bets.size(); ++i) {
            const SlipNumbers& bet = read.bets[i];
            const QString& line = lines[i];
            for (int k = 0; k < 6; ++k) {
                Fuzz::require(bet[k] >= 1 && bet[k] <= highest, "within the lottery");
                Fuzz::require(std::count(bet.begin(), bet.end(), bet[k]) == 1,
                              "six different numbers");
                const QChar tens = line[3 * k];
                const QChar units = line[3 * k + 1];
                Fuzz::require(asciiDigit(tens) && asciiDigit(units), "two ASCII digits");
                Fuzz::require(bet[k] == (tens.unicode() - '0') * 10 + (units.unicode() - '0'),
                              "as the line says");
            }
        }
        const QuickGameText again = QuickGameText::read(plainText(read.bets), layout);
        Fuzz::require(again.ok() && again.bets == read.bets, "plain form round trip");
    }
    return 0;
}
