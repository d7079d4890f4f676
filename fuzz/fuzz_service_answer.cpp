// An answer of the operator's results service, read as either lottery: a contest comes out
// whole and sound, or refused with a reason; every number of the text converts to money
// exactly or not at all.
#include "fuzz_support.h"
#include "results/json_text.h"
#include "results/web_results.h"

#include <algorithm>

namespace {

// Walks the whole parsed tree, so a number nested at any depth in arrays or objects is converted
// too; only the sign of an amount that converts is checked, and a number that does not convert
// passes.
void checkNumbers(const JsonText::Value& value)
{
    if (value.type == JsonText::Value::Type::Number) {
        const std::optional<Money> money = WebResults::moneyOfNumber(value.text);
        Fuzz::require(!money || money->cents() >= 0, "money of a number is never negative");
    }
    for (const JsonText::Value& item : value.items)
        checkNumbers(item);
    for (const auto& member : value.members)
        checkNumbers(member.second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer = Fuzz::bytes(data, size);
    QString failure;
    // The answer is parsed as plain JSON independently of readContest, so the number check runs
    // even on answers that no lottery accepts; a parse failure must fill the failure text.
    if (const std::optional<JsonText::Value> root = JsonText::parse(answer, &failure))
        checkNumbers(*root);
    else
        Fuzz::require(!failure.isEmpty(), "malformed JSON says why");
    // The same bytes are read once as each lottery code; the expected shape depends on it: 60
    // gives one row with numbers up to 60, 26 gives two rows with numbers up to 50.
    for (int lottery : {26, 60}) {
        QString why;
        const std::optional<WebResults::Contest> contest =
            WebResults::readContest(answer, lottery, &why);
        if (!contest) {
            Fuzz::require(!why.isEmpty(), "a refused answer says why");
            continue;
        }
        // Only a contest that was accepted is checked further, and every property below must hold
        // for every row it has.
        Fuzz::require(contest->contest >= 1 && contest->contest <= 9999, "contest range");
        Fuzz::require(contest->rows.size() == (lottery == 60 ? 1u : 2u), "rows of a contest");
        for (const ResultRow& row : contest->rows) {
            Fuzz::require(std::is_sorted(row.numbers.begin(), row.numbers.end()) &&
                              std::adjacent_find(row.numbers.begin(), row.numbers.end()) ==
                                  row.numbers.end(),
                          "numbers ascending and distinct");
            Fuzz::require(row.numbers.front() >= 1 &&
                              row.numbers.back() <= (lottery == 60 ? 60 : 50),
                          "numbers in range");
            Fuzz::require(row.prize16.cents() >= 0 && row.prize26.cents() >= 0 &&
                              row.prize25.cents() >= 0 && row.prize24.cents() >= 0,
                          "prizes not negative");
            Fuzz::require(row.date.isValid(), "date");
        }
    }
    return 0;
}
