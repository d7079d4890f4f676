// Zero-filling, repeated characters, the CPF check digits, date texts and the money rule.
#include "data/money.h"
#include "data/shared_routines.h"

#include <QTest>

// Calls the routines directly with fixed inputs; no database or folder is needed.
class TestSharedRoutines : public QObject
{
    Q_OBJECT
private slots:
    void zerosEsquerda_data();
    void zerosEsquerda();
    void repeteCaracter();
    void validaCPF_data();
    void validaCPF();
    void dataTexto();
    void moneyText_data();
    void moneyText();
    void moneyFromDatabaseValues_data();
    void moneyFromDatabaseValues();
    void moneyDisplay();
};

void TestSharedRoutines::zerosEsquerda_data()
{
    // Each row is a value, a width and the exact text expected.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("pads") << qint64(7) << 2 << "07";
    QTest::newRow("never shortens") << qint64(123) << 2 << "123";
    QTest::newRow("zero") << qint64(0) << 6 << "000000";
    // Zeros go to the left of the whole text, sign included: -5 is "-5", padded to width 4 as
    // "00-5".
    QTest::newRow("negative keeps its sign inside") << qint64(-5) << 4 << "00-5";
    QTest::newRow("width zero") << qint64(42) << 0 << "42";
}

void TestSharedRoutines::zerosEsquerda()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(ZerosEsquerda(value, width), text);
}

void TestSharedRoutines::repeteCaracter()
{
    QCOMPARE(RepeteCaracter(QLatin1Char('0'), 5), QString("00000"));
    // A count of 0 gives an empty string.
    QCOMPARE(RepeteCaracter(QLatin1Char('x'), 0), QString());
}

void TestSharedRoutines::validaCPF_data()
{
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<bool>("valid");
    // Both check digits of 00000000191 are right; changing either one makes the number invalid.
    QTest::newRow("191") << "00000000191" << true;
    QTest::newRow("first check digit changed") << "00000000181" << false;
    QTest::newRow("second check digit changed") << "00000000192" << false;
    QTest::newRow("real form") << "52998224725" << true;
    QTest::newRow("real form, wrong") << "52998224726" << false;
    // The routine accepts all-equal digits and empty text.
    QTest::newRow("repeated digits pass") << "00000000000" << true;
    QTest::newRow("empty passes") << "" << true;
    QTest::newRow("remainder below two gives 0") << "11144477735" << true;
}

void TestSharedRoutines::validaCPF()
{
    QFETCH(QString, cpf);
    QFETCH(bool, valid);
    QCOMPARE(ValidaCPF(cpf), valid);
}

void TestSharedRoutines::dataTexto()
{
    // Dates become eight digits, year then month then day, each zero-padded.
    QCOMPARE(DataTexto(QDate(2010, 9, 1)), QString("20100901"));
    QCOMPARE(DataTexto(QDate(1901, 1, 1)), QString("19010101"));
    QCOMPARE(TextoData("19960311"), QDate(1996, 3, 11));
    // Seven digits, month 13 or separators all give an invalid date.
    QVERIFY(!TextoData("1996031").isValid());
    QVERIFY(!TextoData("19961311").isValid());
    QVERIFY(!TextoData("1996-3-1").isValid());
}

void TestSharedRoutines::moneyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("cents");
    // Dots are dropped and a comma marks the decimals, so "R$ 1.234.567,89" is 123456789 cents.
    QTest::newRow("currency text") << "R$ 1.234.567,89" << true << qint64(123456789);
    QTest::newRow("one decimal") << "12,5" << true << qint64(1250);
    // Since dots are ignored, "1234.56" is read as 123456 whole units, which is 12345600 cents.
    QTest::newRow("dot is not a separator") << "1234.56" << true << qint64(12345600);
    QTest::newRow("comma first") << ",5" << true << qint64(50);
    // A third decimal of 5 rounds up: 0,125 gives 13 cents, and 1,995 carries to 200.
    QTest::newRow("third decimal rounds") << "0,125" << true << qint64(13);
    QTest::newRow("whole") << "2" << true << qint64(200);
    // 999999999999999999 cents is the largest accepted amount. Anything larger gives no value,
    // even when it only gets there by rounding.
    QTest::newRow("largest") << "9.999.999.999.999.999,99" << true << qint64(999999999999999999);
    QTest::newRow("third decimal carries") << "1,995" << true << qint64(200);
    QTest::newRow("too large") << "99.999.999.999.999.999,99" << false << qint64(0);
    QTest::newRow("rounded past the largest") << "9.999.999.999.999.999,995" << false << qint64(0);
    QTest::newRow("no digits") << "R$ ," << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
}

void TestSharedRoutines::moneyText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, cents);
    const std::optional<Money> money = Money::fromText(text);
    QCOMPARE(money.has_value(), ok);
    // Cents are compared only when a value was expected.
    if (ok)
        QCOMPARE(money->cents(), cents);
}

void TestSharedRoutines::moneyFromDatabaseValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("cents");
    // The double 0.29 times 100 is 28.999…, so getting 29 requires rounding to the nearest cent
    // and not cutting.
    QTest::newRow("double 0.29") << QVariant(0.29) << qint64(29);
    QTest::newRow("double 1234567.89") << QVariant(1234567.89) << qint64(123456789);
    QTest::newRow("double 999999999999.99") << QVariant(999999999999.99) << qint64(99999999999999);
    QTest::newRow("decimal text") << QVariant(QString("1234567.8")) << qint64(123456780);
    QTest::newRow("negative text") << QVariant(QString("-0.05")) << qint64(-5);
    QTest::newRow("integer") << QVariant(12) << qint64(1200);
    // A null value, as from a NULL column, reads as 0 cents.
    QTest::newRow("null") << QVariant() << qint64(0);
}

void TestSharedRoutines::moneyFromDatabaseValues()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, cents);
    QCOMPARE(Money::fromVariant(value).cents(), cents);
}

void TestSharedRoutines::moneyDisplay()
{
    // The display text uses dots for thousands and a comma for decimals. The decimal text is plain
    // digits with a dot, as in the database.
    QCOMPARE(Money::fromCents(123456789).toDisplayText(), QString("1.234.567,89"));
    QCOMPARE(Money::fromCents(5).toDisplayText(), QString("0,05"));
    QCOMPARE(Money::fromCents(-150).toDisplayText(), QString("-1,50"));
    QCOMPARE(Money::fromCents(123456789).toDecimalText(), QString("1234567.89"));
    // Converting to a QVariant and back keeps the exact number of cents.
    QCOMPARE(Money::fromVariant(Money::fromCents(7).toVariant()).cents(), qint64(7));
}

QTEST_GUILESS_MAIN(TestSharedRoutines)
#include "tst_shared_routines.moc"
