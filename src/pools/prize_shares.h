#pragma once
#include "data/money.h"

#include <QList>

// Each participant's part of a pool's prize, in proportion to their shares and exact to the
// cent: every part is rounded down, and the cents that rounding leaves over are the
// remainder ("Resto"), so the parts and the remainder add up to the prize exactly. Also what
// the participants have paid and still owe for their shares.
namespace PrizeShares {

struct Participant
{
    int shares = 0;
    bool paid = false; // "SIM"
};

struct Split
{
    QList<Money> prizes; // one per participant, in the given order
    Money remainder;
    Money paid;   // shares x share value of the participants who paid
    Money unpaid; // the same for those who did not
};

Split split(Money prize, Money shareValue, const QList<Participant>& participants);

} // namespace PrizeShares
