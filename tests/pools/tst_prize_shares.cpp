// Each participant's part of a pool's prize, exact to the cent.
#include "pools/prize_shares.h"

#include <QTest>

// Registers the participant list with Qt's meta-type system so it can be a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(QList<PrizeShares::Participant>)

class TestPrizeShares : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
};

void TestPrizeShares::split_data()
{
    QTest::addColumn<qint64>("prize");
    QTest::addColumn<QList<PrizeShares::Participant>>("participants");
    QTest::addColumn<QList<qint64>>("parts");
    QTest::addColumn<qint64>("remainder");
    // Paid adds shares times share value over the participants whose flag is true, and unpaid adds
    // it over the rest; in the first row, two single-share true participants give 2 × 1000 = 2000.
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<qint64>("unpaid");

    // Share value 10,00 throughout.
    QTest::newRow("prize not divisible by the shares")
        << qint64(100000) << QList<PrizeShares::Participant>{{1, true}, {1, false}, {1, true}}
        << QList<qint64>{33333, 33333, 33333} << qint64(1) << qint64(2000) << qint64(1000);
    // Each part is prize × shares / total shares rounded down: 1000001 × 3 / 10 = 300000.3 gives
    // 300000, and the three cut fractions (.3, .5, .2) add up to the remainder of 1.
    QTest::newRow("shares of different sizes")
        << qint64(1000001) << QList<PrizeShares::Participant>{{3, true}, {5, true}, {2, false}}
        << QList<qint64>{300000, 500000, 200000} << qint64(1) << qint64(8000) << qint64(2000);
    QTest::newRow("one participant takes it all")
        << qint64(123456789) << QList<PrizeShares::Participant>{{7, false}}
        << QList<qint64>{123456789} << qint64(0) << qint64(0) << qint64(7000);
    QTest::newRow("zero prize") << qint64(0)
                                << QList<PrizeShares::Participant>{{2, true}, {4, true}}
                                << QList<qint64>{0, 0} << qint64(0) << qint64(6000) << qint64(0);
    QTest::newRow("no shares at all keeps the prize as remainder")
        << qint64(5000) << QList<PrizeShares::Participant>{{0, false}} << QList<qint64>{0}
        << qint64(5000) << qint64(0) << qint64(0);
    // With 1000000 shares in all, 99999999999999999 × 999999 / 1000000 rounds down to
    // 99999899999999999, and that product is far beyond the qint64 range, so the expected parts
    // only come out if the split does not overflow on it.
    QTest::newRow("largest prize and many shares stay exact")
        << qint64(99999999999999999) << QList<PrizeShares::Participant>{{999999, true}, {1, true}}
        << QList<qint64>{99999899999999999, 99999999999} << qint64(1) << qint64(1000000000)
        << qint64(0);
}

void TestPrizeShares::split()
{
    QFETCH(qint64, prize);
    QFETCH(QList<PrizeShares::Participant>, participants);
    QFETCH(QList<qint64>, parts);
    QFETCH(qint64, remainder);
    QFETCH(qint64, paid);
    QFETCH(qint64, unpaid);

    const auto split =
        PrizeShares::split(Money::fromCents(prize), Money::fromCents(1000), participants);
    QList<qint64> cents;
    // Starting from the remainder makes the total check below prove that the parts and the
    // remainder together give back the whole prize, with no cent lost or created.
    qint64 total = split.remainder.cents();
    for (Money part : split.prizes) {
        cents << part.cents();
        total += part.cents();
    }
    QCOMPARE(cents, parts);
    QCOMPARE(split.remainder.cents(), remainder);
    QCOMPARE(total, prize);
    QCOMPARE(split.paid.cents(), paid);
    QCOMPARE(split.unpaid.cents(), unpaid);
}

QTEST_GUILESS_MAIN(TestPrizeShares)
#include "tst_prize_shares.moc"
