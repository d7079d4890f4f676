/*
 * Splits a prize among participants by shares, with each part rounded down and the cents left over
 * kept as the remainder. It also totals the share value of paying and non-paying participants.
 * Negative share counts count as zero.
 */
#include "pools/prize_shares.h"

namespace {
// 128 bits: a prize of up to 18 digits times any share count stays exact.
__extension__ typedef __int128 Wide;
} // namespace

PrizeShares::Split PrizeShares::split(Money prize, Money shareValue,
                                      const QList<Participant>& participants)
{
    Split split;
    qint64 totalShares = 0;
    for (const Participant& participant : participants)
        totalShares += participant.shares > 0 ? participant.shares : 0;
    Money given;
    for (const Participant& participant : participants) {
        const qint64 shares = participant.shares > 0 ? participant.shares : 0;
        // The product is taken in 128 bits before dividing. Example: 1000 cents with shares 1 and
        // 2 (total 3) gives 333 and 666, leaving a remainder of 1. With no positive shares every
        // part is 0 and the whole prize is the remainder.
        const qint64 cents =
            totalShares == 0 ? 0 : qint64(static_cast<Wide>(prize.cents()) * shares / totalShares);
        split.prizes << Money::fromCents(cents);
        given += Money::fromCents(cents);
        (participant.paid ? split.paid : split.unpaid) +=
            Money::fromCents(qint64(static_cast<Wide>(shareValue.cents()) * shares));
    }
    split.remainder = prize - given;
    return split;
}
