// The bet generator, the bets-from-text window and the filters window, driven through their
// controls on a real embedded database.
#include "bets/Unid_Apostas_Cad.h"
#include "bets/Unid_Apostas_Texto.h"
#include "bets/Unid_Filtros.h"
#include "bets/filtros.h"
#include "bets/geracao.h"
#include "bets/number_grid.h"
#include "bets/texto_apostas.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "gui/window_openers.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Apostas_Altera.h"
#include "pools/Unid_Apostas_Importa.h"
#include "pools/jogo_atual.h"
#include "pools_fixture.h"
#include "results/Unid_Resultado_DSCad.h"
#include "results/Unid_Resultado_MSCad.h"
#include "support/results_history.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Opens a window into the pointer and gives its money field.
using MoneyField = std::function<QLineEdit*(std::unique_ptr<QWidget>&)>;
// Registers the std::function type with Qt's meta-type system, which QTest::addColumn and QFETCH
// need before a MoneyField can be a data column.
Q_DECLARE_METATYPE(MoneyField)

namespace {

using Cad = TForm_Apostas_Cad;

// The pool's bets in the order of their key, one string per bet. The expected values, such as
// "1|2|12|13|23|50", show that db.rows joins a row's columns with '|'.
QStringList betsOf(PoolsDatabase& db, int pool)
{
    return db.rows(QStringLiteral("SELECT D1, D2, D3, D4, D5, D6 FROM TAB_240 WHERE "
                                  "FK_TAB_220_NUR = %1 ORDER BY PK_TAB_240_NUR")
                       .arg(pool));
}

// Clicks each number's cell in the order given, as the mouse would. A click on a cell already
// marked frees it, which the keyboard test relies on when it clicks 45 a second time.
void mark(Cad& window, std::initializer_list<int> numbers)
{
    for (int number : numbers)
        window.PAN_Cartela->celula(number)->click();
}

// Gives the object names of the enabled controls among a fixed list of the generator's inputs, in
// the list's order. Comparing the result with a literal list therefore checks which controls are
// disabled as well as which are enabled.
QStringList enabledInputs(Cad& window)
{
    QStringList names;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             window.RDG_Opcoes, window.LED_Apostas, window.LED_Dezenas, window.LED_Valor,
             window.CBX_Geracao, window.CBX_Metodo, window.CKB_Filtro, window.CKB_Sorteio2,
             window.PAN_Cartela, window.BIB_Novo, window.BIB_Cancelar, window.BIB_Processa,
             window.BIB_Sair})
        if (widget->isEnabled())
            names << widget->objectName();
    return names;
}

} // namespace

// Each test builds its own PoolsDatabase and windows, so no test depends on rows that another test
// leaves behind.
class TestBetsWindows : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs cleanup after every test function. Clearing the seed here means the fixed seed set
    // in wheelsStoreTheirBets never carries over to the random generation of a later test.
    void cleanup() { Geracao::Aleatorio::fixaSemente(std::nullopt); }
    void manualBetByKeyboard();
    void countLeftAndCapped_data();
    void countLeftAndCapped();
    void combinationsOfTheMarkedNumbers();
    void wheelsStoreTheirBets();
    void randomBetsAllRejected();
    void failedRunKeepsTheSelection();
    void moneyFieldsTakeOnlyAnAmount_data();
    void moneyFieldsTakeOnlyAnAmount();
    void zeroBetValueAsksFirst_data();
    void zeroBetValueAsksFirst();
    void betsFromText();
    void betsFromPairs();
    void incluirFromTheBetsWindow();
    void filtersFirstAndSecondSave();
    void failedSaveLeavesTheRows();
    void checkUpMarksRepeatedBets();
    void aplicarMarksRejectedBets();
    void simularCountsWhatIsOnScreen();
    void wheelsShowTheirGuarantee();
    void cancelDuringRunKeepsThePoolsBets_data();
    void cancelDuringRunKeepsThePoolsBets();
};

void TestBetsWindows::manualBetByKeyboard()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    JogoAtual::set(pool, Lottery::DuplaSena);
    Cad window;
    // Before a way of generating is chosen, only the option group, Novo and Sair take input.
    QCOMPARE(enabledInputs(window), (QStringList{"RDG_Opcoes", "BIB_Novo", "BIB_Sair"}));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.escolheOpcao(Cad::FacaVoceMesmo);
    window.BIB_NovoClick();
    QVERIFY(window.PAN_Cartela->isEnabled());
    // The pool is Dupla Sena, so 50 is the last usable cell and 51 opens the disabled sixth line.
    QVERIFY(!window.PAN_Cartela->celula(51)->isEnabled());
    QVERIFY(window.PAN_Cartela->celula(50)->isEnabled());

    // Space marks the cell with the focus; the arrows move between cells.
    CelulaDezena* first = window.PAN_Cartela->celula(1);
    // After Novo the focus starts on cell 1, so the keyboard alone can place the marks.
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Space);
    QCOMPARE(first->accessibleName(), "Dezena 01 marcada");
    // Traced: Right moves from 1 to 2, Down from 2 to 12 (ten cells per line), Right to 13 and
    // Down to 23. With cell 1 this marks 1, 2, 12, 13 and 23, five in all.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    // Left from 23 moves to 22 without marking it, so the count stays at five and Processa stays
    // off.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), window.PAN_Cartela->celula(22));
    QVERIFY(!window.BIB_Processa->isEnabled());
    // Down from line 5 stays: line 6 is disabled for Dupla Sena.
    window.PAN_Cartela->celula(45)->setFocus();
    QTest::keyClick(window.PAN_Cartela->celula(45), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), window.PAN_Cartela->celula(45));
    // Marking 45 is the sixth mark, and only with six marks does Processa become enabled.
    QTest::keyClick(window.PAN_Cartela->celula(45), Qt::Key_Space);
    QVERIFY(window.BIB_Processa->isEnabled());
    QCOMPARE(window.marcadas(), 6);

    // A seventh mark is refused, also through the accessibility toggle of the check box the
    // cell reads as; freeing one allows another.
    QAccessibleInterface* cell50 =
        QAccessible::queryAccessibleInterface(window.PAN_Cartela->celula(50));
    // The cell offers an action interface, so screen readers can toggle it like the check box its
    // role names.
    QVERIFY(cell50 && cell50->actionInterface());
    QCOMPARE(cell50->role(), QAccessible::CheckBox);
    QCOMPARE(cell50->text(QAccessible::Name), "Dezena 50 livre");
    // Six numbers are already marked, so the toggle on 50 is refused; the plain click just below
    // is refused the same way.
    cell50->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!cell50->state().checked);
    mark(window, {50});
    QCOMPARE(window.marcadas(), 6);
    QCOMPARE(window.PAN_Cartela->celula(50)->accessibleName(), "Dezena 50 livre");
    // Freeing 45 brings the count back to five, so the next toggle on 50 is accepted.
    mark(window, {45});
    cell50->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(cell50->text(QAccessible::Name), "Dezena 50 marcada");
    QVERIFY(cell50->state().checked);
    // The marked numbers come back in ascending order, whatever order they were marked in.
    QCOMPARE(window.PAN_Cartela->marcadas(), (std::vector<int>{1, 2, 12, 13, 23, 50}));
    // One bet is stored from the six marks. The grid is then emptied and disabled, and Novo and
    // the options are enabled for the next bet.
    QTest::mouseClick(window.BIB_Processa, Qt::LeftButton);
    QCOMPARE(betsOf(db, pool), QStringList{"1|2|12|13|23|50"});
    QVERIFY(!window.PAN_Cartela->isEnabled());
    QVERIFY(window.PAN_Cartela->marcadas().empty());
    QVERIFY(window.BIB_Novo->isEnabled() && window.RDG_Opcoes->isEnabled());
}

// Item 1 is random bets, clamped to 12..6000. Item 6 is pairs, capped at C(50,2) = 1225 on Dupla
// Sena and C(60,2) = 1770 on Mega-Sena, with no lower bound. Items 7 and 8, triples and
// quadruples, are capped at 9999. The label pads the count to four digits.
void TestBetsWindows::countLeftAndCapped_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("label");
    QTest::newRow("random, below 12") << 1 << 26 << "5"
                                      << "12"
                                      << "Apostas Previstas: 0012";
    QTest::newRow("random, above 6000") << 1 << 60 << "7000"
                                        << "6000"
                                        << "Apostas Previstas: 6000";
    QTest::newRow("pairs, Dupla Sena") << 6 << 26 << "5000"
                                       << "1225"
                                       << "Apostas Previstas: 1225";
    QTest::newRow("pairs, Mega-Sena") << 6 << 60 << "5000"
                                      << "1770"
                                      << "Apostas Previstas: 1770";
    QTest::newRow("pairs, no lower bound") << 6 << 60 << "5"
                                           << "5"
                                           << "Apostas Previstas: 0005";
    QTest::newRow("triples") << 7 << 26 << "123456"
                             << "9999"
                             << "Apostas Previstas: 9999";
    QTest::newRow("quadruples") << 8 << 60 << "10000"
                                << "9999"
                                << "Apostas Previstas: 9999";
}

void TestBetsWindows::countLeftAndCapped()
{
    QFETCH(int, item);
    QFETCH(int, lottery);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, label);
    PoolsDatabase db;
    JogoAtual::set(db.addPool(lottery), lottery);
    Cad window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.escolheOpcao(item);
    QVERIFY(window.LAB_Mensagem->isVisible());
    // The second-draw box is offered only for the frequency items (6 and up) on lottery 26.
    QCOMPARE(window.CKB_Sorteio2->isEnabled(), item >= 6 && lottery == 26);
    // The count typed is corrected only when the field loses focus, which is why the focus is
    // moved to LED_Valor before the checks.
    window.LED_Apostas->setFocus();
    QTest::keyClicks(window.LED_Apostas, typed);
    window.LED_Valor->setFocus(); // leaving the edit
    QCOMPARE(window.LED_Apostas->text(), kept);
    QCOMPARE(window.LAB_Mensagem->text(), label);
    // The statistics are ready once the value or the method is left.
    QCOMPARE(window.BIB_Processa->isEnabled(), item == 1);
    // Leaving the value field prepares the statistics, so Processa is now enabled while the label
    // keeps the capped count.
    window.LED_Apostas->setFocus();
    QVERIFY(window.BIB_Processa->isEnabled());
    QCOMPARE(window.LAB_Mensagem->text(), label);
}

void TestBetsWindows::combinationsOfTheMarkedNumbers()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    JogoAtual::set(pool, Lottery::MegaSena);
    Cad window;
    window.escolheOpcao(Cad::Combinatoria);
    QVERIFY(!window.BIB_Novo->isEnabled());
    // 31 is more than this item takes, and leaving the field brings it back to 09. The forecast is
    // C(9,6) = 84, shown with six digits.
    window.LED_Dezenas->setText("31");
    window.LED_DezenasExit();
    QCOMPARE(window.LED_Dezenas->text(), "09");
    QCOMPARE(window.LAB_Mensagem->text(), "Apostas Previstas: 000084");
    window.BIB_NovoClick();
    QCOMPARE(window.requeridas(), 9);
    // Cancelar clears the count and the label, which now has four digits, and leaves Novo disabled
    // until a new count is entered.
    window.BIB_CancelarClick();
    QCOMPARE(window.LAB_Mensagem->text(), "Apostas Previstas: 0000");
    QVERIFY(!window.BIB_Novo->isEnabled());
    QVERIFY(window.LED_Dezenas->text().isEmpty());

    window.LED_Dezenas->setText("9");
    window.LED_DezenasExit();
    window.BIB_NovoClick();
    // The nine numbers are marked out of order. The first of the 84 bets is the six lowest of them
    // in ascending order, 5|8|12|17|29|33.
    mark(window, {60, 5, 17, 33, 8, 41, 29, 52, 12});
    QTest::mouseClick(window.BIB_Processa, Qt::LeftButton);
    const QStringList bets = betsOf(db, pool);
    QCOMPARE(bets.size(), 84);
    QCOMPARE(bets.first(), "5|8|12|17|29|33");
    QCOMPARE(window.LAB_Mensagem->text(), "Total de Apostas Geradas: 0084");
    // All of the bets get one value, 1.00, from the value field as it was when the window opened.
    QCOMPARE(db.rows("SELECT DISTINCT VAL_APOSTA FROM TAB_240"), QStringList{"1.00"});
}

void TestBetsWindows::wheelsStoreTheirBets()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    JogoAtual::set(pool, Lottery::DuplaSena);
    Cad window;
    // The nine-number wheel always forecasts 12 bets; the first and last stored bets pin down its
    // layout for 1..9.
    window.escolheOpcao(Cad::Matriz09);
    QCOMPARE(window.LAB_Mensagem->text(), "Apostas Previstas: 0012");
    window.BIB_NovoClick();
    mark(window, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    window.BIB_ProcessaClick();
    QStringList bets = betsOf(db, pool);
    QCOMPARE(bets.size(), 12);
    QCOMPARE(bets.first(), "1|2|3|4|5|6");
    QCOMPARE(bets.last(), "1|2|4|6|8|9");

    // A fixed seed makes the random 27-number selection below the same on every run.
    Geracao::Aleatorio::fixaSemente(3);
    window.escolheOpcao(Cad::Matriz27);
    QCOMPARE(window.LAB_Mensagem->text(), "Apostas Previstas: 0144");
    window.CBX_Geracao->setCurrentIndex(2); // "Randômica"
    QVERIFY(!window.CBX_Metodo->isEnabled());
    window.BIB_NovoClick();
    // With random generation, Novo marks all 27 numbers itself, and all of them stay within the
    // Dupla Sena range of 1..50.
    QCOMPARE(window.marcadas(), 27);
    QVERIFY(window.BIB_Processa->isEnabled());
    for (int number : window.PAN_Cartela->marcadas())
        QVERIFY(number <= 50);
    window.BIB_ProcessaClick();
    // Counting distinct combinations, 12 + 144 = 156 shows that the second run added 144 bets with
    // no repeats, either among themselves or against the first run's bets.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT D1, D2, D3, D4, D5, "
                                     "D6 FROM TAB_240 WHERE FK_TAB_220_NUR = %1)")
                          .arg(pool)),
             12 + 144);
}

void TestBetsWindows::randomBetsAllRejected()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    JogoAtual::set(pool, Lottery::MegaSena);
    // Stores a filter with code 1 for lottery 60 that every one of the generated bets fails. With
    // Filtro ticked, none of them is stored.
    QVERIFY(
        Filtros::IncluiFiltro(*TForm_Dados::instance(), 60, 1, 61, "60", "S", "0000000000", 99));
    Cad window;
    window.escolheOpcao(Cad::Aleatorios);
    // 3 is below the random minimum, so on leaving the field it becomes 12. This is why twelve
    // bets are stored once the filter is off.
    window.LED_Apostas->setText("3");
    window.LED_ApostasExit();
    window.CKB_Filtro->setChecked(true);
    window.BIB_ProcessaClick();
    QCOMPARE(window.LAB_Mensagem->text(), "Total de Apostas Geradas: 0000");
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), 0);
    QVERIFY(!window.BIB_Processa->isEnabled());
    QVERIFY(window.BIB_Sair->isEnabled() && window.RDG_Opcoes->isEnabled());

    // Without the filter ticked every bet is stored.
    window.CKB_Filtro->setChecked(false);
    window.LED_ApostasExit();
    window.BIB_ProcessaClick();
    // Without the filter, the label is left showing the last progress line instead of a total.
    QCOMPARE(window.LAB_Mensagem->text(), "Gerando aposta: 0012 de 0012");
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), 12);
    QCOMPARE(db.rows("SELECT DISTINCT VAL_APOSTA FROM TAB_240"), QStringList{"1.00"});
}

void TestBetsWindows::failedRunKeepsTheSelection()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    JogoAtual::set(pool, Lottery::DuplaSena);
    Cad window;
    window.escolheOpcao(Cad::Matriz09);
    // Set as a program would, past the key filter.
    window.LED_Valor->setText("R$ 2,50");
    window.BIB_NovoClick();
    mark(window, {11, 12, 13, 14, 15, 16, 17, 18, 19});
    window.BIB_ProcessaClick();
    QCOMPARE(db.messages.texts(), QStringList{QString::fromUtf8(
                                      "Valor Aposta: \"R$ 2,50\" não é um valor em reais. Use só "
                                      "algarismos e, para os centavos, uma vírgula (por "
                                      "exemplo 2,50).")});
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), 0);
    // The marks stay: another value and the run is repeated.
    QCOMPARE(window.marcadas(), 9);
    // "2,5" is accepted and every one of the 12 bets is stored at 2.50.
    window.LED_Valor->setText("2,5");
    window.BIB_ProcessaClick();
    QCOMPARE(db.rows("SELECT COUNT(*), MIN(VAL_APOSTA) FROM TAB_240"), QStringList{"12|2.50"});
}

namespace {

// A window of the kind, made with the arguments, and its money field.
template <typename Window, typename... Args>
MoneyField moneyField(QLineEdit* Window::*field, Args... args)
{
    // The arguments are captured by value. The window is handed to the caller's pointer before its
    // field is returned, so the field lives exactly as long as the window the caller holds.
    return [=](std::unique_ptr<QWidget>& window) {
        auto* made = new Window(args...);
        window.reset(made);
        return made->*field;
    };
}

} // namespace

void TestBetsWindows::moneyFieldsTakeOnlyAnAmount_data()
{
    // The length column is the field's maximum length. A length of 0 leaves out the check that a
    // pasted text too long for the field is refused.
    QTest::addColumn<MoneyField>("field");
    QTest::addColumn<int>("length");
    QTest::newRow("bet value of the generator") << moneyField(&Cad::LED_Valor) << 6;
    QTest::newRow("bet value of the import") << moneyField(&TForm_Apostas_Importa::LED_Valor) << 9;
    QTest::newRow("new bet value") << moneyField(&TForm_Apostas_Altera::LED_Valor, 1) << 9;
    QTest::newRow("Mega-Sena prize") << moneyField(&TForm_Resultado_MSCad::LED_Premio25) << 0;
    QTest::newRow("Dupla Sena prize") << moneyField(&TForm_Resultado_DSCad::LED_Premio14) << 0;
}

// Every money field takes digits, one decimal comma and two decimals, typed or pasted: a dot
// while there is no comma is the comma (a keypad's "2.50" is not 250), letters and signs never
// go in, and a pasted text that is no amount or longer than the field is refused whole with a
// warning that names the field, never cut to the field's length.
void TestBetsWindows::moneyFieldsTakeOnlyAnAmount()
{
    QFETCH(MoneyField, field);
    QFETCH(int, length);
    PoolsDatabase db;
    JogoAtual::set(db.addPool(26), Lottery::DuplaSena);
    std::unique_ptr<QWidget> window;
    QLineEdit* edit = field(window);
    // The generator takes a value once a way of generating is chosen.
    if (auto* generator = dynamic_cast<Cad*>(window.get()))
        generator->escolheOpcao(Cad::Matriz09);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    edit->setFocus();
    const auto clear = [edit] {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    };
    clear();
    // Traced: '1' stays and 'a' is dropped. '.' becomes the comma, giving "1,". 'b' and '-' are
    // dropped, then '2' and '5' give "1,25". The second comma, the dot and "07" are refused,
    // because the comma is already there and two decimals are already typed.
    QTest::keyClicks(edit, "1a.b-2,5.07");
    QCOMPARE(edit->text(), QStringLiteral("1,25"));
    // Backspace still edits normally once the text is an amount.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("1,2"));
    QVERIFY(db.messages.messages.isEmpty());

    const auto paste = [edit](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    };
    clear();
    // A pasted dot is taken as the decimal comma too, so "2.50" ends as "2,50".
    paste(QStringLiteral("2.50"));
    QCOMPARE(edit->text(), QStringLiteral("2,50"));

    struct Refused
    {
        QString text;
        QString why;
    };
    QList<Refused> refused{{QStringLiteral("R$ 5"), QString::fromUtf8("não é um valor em reais")}};
    // "99999999999,99" has 14 characters, more than either limit given, 6 or 9.
    if (length > 0)
        refused.append(
            {QStringLiteral("99999999999,99"),
             QString::fromUtf8("não cabe no campo, que tem até %1 caracteres").arg(length)});
    for (const Refused& refusal : refused) {
        clear();
        // The field holds "7" before each paste, so the check below shows that a refused paste
        // leaves the earlier text whole instead of cutting or merging it.
        QTest::keyClicks(edit, "7");
        db.messages.messages.clear();
        paste(refusal.text);
        QCOMPARE(edit->text(), QStringLiteral("7"));
        // The warning may appear only after the paste returns, so QTRY_COMPARE lets the event loop
        // run until it arrives.
        QTRY_COMPARE(db.messages.messages.size(), 1);
        const QString message = db.messages.messages.first().text;
        // The message starts with the field's accessible name, a colon and the pasted text in
        // quotes, followed by the reason.
        QVERIFY2(message.startsWith(edit->accessibleName() + QStringLiteral(": \"") + refusal.text +
                                    QStringLiteral("\" ")) &&
                     message.contains(refusal.why),
                 qPrintable(message));
        QCOMPARE(db.messages.messages.first().icon, MessageService::Icon::Warning);
    }
}

void TestBetsWindows::zeroBetValueAsksFirst_data()
{
    QTest::addColumn<bool>("storeIt");
    // When no answer is queued, the fixture gives the question's default answer, "Não".
    QTest::newRow("\"Não\", the default") << false;
    QTest::newRow("\"Sim\"") << true;
}

// A bet value of 0,00 is stored only when the user says so.
void TestBetsWindows::zeroBetValueAsksFirst()
{
    QFETCH(bool, storeIt);
    PoolsDatabase db;
    JogoAtual::set(db.addPool(26), Lottery::DuplaSena);
    Cad window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.escolheOpcao(Cad::Matriz09);
    window.LED_Valor->setFocus();
    window.LED_Valor->selectAll();
    // "0.00" is typed through the key filter, so the dot becomes the comma and the value is zero.
    QTest::keyClicks(window.LED_Valor, "0.00");
    window.BIB_NovoClick();
    mark(window, {11, 12, 13, 14, 15, 16, 17, 18, 19});
    if (storeIt)
        db.messages.answers = {MessageService::Answer::Yes};
    QTest::mouseClick(window.BIB_Processa, Qt::LeftButton);
    // The question is asked in both rows. Only "Sim" stores the wheel's 12 bets, and they are
    // stored with value 0.
    QCOMPARE(db.messages.texts(),
             QStringList{QString::fromUtf8("Valor da aposta é zero. Gravar assim?")});
    QCOMPARE(db.messages.messages.first().icon, MessageService::Icon::Question);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240 WHERE VAL_APOSTA = 0"), storeIt ? 12 : 0);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), storeIt ? 12 : 0);
}

void TestBetsWindows::betsFromText()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    JogoAtual::set(pool, Lottery::DuplaSena);
    {
        TForm_Apostas_Texto texto;
        // The window opens with a number already filled in, somewhere in 1..1000.
        const int number = texto.LED_Numero->text().toInt();
        QVERIFY(number >= 1 && number <= 1000);
        // Fifty-nine characters are too few to save. Thirty plus a line break plus twenty-nine
        // make sixty, which is enough.
        texto.MEM_Texto->setPlainText(QString(59, QLatin1Char('a')));
        QVERIFY(!texto.BIB_Salvar->isEnabled());
        texto.MEM_Texto->setPlainText(QString(30, 'a') + "\n" + QString(29, 'b'));
        QVERIFY(texto.BIB_Salvar->isEnabled()); // the line break counts
        texto.CKB_Numero->setChecked(true);
        texto.LED_Numero->setText("777");
        texto.BIB_Salvar->click();
        QCOMPARE(texto.result(), int(QDialog::Accepted));
        // The prepared text is the chosen number followed by the text in upper case, without the
        // line break.
        QCOMPARE(TextoApostas::preparado(), "777" + QString(30, 'A') + QString(29, 'B'));
    }

    Cad window;
    window.escolheOpcao(Cad::Texto);
    // The handler given to whenModal acts on the text window that Novo opens. Cancelling there
    // leaves nothing to process.
    whenModal<TForm_Apostas_Texto>(
        [](TForm_Apostas_Texto* texto) { texto->BIB_Cancelar->click(); });
    window.BIB_NovoClick();
    QVERIFY(!window.BIB_Processa->isEnabled());
    window.BIB_CancelarClick();

    whenModal<TForm_Apostas_Texto>([](TForm_Apostas_Texto* texto) {
        QString letters;
        // 240 letters, cycling A..Z. At six numbers a bet this gives at most 240 / 6 = 40 bets,
        // which is the bound checked below.
        for (int i = 0; i < 240; ++i)
            letters += QChar('A' + i % 26);
        texto->MEM_Texto->setPlainText(letters);
        texto->BIB_Salvar->click();
    });
    window.BIB_NovoClick();
    QVERIFY(window.BIB_Processa->isEnabled());
    window.BIB_ProcessaClick();
    const QStringList bets = betsOf(db, pool);
    QVERIFY(!bets.isEmpty());
    QVERIFY(bets.size() <= 40);
    // The run ends telling how many bets it stored, as the other generations do.
    QVERIFY(window.LAB_Mensagem->isVisibleTo(&window));
    // Pads the count to four digits, as the generation labels do.
    QCOMPARE(
        window.LAB_Mensagem->text(),
        QStringLiteral("Total de Apostas Geradas: %1").arg(bets.size(), 4, 10, QLatin1Char('0')));
    QVERIFY(window.BIB_Novo->isEnabled() && !window.BIB_Processa->isEnabled());
}

void TestBetsWindows::betsFromPairs()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    JogoAtual::set(pool, Lottery::DuplaSena);
    // Three pairs of draw 2, with counts 9, 8 and 7, and one pair of draw 1 with the highest
    // count, 99. All of them have ULT_CONC 1.
    for (const char* row : {"1, 2, 2, 9", "3, 4, 2, 8", "5, 6, 2, 7", "7, 8, 1, 99"})
        db.execute(QStringLiteral("INSERT INTO TAB_120 (D1, D2, SORTEIO, QUANT, ULT_CONC) "
                                  "VALUES (%1, 1)")
                       .arg(row));
    Cad window;
    window.escolheOpcao(Cad::Duques);
    // Pairs only take analytic generation, so the generation box is fixed and disabled.
    QCOMPARE(window.CBX_Geracao->currentText(), QString::fromUtf8("Analítica"));
    QVERIFY(!window.CBX_Geracao->isEnabled());
    window.LED_Apostas->setText("10");
    window.CBX_Metodo->setCurrentIndex(2); // "Frequência"
    // Called directly, as leaving the count field would call it, to recompute the forecast.
    window.ValidaOpcao();
    QCOMPARE(window.LAB_Mensagem->text(), "Apostas Previstas: 0010");
    // With the second draw ticked, only the draw-2 rows feed the bet: pairs 1-2, 3-4 and 5-6 make
    // the one bet stored, and the 7-8 row is left out despite its count of 99.
    window.CKB_Sorteio2->setChecked(true);
    window.BIB_ProcessaClick();
    QCOMPARE(window.LAB_Mensagem->text(), "Total de Apostas Geradas: 0001");
    QCOMPARE(betsOf(db, pool), QStringList{"1|2|3|4|5|6"});
}

void TestBetsWindows::incluirFromTheBetsWindow()
{
    PoolsDatabase db;
    // The bets window's Incluir opens the generator through the registered openers.
    registerWindowOpeners();
    const int pool = db.addPool(60);
    JogoAtual::set(pool, Lottery::MegaSena);
    RowSet& apostas = *db.dados().SDS_Apostas;
    apostas.setParam("P_NR_JOGO", pool);
    apostas.setParam("P_NR_APOSTA", 1);
    QVERIFY(apostas.open());
    TForm_Apostas window;
    QVERIFY(window.BIB_Incluir->isEnabled());
    QString valor;
    // Runs inside the modal generator. It reads the value offered there, then stores a nine-number
    // wheel and closes the generator.
    whenModal<Cad>([&](Cad* generator) {
        valor = generator->LED_Valor->text();
        generator->escolheOpcao(Cad::Matriz09);
        generator->BIB_NovoClick();
        mark(*generator, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        generator->BIB_ProcessaClick();
        generator->BIB_Sair->click();
    });
    QTest::mouseClick(window.BIB_Incluir, Qt::LeftButton);
    QCOMPARE(valor, "2,00");
    // After the generator closes, the bets window's grid shows the wheel's 12 new bets.
    QCOMPARE(window.DBG_Apostas->model()->rowCount(), 12);
    apostas.close();
}

void TestBetsWindows::filtersFirstAndSecondSave()
{
    PoolsDatabase db;
    registerWindowOpeners();
    QVERIFY(WindowOpeners::has(QStringLiteral("ACT_Filtros")));
    {
        TForm_Filtros window;
        window.show();
        // With no filter row stored yet, the window opens in insert mode with zeroed bounds and no
        // filter ticked.
        QVERIFY(window.modoInclusao());
        QVERIFY(!window.CKB_F128[5]->isVisible());
        for (int i = 0; i < 7; ++i)
            QCOMPARE(window.EDT_Menor[i]->text() + window.EDT_Maior[i]->text(), "0000");
        for (QCheckBox* box : window.CKB_Filtro)
            QVERIFY(!box->isChecked());
        // The row boxes up to index 5 appear only after switching to lottery 1, Mega-Sena.
        window.escolheLoteria(1);
        QVERIFY(window.CKB_F128[5]->isVisible());
        window.CKB_Filtro[0]->setChecked(true);
        window.EDT_Menor[0]->setText("2");
        // A blank upper bound is stored as 0, as the PARM_MAX of code 1 shows.
        window.EDT_Maior[0]->setText(" ");
        window.CKB_F128[5]->setChecked(true);
        window.CKB_F256[9]->setChecked(true);
        window.BIB_Salvar->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    // Saving stores one row for each of the 9 filter codes, numbered 60000 + code. Row box 5 sets
    // the sixth character of PARM_STR and column box 9 the tenth. Only the ticked filter is
    // active.
    QCOMPARE(db.rows("SELECT TIP_FILTRO, COD_FILTRO, DESCRICAO, PARM_MIN, PARM_MAX, PARM_STR, "
                     "IND_ATIVO FROM TAB_310 WHERE COD_FILTRO IN (1, 64, 128, 256) ORDER BY 2"),
             (QStringList{"60|1|60001: Menor Dezena|2|0|0000000000|S",
                          QString::fromUtf8("60|64|60064: Sequência de Dezenas|0|0|0000000000|N"),
                          "60|128|60128: Apostas com as Linhas|0|0|0000010000|N",
                          "60|256|60256: Apostas com as Colunas|0|0|0000000001|N"}));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_310"), 9);

    TForm_Filtros window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The second window starts on Dupla Sena, which has no rows, so it stays in insert mode there.
    QVERIFY(window.modoInclusao()); // Dupla Sena has no row yet
    // The column boxes by keyboard: the arrows move, Space marks.
    window.CKB_F256[0]->setFocus();
    QTest::keyClick(window.CKB_F256[0], Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), window.CKB_F256[1]);
    QTest::keyClick(window.CKB_F256[1], Qt::Key_Space);
    // Column box 1 reads "Coluna 2" and box 9 "Coluna 0", so each column box is named by the
    // number that comes after its index.
    QCOMPARE(window.CKB_F256[1]->accessibleName(), "Coluna 2 marcada");
    // Switching to Mega-Sena loads the rows saved above, so the window leaves insert mode and
    // shows the stored values.
    window.escolheLoteria(1);
    QVERIFY(!window.modoInclusao());
    QVERIFY(window.CKB_Filtro[0]->isChecked());
    QCOMPARE(window.EDT_Menor[0]->text(), "2");
    QVERIFY(window.CKB_F128[5]->isChecked());
    QCOMPARE(window.CKB_F128[5]->accessibleName(), "Linha 6 marcada");
    QCOMPARE(window.CKB_F256[9]->accessibleName(), "Coluna 0 marcada");
    window.EDT_Maior[0]->setText("10");
    window.CKB_Filtro[0]->setChecked(false);
    window.BIB_SalvarClick();
    // The second save updates the 9 rows in place instead of adding new ones.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_310"), 9);
    QCOMPARE(db.rows("SELECT PARM_MIN, PARM_MAX, IND_ATIVO FROM TAB_310 WHERE COD_FILTRO = 1"),
             QStringList{"2|10|N"});
}

void TestBetsWindows::failedSaveLeavesTheRows()
{
    PoolsDatabase db;
    for (int code : Filtros::Codigos)
        QVERIFY(Filtros::IncluiFiltro(*TForm_Dados::instance(), 26, code, 1, "26", "N",
                                      "0000000000", 2));
    // Updating the row for code 256 divides by zero, so the save fails partway through.
    db.executeAsOwner({"CREATE TRIGGER T_RECUSA FOR TAB_310 BEFORE UPDATE AS BEGIN IF "
                       "(NEW.COD_FILTRO = 256) THEN NEW.PARM_MIN = 1 / 0; END"});
    TForm_Filtros window;
    window.show();
    QVERIFY(!window.modoInclusao());
    for (QCheckBox* box : window.CKB_Filtro)
        box->setChecked(true);
    window.BIB_SalvarClick();
    // One message, a rejected dialog and no active row together show that none of the updates made
    // before the failure was kept.
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_310 WHERE IND_ATIVO = 'S'"), 0);
}

void TestBetsWindows::checkUpMarksRepeatedBets()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    const int other = db.addPool(26);
    // Bets 7, 12 and 30 repeat 1..6 in the pool. The other bets alternate between the two pools,
    // and each has a sixth number, 6 + bet, of its own.
    for (int bet = 1; bet <= 30; ++bet) {
        if (bet == 7 || bet == 12 || bet == 30)
            db.addBet(pool, {1, 2, 3, 4, 5, 6});
        else
            db.addBet(bet % 2 ? pool : other, {1, 2, 3, 4, 5, 6 + bet});
    }
    TForm_Filtros window;
    window.show();
    window.CheckUp();
    QVERIFY(window.EDT_Jogo->isVisible());
    QCOMPARE(window.BIB_Aplicar->text(), "Check-Up");
    window.EDT_Jogo->setText(QString::number(other));
    window.BIB_Aplicar->click();
    // The other pool has no repeated bet, so the check-up marks nothing in it.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240 WHERE CONF_ACERTO = -99"), 0);

    TForm_Filtros again;
    again.show();
    // A double-click near the window's bottom-left corner puts the window in check-up mode, as the
    // button text checked next shows.
    QTest::mouseDClick(&again, Qt::LeftButton, {}, QPoint(2, again.height() - 2));
    QCOMPARE(again.BIB_Aplicar->text(), "Check-Up");
    again.EDT_Jogo->setText(QString::number(pool));
    again.BIB_AplicarClick();
    // Of the three equal bets the first, key 7, stays unmarked. The later copies, 12 and 30, are
    // marked with -99.
    QCOMPARE(db.rows("SELECT PK_TAB_240_NUR FROM TAB_240 WHERE CONF_ACERTO = -99 ORDER BY 1"),
             (QStringList{"12", "30"}));
    QCOMPARE(again.result(), int(QDialog::Accepted));
}

void TestBetsWindows::aplicarMarksRejectedBets()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    db.addBet(pool, {1, 2, 3, 20, 30, 40});
    db.addBet(pool, {5, 12, 23, 34, 45, 56});
    db.addBet(pool, {7, 8, 9, 10, 30, 51});
    TForm_Filtros window;
    window.show();
    window.escolheLoteria(1);
    window.MostrarComponentes();
    QCOMPARE(window.BIB_Aplicar->text(), "Aplicar");
    window.EDT_Jogo->setText(QString::number(pool));
    // With no filter rows stored, applying marks no bet.
    window.BIB_AplicarClick(); // no filter row: nothing marked
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240 WHERE CONF_ACERTO = -99"), 0);

    // Code 64 is the sequence filter, going by the descriptions saved earlier. The Dupla Sena
    // filter added next does not change which Mega-Sena bets are marked.
    QVERIFY(Filtros::IncluiFiltro(*TForm_Dados::instance(), 60, 64, 1, "60", "S", "0000000000", 2));
    QVERIFY(
        Filtros::IncluiFiltro(*TForm_Dados::instance(), 26, 1, 50, "26", "S", "0000000000", 60));
    TForm_Filtros mega;
    mega.show();
    mega.escolheLoteria(1);
    // A double-click on the panel's corner shows the pool field needed for Aplicar.
    QTest::mouseDClick(mega.PAN_Filtros, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(mega.EDT_Jogo->isVisible());
    mega.EDT_Jogo->setText(QString::number(pool));
    mega.BIB_AplicarClick();
    // The marked bets are the two with runs of consecutive numbers, 1-2-3 and 7-8-9-10. The bet 5,
    // 12, 23, 34, 45, 56 passes.
    QCOMPARE(db.rows("SELECT D1, D2 FROM TAB_240 WHERE CONF_ACERTO = -99 ORDER BY 1"),
             (QStringList{"1|2", "7|8"}));
}

void TestBetsWindows::cancelDuringRunKeepsThePoolsBets_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancelar") << false;
    QTest::newRow("Esc") << true;
}

void TestBetsWindows::cancelDuringRunKeepsThePoolsBets()
{
    QFETCH(bool, escape);
    PoolsDatabase db;
    const int pool = db.addPool(60);
    // Forty stored bets that the cancelled run must leave exactly as they were.
    db.addBets(pool, 40);
    const QStringList before = betsOf(db, pool);
    JogoAtual::set(pool, Lottery::MegaSena);
    Cad window;
    window.show();
    window.escolheOpcao(Cad::Combinatoria);
    window.LED_Dezenas->setText("20"); // 38,760 bets
    window.LED_DezenasExit();
    window.BIB_NovoClick();
    for (int number = 1; number <= 20; ++number)
        window.PAN_Cartela->celula(number)->click();
    // The window's events are first let through by the run itself, once it has begun.
    bool asked = false;
    QTimer::singleShot(0, &window, [&] {
        asked = true;
        // While the run is going, only Cancelar is enabled, so it cannot be started a second time.
        QVERIFY(window.BIB_Cancelar->isEnabled());
        QVERIFY(!window.BIB_Processa->isEnabled());
        if (escape)
            QTest::keyClick(window.BIB_Cancelar, Qt::Key_Escape);
        else
            QTest::mouseClick(window.BIB_Cancelar, Qt::LeftButton);
    });
    QTest::mouseClick(window.BIB_Processa, Qt::LeftButton);

    QVERIFY(asked);
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages[0].text,
             QString::fromUtf8("Geração cancelada. Nenhuma aposta desta geração foi gravada."));
    // The pool keeps its forty bets. Esc cancels the run without closing the window.
    QCOMPARE(betsOf(db, pool), before);
    QVERIFY(window.isVisible());
}

QTEST_MAIN(TestBetsWindows)
// The greatest number at most 49, typed but not saved: C(49, 6) of C(50, 6) combinations
// pass (88%), and the stored draws holding 50 are the rejected ones, latest first.
void TestBetsWindows::simularCountsWhatIsOnScreen()
{
    PoolsDatabase db;
    // Keeps the last 60 Dupla Sena draws and stores them, so the expected count is of a known set.
    std::vector<HistoryDraw> history = ResultsHistory::load(26);
    history.erase(history.begin(), history.end() - 60);
    ResultsHistory::insert(history);
    QStringList expected;
    int passing = 0;
    // Walks from the newest draw back. A draw passes when numbers[5], taken as its greatest
    // number, is not 50. Up to ten rejected draws are kept for the list, newest first.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (it->numbers[5] != 50) {
            ++passing;
            continue;
        }
        if (expected.size() == 10)
            continue;
        QStringList numbers;
        for (int d : it->numbers)
            numbers << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
        expected << QString::fromUtf8("Concurso %1, %2º sorteio: %3 - 002: Maior Dezena")
                        .arg(it->contest)
                        .arg(it->drawCode)
                        .arg(numbers.join(' '));
    }
    QVERIFY(!expected.isEmpty());

    TForm_Filtros window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!window.MEM_Simulacao->isVisible());
    // Filter 1, the greatest number, is ticked with bounds 1..49. Filter 0 gets values but is left
    // unticked.
    window.CKB_Filtro[1]->setChecked(true);
    window.EDT_Menor[1]->setText("1");
    window.EDT_Maior[1]->setText("49");
    // An inactive filter on screen is left out.
    window.EDT_Menor[0]->setText("40");
    window.EDT_Maior[0]->setText("45");
    QCOMPARE(window.BIB_Simular->accessibleName(), "Simular");
    window.BIB_Simular->setFocus();
    QTest::keyClick(window.BIB_Simular, Qt::Key_Space);
    QVERIFY(window.MEM_Simulacao->isVisible());
    QVERIFY(window.MEM_Simulacao->isReadOnly());
    QCOMPARE(window.MEM_Simulacao->accessibleName(), QString::fromUtf8("Resultado da simulação"));
    const QStringList lines = window.MEM_Simulacao->toPlainText().split('\n');
    // C(49,6) / C(50,6) = 13,983,816 / 15,890,700 = 44 / 50, which is exactly 88%.
    QCOMPARE(lines.value(0),
             QString::fromUtf8("Combinações aprovadas: 13.983.816 de 15.890.700 (88,00%)"));
    QCOMPARE(lines.value(1), QStringLiteral("Sorteios passados aprovados: %1 de 60").arg(passing));
    QCOMPARE(lines.value(2), QString::fromUtf8("Últimos sorteios rejeitados:"));
    QCOMPARE(lines.mid(3), expected);
    // Simulating saves nothing to the filter table.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_310"), 0);

    // Mega-Sena has no stored draw here; every combination passes without a filter.
    window.escolheLoteria(1);
    window.BIB_SimularClick();
    // C(60,6) = 50,063,860 all pass. With no stored draw the line of rejected draws is left out.
    QCOMPARE(window.MEM_Simulacao->toPlainText(),
             QString::fromUtf8("Combinações aprovadas: 50.063.860 de 50.063.860 (100,00%)\n"
                               "Sorteios passados aprovados: 0 de 0"));
    QVERIFY(db.messages.messages.isEmpty());
}

// The 9 x 12 wheel's line against a plain loop: for k drawn out of 1..9, the fewest of the
// most hits any of its twelve bets gets.
void TestBetsWindows::wheelsShowTheirGuarantee()
{
    PoolsDatabase db;
    JogoAtual::set(db.addPool(26), Lottery::DuplaSena);
    std::array<int, 9> nove{1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> masks;
    // Each of the twelve bets becomes a mask with bit d set for each number d it holds.
    for (int k = 1; k <= 12; ++k) {
        int mask = 0;
        for (int d : Geracao::MatrizLCD09(k, nove))
            mask |= 1 << d;
        masks.push_back(mask);
    }
    QStringList parts;
    for (int k = 3; k <= 6; ++k) {
        int fewest = 6;
        // Stepping by 2 keeps bit 0 clear, so each subset of 1..9 with k numbers drawn is tried.
        // The best bet's hits are taken for each subset, and the fewest of those over all subsets
        // is the guarantee.
        for (int subset = 0; subset < (1 << 10); subset += 2) {
            if (int(qPopulationCount(quint32(subset))) != k)
                continue;
            int most = 0;
            for (int mask : masks)
                most = std::max(most, int(qPopulationCount(quint32(mask & subset))));
            fewest = std::min(fewest, most);
        }
        // Fewer than three guaranteed hits prints "sem garantia", in the words the window uses.
        parts << (fewest < 3 ? QStringLiteral("%1 sorteadas: sem garantia").arg(k)
                             : QStringLiteral("%1 sorteadas: %2 acertos").arg(k).arg(fewest));
    }

    Cad window;
    window.show();
    // The guarantee line is shown only for the wheels, and it is hidden again for random bets.
    QVERIFY(!window.EDT_Garantia->isVisible());
    window.escolheOpcao(Cad::Matriz09);
    QVERIFY(window.EDT_Garantia->isVisible());
    QVERIFY(window.EDT_Garantia->isReadOnly());
    QCOMPARE(window.EDT_Garantia->accessibleName(), "Garantia da matriz");
    QCOMPARE(window.EDT_Garantia->text(),
             "Garantia (9 dezenas) - " + parts.join(QStringLiteral("; ")));
    window.escolheOpcao(Cad::Matriz27);
    QVERIFY(window.EDT_Garantia->text().startsWith("Garantia (27 dezenas) - 3 sorteadas: "));
    window.escolheOpcao(Cad::Aleatorios);
    QVERIFY(!window.EDT_Garantia->isVisible());
}

#include "tst_bets_windows.moc"
