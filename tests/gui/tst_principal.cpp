// The main window, its actions and message area; the splash window and the about box.
#include "support/test_support.h"

#include "common/message_area.h"
#include "gui/window_openers.h"
#include "shell/Unid_Principal.h"
#include "shell/Unid_Sobre.h"
#include "shell/Unid_Splash.h"
#include "shell/localizacao.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Qt Test runs the slots in declaration order and calls init before each test function. Every test
// builds its own TForm_Principal over a throwaway TestProgramFolder, so no window state carries
// over from one test to the next.
class TestPrincipal : public QObject
{
    Q_OBJECT
private slots:
    // Clearing and then re-registering undoes the single opener that
    // actionWithoutWindowStaysDisabled leaves behind. Each test therefore starts with every window
    // opener registered, which is what nineActionsInButtonOrder compares each action's enabled
    // state against.
    void init()
    {
        WindowOpeners::clear();
        registerWindowOpeners();
    }

    void nineActionsInButtonOrder();
    void actionWithoutWindowStaysDisabled();
    void menusHoldEveryAction();
    void escapeEndsTheProgram();
    void messageArea();
    void hintsLeaveTheMessage();
    void messageAreaRepaintsAtMostEvery50Ms();
    // Supplies two rows, so splashPicture runs once with a picture file in the program folder and
    // once without one.
    void splashPicture_data();
    void splashPicture();
    void aboutBox();
    void standardButtonsInPortuguese();
};

// The table index is the button index. The order of ACT_Principal must therefore match the buttons
// from top to bottom, with F2 through F9 and then Escape.
void TestPrincipal::nineActionsInButtonOrder()
{
    TestProgramFolder folder;
    TForm_Principal window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString::fromUtf8(".: Zephano - Corvane Informática :."));
    QCOMPARE(window.size(), QSize(837, 602));
    QCOMPARE(window.toolTip(), QStringLiteral("Zephano - A sorte bem organizada!"));

    // The hint holds "short|long": section 0 becomes the tooltip and section 1 the status tip. For
    // example, "Jogos|Acompanhamento de apostas." gives the tooltip "Jogos" and the status tip
    // "Acompanhamento de apostas.".
    struct Expected
    {
        const char* name;
        const char* caption;
        QKeySequence key;
        const char* hint;
    };
    const Expected expected[] = {
        {"ACT_Resultados", "&Resultados", QKeySequence(Qt::Key_F2),
         "Resultados|Exibe resultados das loterias."},
        {"ACT_Jogos", "&Jogos", QKeySequence(Qt::Key_F3), "Jogos|Acompanhamento de apostas."},
        {"ACT_Jogadores", "Jo&gadores", QKeySequence(Qt::Key_F4),
         "Jogadores|Cadastro de jogadores (apostadores)."},
        {"ACT_Estatisticas", "&Estatísticas", QKeySequence(Qt::Key_F5),
         "Estatísticas|Estatísticas de resultados."},
        {"ACT_Filtros", "&Filtros", QKeySequence(Qt::Key_F6),
         "Filtros|Aplica filtros para refinamento de apostas."},
        {"ACT_Impressao", "&Impressão", QKeySequence(Qt::Key_F7),
         "Impressão|Impressão de jogos e outros relatórios."},
        {"ACT_Opcoes", "&Opções", QKeySequence(Qt::Key_F8),
         "Opções|Altera configurações do sistema."},
        {"ACT_Sobre", "&Sobre", QKeySequence(Qt::Key_F9),
         "Sobre|Informações sobre o produto e o autor."},
        {"ACT_Abandonar", "&Abandonar", QKeySequence(Qt::Key_Escape),
         "Abandonar|Abandonar a execução do aplicativo..."},
    };
    // Both lists must hold exactly nine entries, so the indexed loop below reaches every one of
    // them and none beyond.
    QCOMPARE(window.ACT_Principal.size(), 9);
    QCOMPARE(window.buttons.size(), 9);
    for (int i = 0; i < 9; ++i) {
        const Expected& e = expected[i];
        const QString hint = QString::fromUtf8(e.hint);
        QAction* action = window.ACT_Principal[i];
        QCOMPARE(action->objectName(), QString::fromLatin1(e.name));
        QCOMPARE(action->text(), QString::fromUtf8(e.caption));
        QCOMPARE(action->shortcut(), e.key);
        QCOMPARE(action->toolTip(), hint.section(QLatin1Char('|'), 0, 0));
        QCOMPARE(action->statusTip(), hint.section(QLatin1Char('|'), 1));
        // Enabled exactly when its window exists; the program can always be left.
        const bool leaves = action->objectName() == QLatin1String("ACT_Abandonar");
        QCOMPARE(action->isEnabled(), leaves || WindowOpeners::has(action->objectName()));
        QToolButton* button = window.buttons[i];
        QCOMPARE(button->defaultAction(), action);
        // The buttons form one column at x 0, each 129 by 60 and each lower than the one before
        // it.
        QCOMPARE(button->size(), QSize(129, 60));
        QCOMPARE(button->x(), 0);
        QVERIFY(i == 0 || button->y() > window.buttons[i - 1]->y());
        QCOMPARE(button->toolTip(), action->toolTip());
    }
    QCOMPARE(window.panel0->text(), QString::fromUtf8("Corvane Informática"));
    QCOMPARE(window.panel1->text(), QString::fromUtf8(".: Área de Mensagens do Sistema :."));
}

// Only ACT_Filtros gets an opener, and it is set before the window is built. F6 and a click on the
// fifth button, which carries ACT_Filtros, each call the opener with the main window as parent. F3
// goes to the disabled ACT_Jogos and adds nothing, so exactly two parents are recorded.
void TestPrincipal::actionWithoutWindowStaysDisabled()
{
    TestProgramFolder folder;
    QList<QWidget*> parents;
    // Clearing here drops everything init registered, so ACT_Filtros is the only action with a
    // window.
    WindowOpeners::clear();
    WindowOpeners::set(QStringLiteral("ACT_Filtros"),
                       [&parents](QWidget* parent) { parents << parent; });
    TForm_Principal window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.action(QStringLiteral("ACT_Filtros"))->isEnabled());
    QVERIFY(!window.action(QStringLiteral("ACT_Jogos"))->isEnabled());

    QTest::keyClick(&window, Qt::Key_F6);
    QTest::keyClick(&window, Qt::Key_F3); // disabled: nothing happens
    QTest::mouseClick(window.buttons[4], Qt::LeftButton);
    // The braced list sits in parentheses because its comma would otherwise split the macro
    // arguments.
    QCOMPARE(parents, (QList<QWidget*>{&window, &window}));
}

// Escape triggers ACT_Abandonar, which must emit ended exactly once and hide the window.
void TestPrincipal::escapeEndsTheProgram()
{
    TestProgramFolder folder;
    TForm_Principal window(folder.path());
    QSignalSpy ended(&window, &TForm_Principal::ended);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!window.isVisible());
}

// The menu bar lists every action of the buttons and keys, each with its key; the buttons stay.
void TestPrincipal::menusHoldEveryAction()
{
    TestProgramFolder folder;
    TForm_Principal window(folder.path());
    // An empty name stands for a separator, whose object name is empty. ACT_ResultadosWeb and the
    // three data tools appear only in the menus, not among the nine buttons.
    const QList<std::pair<QMenu*, QStringList>> expected = {
        {window.MNU_Arquivo, {"ACT_Impressao", "", "ACT_Abandonar"}},
        {window.MNU_Resultados, {"ACT_Resultados", "ACT_ResultadosWeb", "ACT_Estatisticas"}},
        {window.MNU_Jogos, {"ACT_Jogos", "ACT_Jogadores", "ACT_Filtros"}},
        {window.MNU_Ferramentas,
         {"ACT_Opcoes", "", "ACT_CopiaSeguranca", "ACT_RestauraCopia", "", "ACT_VerificaBase"}},
        {window.MNU_Ajuda, {"ACT_Ajuda", "ACT_Sobre"}},
    };
    QStringList titles;
    for (QAction* menu : window.menuBar()->actions())
        titles << menu->text();
    // The ampersand marks each menu's mnemonic letter, so "Ar&quivo" opens with Alt+Q.
    QCOMPARE(titles, QStringList({"Ar&quivo", "Resul&tados", "Jogos", "Ferra&mentas", "Aj&uda"}));
    QSet<QAction*> listed;
    for (const auto& [menu, names] : expected) {
        QStringList shown;
        for (QAction* act : menu->actions()) {
            shown << act->objectName();
            // The data tools, seldom used, have no key of their own.
            QVERIFY(act->isSeparator() || !act->shortcut().isEmpty() ||
                    menu == window.MNU_Ferramentas);
            listed.insert(act);
        }
        QCOMPARE(shown, names);
    }
    // Every button action must appear in some menu, so no key or button is reachable only from the
    // side column.
    for (QAction* act : window.ACT_Principal)
        QVERIFY2(listed.contains(act), qPrintable(act->objectName()));
    // The menus share the buttons' actions rather than replacing them, so all nine buttons are
    // still there.
    QCOMPARE(window.buttons.size(), 9);
}

// MessageArea::set writes into panel1. A status tip sent to the eighth button, which holds
// ACT_Sobre, is shown in panel1 instead of the message set just before.
void TestPrincipal::messageArea()
{
    TestProgramFolder folder;
    TForm_Principal window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    MessageArea::set(QStringLiteral("Processando registro: 000123 de 002345"));
    QCOMPARE(window.panel1->text(), QStringLiteral("Processando registro: 000123 de 002345"));

    // The mouse over a button: the long part of its hint.
    QStatusTipEvent tip(window.buttons[7]->statusTip());
    QCoreApplication::sendEvent(window.buttons[7], &tip);
    QCOMPARE(window.panel1->text(), QString::fromUtf8("Informações sobre o produto e o autor."));
    // The status bar's own message stays empty, so hints appear only in panel1 and never on top of
    // it.
    QVERIFY(window.STB_Principal->currentMessage().isEmpty());
}

// A message is still true while the mouse passes over the window: a control's hint covers it
// only while the mouse is over that control, and the window's own hint never does.
void TestPrincipal::hintsLeaveTheMessage()
{
    TestProgramFolder folder;
    TForm_Principal window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString message = QString::fromUtf8("Verificação de concursos novos: nenhum");
    MessageArea::set(message);
    auto* background = window.findChild<QWidget*>(QStringLiteral("PAN_Fundo"));
    QTest::mouseMove(background, background->rect().center());
    QCOMPARE(window.panel1->text(), message);
    QTest::mouseMove(window.buttons[7]);
    QCOMPARE(window.panel1->text(), QString::fromUtf8("Informações sobre o produto e o autor."));
    QTest::mouseMove(background, background->rect().center());
    QCOMPARE(window.panel1->text(), message);
    // The hover only covered the message on screen: MessageArea still holds the text that was set,
    // which is why it comes back once the mouse leaves the button.
    QCOMPARE(MessageArea::text(), message);
}

// Counts the paint events that reach panel1 while texts are written in a tight loop for about 300
// ms. If IntervalMs is 50 and the loop ran for 302 ms, then 302 / 50 + 1 = 7 paints at most are
// allowed, however many thousands of texts were set.
void TestPrincipal::messageAreaRepaintsAtMostEvery50Ms()
{
    TestProgramFolder folder;
    TForm_Principal window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int paints = 0;
    struct Counter : QObject
    {
        int* paints;
        // The filter returns false, so each paint still reaches the label; it only counts.
        bool eventFilter(QObject*, QEvent* event) override
        {
            *paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    counter.paints = &paints;
    window.panel1->installEventFilter(&counter);

    // A progress text per contest of a long range, written as fast as a loop writes them.
    QElapsedTimer clock;
    clock.start();
    int contest = 0;
    while (clock.elapsed() < 300)
        MessageArea::set(QStringLiteral("Processando registro: %1 de 999999").arg(++contest));
    const qint64 elapsed = clock.elapsed();

    QVERIFY2(paints <= elapsed / RepaintThrottle::IntervalMs + 1,
             qPrintable(QStringLiteral("%1 repaints for %2 texts in %3 ms")
                            .arg(paints)
                            .arg(contest)
                            .arg(elapsed)));
    // The text is always the latest; the events of the window paint it.
    QCOMPARE(window.panel1->text(),
             QStringLiteral("Processando registro: %1 de 999999").arg(contest));
    // The filter is removed before counter goes out of scope at the end of the function.
    window.panel1->removeEventFilter(&counter);
}

void TestPrincipal::splashPicture_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("picture") << true;
    QTest::newRow("no picture") << false;
}

// With a picture, a 448 by 336 BMP filled with one colour is written where TForm_Splash looks for
// it. Without one, the splash must keep the same size and fall back to its palette's window
// colour.
void TestPrincipal::splashPicture()
{
    QFETCH(bool, withPicture);
    TestProgramFolder folder;
    const QColor pictureColour(0x12, 0x34, 0x56);
    if (withPicture) {
        QDir(folder.path()).mkdir(QStringLiteral("imagens"));
        QImage picture(448, 336, QImage::Format_RGB32);
        picture.fill(pictureColour);
        QVERIFY(picture.save(TForm_Splash::picturePath(folder.path()), "BMP"));
    }
    TForm_Splash splash(folder.path());
    QCOMPARE(splash.size(), QSize(448, 336));
    QCOMPARE(splash.hasPicture(), withPicture);
    QCOMPARE(splash.LAB_Aguarde->text(),
             QString::fromUtf8("Aguarde a Inicialização do Sistema..."));
    QCOMPARE(splash.LAB_Aguarde->geometry().topLeft(), QPoint(74, 134));
    const QImage shown = splash.grab().toImage();
    // The pixel at (5, 5) lies outside the label, so it shows either the picture's colour or the
    // window colour.
    const QColor corner = shown.pixelColor(5, 5);
    QCOMPARE(corner, withPicture ? pictureColour : splash.palette().color(QPalette::Window));
    // The label is painted over the picture.
    bool labelDrawn = false;
    // Scans the 300 by 20 area from the label's top-left corner. Any pixel that differs from the
    // corner colour proves the label was drawn over the background.
    for (int x = 74; x < 374 && !labelDrawn; ++x)
        for (int y = 134; y < 154 && !labelDrawn; ++y)
            labelDrawn = shown.pixelColor(x, y) != corner;
    QVERIFY(labelDrawn);
}

// F9 opens the about box modally, so the keyClick does not return until the box closes. The
// zero-delay timer fires inside the box's own event loop to read its fields and press Esc. If no
// modal box is found, the lambda returns early, the fields stay empty and the comparisons fail.
void TestPrincipal::aboutBox()
{
    TestProgramFolder folder;
    TForm_Principal window(folder.path());
    QSignalSpy ended(&window, &TForm_Principal::ended);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // F9 opens the box modally; Esc closes the box and leaves the program running.
    QString title, slogan;
    QSize size;
    QTimer::singleShot(0, this, [&] {
        auto* about = qobject_cast<TForm_Sobre*>(QApplication::activeModalWidget());
        if (!about)
            return;
        title = about->windowTitle() + QLatin1Char('/') + about->LAB_Titulo->text();
        slogan = about->LAB_Slogan->text();
        size = about->size();
        // The box is made active before the key is sent, so Escape reaches the box itself and not
        // the main window behind it, where it would end the program.
        QApplication::setActiveWindow(about);
        QTest::keyClick(about, Qt::Key_Escape);
    });
    QTest::keyClick(&window, Qt::Key_F9);
    QCOMPARE(title, QStringLiteral("Sobre o Sistema.../ZEPHANO"));
    QCOMPARE(slogan, QStringLiteral("A sorte bem organizada!"));
    QCOMPARE(size, QSize(492, 316));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(window.isVisible());
    QCOMPARE(ended.count(), 0);
}

// useBrazilianPortuguese must take effect before the box is built, so the standard buttons are
// created with Portuguese texts. The ampersand mnemonics are removed before comparing. The locale
// formats 1234.5 with a dot between thousands and a comma before the decimals, giving "1.234,50".
void TestPrincipal::standardButtonsInPortuguese()
{
    QVERIFY(useBrazilianPortuguese());
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Cancelar"));
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')),
             QStringLiteral("Sim"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')),
             QString::fromUtf8("Não"));
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
}

// QTEST_MAIN creates the application object that the windows need and runs the slots of
// TestPrincipal.
QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
