// The printing window, the report preview and its print options, offscreen, printing into PDF
// files read back with pdftotext.
#include "gui/window_openers.h"
#include "printing/Unid_Impressao.h"
#include "printing/Unid_Preview.h"
#include "printing/Unid_Print.h"
#include "printing/pool_reports.h"
#include "printing/print_dialogs.h"
#include "printing_fixture.h"
#include "shell/Unid_Principal.h"
#include "support/full_disk.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Answers the print dialog: output into a PDF file, optionally a page range. Counts the calls.
struct PrintToFile
{
    // Owns the temporary folder; the folder and the PDF inside it go when the struct is destroyed.
    QTemporaryDir dir;
    // The runner reads this through this on every call, so assigning a new path after construction
    // redirects the output.
    QString path = dir.filePath(QStringLiteral("saida.pdf"));
    // Counts the runner's calls; each call stands for one showing of the print dialog.
    int shown = 0;
    // The printer's document name at the time of the call, which is the job title the window gave
    // it.
    QString jobTitle;

    // Installs a runner in place of the print dialog. It sends PDF output to path, sets a page
    // range only when from is above 0, and returns accept as the user's answer. The lambda
    // captures this, so the struct must outlive every print made while the runner is installed.
    explicit PrintToFile(int from = 0, int to = 0, bool accept = true)
    {
        PrintDialogs::setPrintRunner([this, from, to, accept](QPrinter& printer, QWidget*) {
            ++shown;
            jobTitle = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
            return accept;
        });
    }
    // Installs an empty runner on destruction, so later prints do not call back into a destroyed
    // object.
    ~PrintToFile() { PrintDialogs::setPrintRunner({}); }
    // What the user is told once the file is written.
    QStringList written() const { return {QStringLiteral("Arquivo gravado em ") + path}; }
};

} // namespace

// Each slot runs offscreen against its own PrintingDatabase. Its messages record the texts shown
// to the user, and its queued fileNames answer the save dialogs.
class TestPrintingWindows : public QObject
{
    Q_OBJECT
private slots:
    void kindRules_data();
    void kindRules();
    void quickGameTextEnablesOk();
    void clickIntoQuickGameSelectsTheInstructions();
    void megaSenaResultsTakeBothDrawsAndItsLayout();
    void refusals_data();
    void refusals();
    void refusedQuickGameLineKeepsTheWindow();
    void quickGameToPdf();
    void savesOnADiskWithLittleRoom_data();
    void savesOnADiskWithLittleRoom();
    void poolSlipsPageRangeToPdf();
    void missingPictureStopsTheJob();
    void cancelledDialogPrintsNothing();
    void checkingReportToPdf();
    void statisticsListingEndsWithItsCharts();
    void previewNavigationAndZoom();
    void previewToolbarFitsItsWindow();
    void previewSavesThroughThePopUp();
    void printOptionsPagesAndCopies();
    void printOptionsRefusePageChoices_data();
    void printOptionsRefusePageChoices();
    void pageSelectionText_data();
    void pageSelectionText();
    void printingWithoutAPrinterAsksForTheFile();
};

// Each row gives the radio index of a kind of printing, the controls enabled for it out of seven,
// whether the quick-game box shows, the first label, and whether OK starts enabled. Only the quick
// game starts with OK off, because its box holds the instructions. The results and statistics
// kinds turn the two labels into Inicial and Final. Index 3 has no row.
void TestPrintingWindows::kindRules_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("memoShown");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<bool>("okEnabled");
    QTest::newRow("quick game") << 0
                                << QStringList{"CBX_Surpresinha", "CBX_Teimosinha",
                                               "CBX_Tipo_Aposta", "CBX_Layout"}
                                << true << "Jogo #:" << false;
    QTest::newRow("slips of a pool")
        << 1 << QStringList{"CBX_Surpresinha", "CBX_Teimosinha",  "LED_Numero_Jogo",
                            "LED_Aposta",      "CBX_Tipo_Aposta", "CBX_Layout"}
        << false << "Jogo #:" << true;
    QTest::newRow("bets report") << 2 << QStringList{"LED_Numero_Jogo"} << false
                                 << "Jogo #:" << true;
    QTest::newRow("checking report")
        << 4 << QStringList{"LED_Numero_Jogo"} << false << "Jogo #:" << true;
    QTest::newRow("results listing")
        << 5 << QStringList{"LED_Numero_Jogo", "LED_Aposta", "CBX_Tipo_Aposta", "CBX_Tipo_Sorteio"}
        << false << "Inicial:" << true;
    QTest::newRow("statistics") << 6
                                << QStringList{"LED_Numero_Jogo", "LED_Aposta", "CBX_Tipo_Aposta",
                                               "CBX_Tipo_Sorteio"}
                                << false << "Inicial:" << true;
    QTest::newRow("page setup") << 7 << QStringList{} << false << "Jogo #:" << true;
}

// The window opens on kind 0. Each of the seven controls is checked against the list, so a control
// enabled by mistake fails as surely as one left off. The second label follows the first: Final:
// goes with Inicial:, and Aposta #: otherwise.
void TestPrintingWindows::kindRules()
{
    QFETCH(int, kind);
    QFETCH(QStringList, enabled);
    QFETCH(bool, memoShown);
    QFETCH(QString, firstLabel);
    QFETCH(bool, okEnabled);
    PrintingDatabase db;
    TForm_Impressao window;
    window.show();
    QCOMPARE(window.kind(), 0);
    // Through the keyboard: the radio of the kind, as a user tabbing to it would press space.
    auto* radio = window.RDG_Impressao->findChildren<QRadioButton*>().at(kind);
    radio->setFocus();
    QTest::keyClick(radio, Qt::Key_Space);
    QCOMPARE(window.kind(), kind);
    for (const char* name : {"CBX_Surpresinha", "CBX_Teimosinha", "LED_Numero_Jogo", "LED_Aposta",
                             "CBX_Tipo_Aposta", "CBX_Tipo_Sorteio", "CBX_Layout"}) {
        auto* control = window.findChild<QWidget*>(QLatin1String(name));
        QVERIFY(control);
        QCOMPARE(control->isEnabled(), enabled.contains(QLatin1String(name)));
    }
    QCOMPARE(window.MEM_Jogo_Rapido->isVisible(), memoShown);
    QCOMPARE(window.LAB_Jogo_Rapido->isVisible(), memoShown);
    QCOMPARE(window.LAB_Numero_Jogo->text(), firstLabel);
    QCOMPARE(window.LAB_Aposta->text(),
             firstLabel == "Inicial:" ? QStringLiteral("Final:") : QStringLiteral("Aposta #:"));
    QCOMPARE(window.BIB_Processa->isEnabled(), okEnabled);
}

// The box opens holding instructionText, with OK off. Typing replaces the instructions and turns
// OK on, and clearing the box turns it off again, so OK follows whether the box holds real text.
void TestPrintingWindows::quickGameTextEnablesOk()
{
    PrintingDatabase db;
    TForm_Impressao window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.MEM_Jogo_Rapido->toPlainText(), TForm_Impressao::instructionText());
    QVERIFY(window.MEM_Jogo_Rapido->toPlainText().startsWith(
        QStringLiteral("Para gerar as cartelas observe o seguinte:\n1. Informe uma aposta")));
    QVERIFY(!window.BIB_Processa->isEnabled());
    // Entering the box selects the instructions, so typing replaces them.
    window.MEM_Jogo_Rapido->setFocus();
    QTest::keyClicks(window.MEM_Jogo_Rapido, QStringLiteral("01-02-03-04-05-06"));
    QCOMPARE(window.MEM_Jogo_Rapido->toPlainText(), QStringLiteral("01-02-03-04-05-06"));
    QVERIFY(window.BIB_Processa->isEnabled());
    window.MEM_Jogo_Rapido->clear();
    QVERIFY(!window.BIB_Processa->isEnabled());
}

// Focus is put elsewhere first, so the click counts as entering the box. The whole instruction
// text must come back selected, with the length of instructionText, and typing then replaces it.
void TestPrintingWindows::clickIntoQuickGameSelectsTheInstructions()
{
    PrintingDatabase db;
    TForm_Impressao window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.CBX_Layout->setFocus();
    QTest::mouseClick(window.MEM_Jogo_Rapido->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
    QVERIFY(window.MEM_Jogo_Rapido->hasFocus());
    QCOMPARE(window.MEM_Jogo_Rapido->textCursor().selectedText().size(),
             TForm_Impressao::instructionText().size());
    QTest::keyClicks(window.MEM_Jogo_Rapido, QStringLiteral("01-02-03-04-05-06"));
    QCOMPARE(window.MEM_Jogo_Rapido->toPlainText(), QStringLiteral("01-02-03-04-05-06"));
    // Once in the box, a click places the cursor as usual.
    QTest::mouseClick(window.MEM_Jogo_Rapido->viewport(), Qt::LeftButton, {}, QPoint(60, 8));
    QVERIFY(!window.MEM_Jogo_Rapido->textCursor().hasSelection());
}

// Picking bet type index 1 disables the draw type and its label, resets the draw type from 2 to 0
// and switches the layout to 1; going back to index 0 enables the draw type again. The window is
// never shown, and these rules still apply.
void TestPrintingWindows::megaSenaResultsTakeBothDrawsAndItsLayout()
{
    PrintingDatabase db;
    TForm_Impressao window;
    window.setKind(TForm_Impressao::ListagemResultados);
    window.CBX_Tipo_Sorteio->setCurrentIndex(2);
    window.CBX_Tipo_Aposta->setCurrentIndex(1);
    QVERIFY(!window.CBX_Tipo_Sorteio->isEnabled());
    QVERIFY(!window.LAB_Tipo_Sorteio->isEnabled());
    QCOMPARE(window.CBX_Tipo_Sorteio->currentIndex(), 0);
    QCOMPARE(window.CBX_Layout->currentIndex(), 1);
    window.CBX_Tipo_Aposta->setCurrentIndex(0);
    QVERIFY(window.CBX_Tipo_Sorteio->isEnabled());
}

// Each row sets a kind, the pool and first bet typed, the bet type and the single message
// expected. Pool 2 exists but has no bets, and it is refused like the unknown pool 77. Bet type 1
// with the layout at 0 is refused as incompatible. Starting from bet 2 is refused, since pool 1
// holds only one bet.
void TestPrintingWindows::refusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QString>("firstBet");
    QTest::addColumn<int>("betType");
    QTest::addColumn<QString>("message");
    QTest::newRow("no pool number") << 1 << ""
                                    << "" << 0 << "Número do Jogo não cadastrado!";
    QTest::newRow("pool without bets") << 2 << "2"
                                       << "" << 0 << "Número do Jogo não cadastrado!";
    QTest::newRow("unknown pool") << 4 << "77"
                                  << "" << 0 << "Número do Jogo não cadastrado!";
    QTest::newRow("Mega Sena bets on the Dupla Sena layout")
        << 1 << "1"
        << "" << 1 << "Layout de Impressão incompatível com Tipo de Aposta!";
    QTest::newRow("slips from past the last bet")
        << 1 << "1"
        << "2" << 0 << "Não há aposta a partir do número 2 neste jogo!";
}

// Pool 1 is a pool of 60 with one bet, and pool 2 a pool of 26 with none. Each refusal must show
// exactly one message under the caption Zephano 2010 and never reach the print dialog, yet the
// window still closes accepted.
void TestPrintingWindows::refusals()
{
    QFETCH(int, kind);
    QFETCH(QString, pool);
    QFETCH(QString, firstBet);
    QFETCH(int, betType);
    QFETCH(QString, message);
    PrintingDatabase db;
    db.addBet(db.addPool(60), {1, 2, 3, 4, 5, 6});
    db.addPool(26);
    PrintToFile output;
    TForm_Impressao window;
    window.show();
    window.setKind(kind);
    window.LED_Numero_Jogo->setText(pool);
    window.LED_Aposta->setText(firstBet);
    window.CBX_Tipo_Aposta->setCurrentIndex(betType);
    // The pool's lottery chose its layout; the user puts the Dupla Sena one back.
    window.CBX_Layout->setCurrentIndex(0);
    window.BIB_Processa->click();
    QCOMPARE(db.messages.texts(), QStringList{message});
    QCOMPARE(db.messages.messages.first().caption, QStringLiteral("Zephano 2010"));
    QCOMPARE(output.shown, 0);
    // Nothing printed; the window closes.
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TestPrintingWindows::refusedQuickGameLineKeepsTheWindow()
{
    PrintingDatabase db;
    PrintToFile output;
    TForm_Impressao window;
    window.show();
    window.MEM_Jogo_Rapido->setPlainText(QStringLiteral("01-02-03-04-05-06\n10-20-30-40-50-55"));
    window.BIB_Processa->click();
    QCOMPARE(db.messages.messages.size(), 1);
    QVERIFY2(db.messages.texts().first().contains(QStringLiteral("linha 2 ")),
             qPrintable(db.messages.texts().first()));
    QCOMPARE(output.shown, 0);
    QVERIFY(!QFile::exists(output.path));
    QVERIFY(window.isVisible());
}

// Layout 1 and four lines give four slips numbered 000001 to 000004 on one PDF page. The user is
// told the file's path, the job is titled Zephano_Jogo_Rapido, and the window closes accepted.
void TestPrintingWindows::quickGameToPdf()
{
    PrintingDatabase db;
    PrintToFile output;
    TForm_Impressao window;
    window.show();
    window.CBX_Layout->setCurrentIndex(1);
    window.CBX_Surpresinha->setCurrentIndex(3);
    window.MEM_Jogo_Rapido->setPlainText(
        QStringLiteral("01-02-03-04-05-06\n11-12-13-14-15-16\n21-22-23-24-25-26\n"
                       "51-52-53-54-55-60\n"));
    window.BIB_Processa->click();
    QCOMPARE(db.messages.texts(), output.written());
    QCOMPARE(output.jobTitle, QStringLiteral("Zephano_Jogo_Rapido"));
    QCOMPARE(pdfPages(output.path), 1);
    const QString text = pdfText(output.path);
    QVERIFY2(text.contains(QString::fromUtf8("Número: 000001")), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("Número: 000004")));
    QCOMPARE(text.count(QStringLiteral("MEGA SENA")), 2);
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

// Each row names the route, the file and the bytes left free. The TXT row gets 600 bets and 12
// KiB, so its large text is written into a small remaining space.
void TestPrintingWindows::savesOnADiskWithLittleRoom_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("roomLeft");
    QTest::newRow("slips printed to a PDF, disk full") << "slips"
                                                       << "cartelas.pdf" << qint64(0);
    QTest::newRow("slips printed to a PDF, a few KB left") << "slips"
                                                           << "cartelas.pdf" << qint64(4096);
    QTest::newRow("preview's Salvar Como PDF, a few KB left") << "save as"
                                                              << "apostas.pdf" << qint64(4096);
    QTest::newRow("TXT of a big report, a few KB left") << "text"
                                                        << "apostas.txt" << qint64(12 * 1024);
}

// From the main window (F7) as a user goes, onto a small file system with little room: the
// file is not cut short under its name, the user is told, and the previous file stays.
void TestPrintingWindows::savesOnADiskWithLittleRoom()
{
    QFETCH(QString, way);
    QFETCH(QString, fileName);
    QFETCH(qint64, roomLeft);
    PrintingDatabase db;
    // The slips route prints typed lines and needs no pool. The other routes build a pool of 600
    // bets for TXT and 60 for the PDF.
    const int pool = way == QLatin1String("slips")
                         ? 0
                         : db.addPoolOfBets(way == QLatin1String("text") ? 600 : 60);
    FullDisk disk(FullDisk::Kind::FileSystem);
    if (!disk.isAvailable())
        QSKIP("mounting a small file system needs root");
    const QString path = disk.filePath(fileName);
    // This old content is what must survive every failed save.
    writeFileBytes(path, "antigo");
    PrintToFile output;
    // The runner and the queued file name both point at the full disk, so whichever dialog a route
    // opens answers with the same path.
    output.path = path;
    db.messages.fileNames << path;
    disk.fill(roomLeft);

    // The openers are cleared and registered again, so that F7 on the main window opens the
    // printing window.
    WindowOpeners::clear();
    registerWindowOpeners();
    TForm_Principal principal(db.folder().path());
    principal.show();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    // The handler is set before F7 is pressed, since the printing window opens modal and the key
    // press returns only after it closes.
    whenModal<TForm_Impressao>([&](TForm_Impressao* printing) {
        QVERIFY(QTest::qWaitForWindowActive(printing));
        // Slips: a click enters the box, Ctrl+A selects all, and the typed line replaces the
        // selection.
        if (way == QLatin1String("slips")) {
            QTest::mouseClick(printing->MEM_Jogo_Rapido->viewport(), Qt::LeftButton, {},
                              QPoint(60, 40));
            QTest::keyClick(printing->MEM_Jogo_Rapido, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(printing->MEM_Jogo_Rapido, QStringLiteral("01-02-03-04-05-06"));
        } else {
            // The other routes click the bets report radio and type the pool number. OK will then
            // open the preview, which the nested handler drives.
            QTest::mouseClick(printing->RDG_Impressao->findChildren<QRadioButton*>().at(
                                  TForm_Impressao::ApostasJogo),
                              Qt::LeftButton);
            QTest::mouseClick(printing->LED_Numero_Jogo, Qt::LeftButton);
            QTest::keyClicks(printing->LED_Numero_Jogo, QString::number(pool));
            whenModal<TForm_Preview>([&](TForm_Preview* preview) {
                QVERIFY(QTest::qWaitForWindowActive(preview));
                if (way == QLatin1String("save as")) {
                    // The button itself, left of its arrow: "Salvar Como", a PDF.
                    QTest::mouseClick(preview->TBSalvar, Qt::LeftButton, {},
                                      QPoint(4, preview->TBSalvar->height() / 2));
                } else {
                    // The arrow of the save button opens the formats; the last one is TXT.
                    auto* chooser = new QTimer(preview);
                    chooser->setInterval(10);
                    QObject::connect(chooser, &QTimer::timeout, [chooser] {
                        if (QWidget* menu = QApplication::activePopupWidget()) {
                            chooser->stop();
                            QTest::keyClick(menu, Qt::Key_Up);
                            QTest::keyClick(menu, Qt::Key_Return);
                        }
                    });
                    chooser->start();
                    QTest::mouseClick(
                        preview->TBSalvar, Qt::LeftButton, {},
                        QPoint(preview->TBSalvar->width() - 4, preview->TBSalvar->height() / 2));
                }
                // Escape closes the preview once the save has been tried.
                QTest::keyClick(preview, Qt::Key_Escape);
            });
        }
        // If the printing window is still open after OK, Escape closes it so that the F7 key press
        // can return.
        QTest::mouseClick(printing->BIB_Processa, Qt::LeftButton);
        if (printing->isVisible())
            QTest::keyClick(printing, Qt::Key_Escape);
    });
    QTest::keyClick(&principal, Qt::Key_F7);
    disk.release();

    // The slips route shows the print dialog once and leaves one message; the preview routes never
    // show the print dialog and leave two messages. In every case the last message is the
    // disk-full refusal naming the path. The file still holds antigo, and it is the only file in
    // the folder, hidden files included.
    const QStringList texts = db.messages.texts();
    QVERIFY2(texts.size() == (way == QLatin1String("slips") ? 1 : 2),
             qPrintable(texts.join(QLatin1Char('\n'))));
    QCOMPARE(output.shown, way == QLatin1String("slips") ? 1 : 0);
    QVERIFY2(
        texts.last().startsWith(
            QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": disco cheio (").arg(path)),
        qPrintable(texts.join(QLatin1Char('\n'))));
    QCOMPARE(readFileBytes(path), QByteArray("antigo"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
}

// 40 bets and a page range of 2 to 3: the PDF must hold exactly those two pages, with bets 13 and
// 34 on them and bets 10 and 37 not. Typing 1x into the pool box leaves 1, so the box takes digits
// only.
void TestPrintingWindows::poolSlipsPageRangeToPdf()
{
    PrintingDatabase db;
    const int pool = db.addPool(26);
    for (int i = 0; i < 40; ++i)
        db.addBet(pool, {1, 2, 3, 4, 5, 6 + i % 40});
    PrintToFile output(2, 3);
    TForm_Impressao window;
    window.show();
    window.setKind(TForm_Impressao::CartelasJogo);
    QTest::keyClicks(window.LED_Numero_Jogo, QStringLiteral("1x"));
    QCOMPARE(window.LED_Numero_Jogo->text(), QStringLiteral("1"));
    window.BIB_Processa->click();
    QCOMPARE(db.messages.texts(), output.written());
    QCOMPARE(output.jobTitle, QStringLiteral("Zephano_Cartelas_Jogo"));
    QCOMPARE(pdfPages(output.path), 2);
    const QString text = pdfText(output.path);
    QVERIFY(text.contains(QString::fromUtf8("Página: 2")));
    QVERIFY(text.contains(QString::fromUtf8("Página: 3")));
    QVERIFY(text.contains(QString::fromUtf8("Número: 000013")));
    QVERIFY(text.contains(QString::fromUtf8("Número: 000034")));
    QVERIFY(!text.contains(QString::fromUtf8("Número: 000010")));
    QVERIFY(!text.contains(QString::fromUtf8("Número: 000037")));
}

// With one picture removed from the images folder, the job stops before the dialog: there is one
// message naming the file, no dialog and no PDF.
void TestPrintingWindows::missingPictureStopsTheJob()
{
    PrintingDatabase db;
    db.addBet(db.addPool(26), {1, 2, 3, 4, 5, 6});
    QFile::remove(db.folder().filePath(QStringLiteral("imagens/trevo_cinza.bmp")));
    PrintToFile output;
    TForm_Impressao window;
    window.setKind(TForm_Impressao::CartelasJogo);
    window.LED_Numero_Jogo->setText(QStringLiteral("1"));
    window.BIB_Processa->click();
    QCOMPARE(db.messages.messages.size(), 1);
    QVERIFY(db.messages.texts().first().contains(QStringLiteral("trevo_cinza.bmp")));
    QCOMPARE(output.shown, 0);
    QVERIFY(!QFile::exists(output.path));
}

// The runner answers Cancel: the dialog shows once, and no file and no message follow.
void TestPrintingWindows::cancelledDialogPrintsNothing()
{
    PrintingDatabase db;
    PrintToFile output(0, 0, false);
    TForm_Impressao window;
    window.setKind(TForm_Impressao::EstatisticaResultados);
    window.BIB_Processa->click();
    QCOMPARE(output.shown, 1);
    QVERIFY(!QFile::exists(output.path));
    QVERIFY(db.messages.messages.isEmpty());
}

// One checking row of a pool of 60. Its prize of 3456789 cents prints as 34.567,89, its 60 leaves
// the third column blank, and as the only entry it leaves the dash rule in the right half of the
// line.
void TestPrintingWindows::checkingReportToPdf()
{
    PrintingDatabase db;
    const int pool = db.addPool(60);
    db.addBet(pool, {1, 2, 3, 4, 5, 6});
    db.addCheckingRow(pool, 1, 1500, 60, 5, 3456789);
    PrintToFile output;
    TForm_Impressao window;
    window.setKind(TForm_Impressao::ConferenciaJogo);
    window.LED_Numero_Jogo->setText(QString::number(pool));
    window.BIB_Processa->click();
    QCOMPARE(output.jobTitle, QStringLiteral("Zephano_Conferencia_Jogo"));
    const QString text = pdfText(output.path);
    // pdftotext keeps the columns apart but not their exact blanks.
    QVERIFY2(text.simplified().contains(QStringLiteral("000001 1500 05 34.567,89 ------")),
             qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("*** Fim de Relatório ***")));
}

// Three Mega Sena draws give a two-page PDF. Everything after the first form feed is the charts
// page, which must count three draws over three contests and carry the listing's page header.
void TestPrintingWindows::statisticsListingEndsWithItsCharts()
{
    PrintingDatabase db;
    db.addDraw(1, 60, {1, 2, 3, 4, 5, 6});
    db.addDraw(2, 60, {4, 5, 6, 7, 8, 9});
    db.addDraw(3, 60, {10, 20, 30, 40, 50, 60});
    PrintToFile output;
    TForm_Impressao window;
    window.setKind(TForm_Impressao::EstatisticaResultados);
    window.CBX_Tipo_Aposta->setCurrentIndex(1);
    window.BIB_Processa->click();
    QCOMPARE(db.messages.texts(), output.written());
    QCOMPARE(pdfPages(output.path), 2);
    const QString text = pdfText(output.path);
    const QString charts = text.mid(text.indexOf(QLatin1Char('\f')));
    QVERIFY2(charts.contains(QString::fromUtf8("GRÁFICOS - Mega Sena")), qPrintable(text));
    QVERIFY(charts.contains(QString::fromUtf8("Sorteios avaliados: 3 (3 concursos)")));
    // The page header of the listing's other pages.
    QVERIFY(charts.contains(QStringLiteral("ZEPHANO 2010")));
    QVERIFY(charts.contains(QString::fromUtf8("*** Gráficos de Resultados - Mega Sena ***")));
}

// The preview opens at 800 by 600 on a report of 300 bets, more than four pages. Menu22 stays on
// page 1 at the start and steps back one page from the last. PageDown goes forward one page and
// End goes to the last. Menu23 stays on the last page, and Menu21 returns to page 1.
void TestPrintingWindows::previewNavigationAndZoom()
{
    PrintingDatabase db;
    const int pool = db.addPoolOfBets(300);
    const auto report = PoolReports::bets(db.dados(), pool);
    QVERIFY(report);
    TForm_Preview preview(*report);
    preview.show();
    preview.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QCOMPARE(preview.size(), QSize(800, 600));
    QCOMPARE(preview.windowTitle(), QStringLiteral("Listagem de Apostas de Um Jogo"));
    const int last = preview.pageCount();
    QVERIFY(last > 4);
    QCOMPARE(preview.currentPage(), 1);
    preview.Menu22->trigger();
    QCOMPARE(preview.currentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.currentPage(), 2);
    QTest::keyClick(&preview, Qt::Key_End);
    QCOMPARE(preview.currentPage(), last);
    preview.Menu23->trigger();
    QCOMPARE(preview.currentPage(), last);
    preview.Menu22->trigger();
    QCOMPARE(preview.currentPage(), last - 1);
    preview.Menu21->trigger();
    QCOMPARE(preview.currentPage(), 1);
    // Going to a page by its number, typed into the page box.
    preview.SEPagina->setFocus();
    preview.SEPagina->selectAll();
    QTest::keyClicks(preview.SEPagina, QStringLiteral("3"));
    QTest::keyClick(preview.SEPagina, Qt::Key_Enter);
    QCOMPARE(preview.currentPage(), 3);
    QCOMPARE(preview.SEPagina->suffix(), QStringLiteral(" de %1").arg(last));

    // Thirty steps each way are more than the zoom range needs, so the limits show. The top is
    // exactly 200. The bottom is the last step at or below 25, less than one ZoomStep under it.
    for (int i = 0; i < 30; ++i)
        preview.Menu25->trigger();
    QCOMPARE(preview.zoom(), 200);
    for (int i = 0; i < 30; ++i)
        preview.Menu26->trigger();
    QVERIFY(preview.zoom() <= 25 && preview.zoom() > 25 - TForm_Preview::ZoomStep);
    // Menu28 sets a zoom from the page width, and Menu27 then gives a positive zoom below it.
    preview.Menu28->trigger();
    const int pageWidth = preview.zoom();
    preview.Menu27->trigger();
    QVERIFY(preview.zoom() > 0 && preview.zoom() < pageWidth);
}

// At 800 by 600 the toolbar's overflow button stays hidden, so all 11 other buttons fit. Each must
// show, with an icon, a tooltip and a text that a screen reader can speak.
void TestPrintingWindows::previewToolbarFitsItsWindow()
{
    PrintingDatabase db;
    const auto report = PoolReports::bets(db.dados(), db.addPoolOfBets(10));
    QVERIFY(report);
    TForm_Preview preview(*report);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.size(), QSize(800, 600));
    auto* tools = preview.findChild<QToolBar*>(QStringLiteral("TBPreview"));
    QVERIFY(tools);
    // qt_toolbar_ext_button is the object name QToolBar gives its overflow button.
    auto* more = tools->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(more);
    QCOMPARE(more->accessibleName(), QString::fromUtf8("Mais botões"));
    QVERIFY(!more->isVisible());
    // Every button shows, with its icon, its tooltip and its name read aloud.
    int buttons = 0;
    for (QToolButton* button : tools->findChildren<QToolButton*>()) {
        if (button == more)
            continue;
        ++buttons;
        QVERIFY2(button->isVisible(), qPrintable(button->text()));
        QVERIFY(!button->icon().isNull());
        QVERIFY(!button->toolTip().isEmpty());
        QVERIFY(!button->text().isEmpty());
    }
    QCOMPARE(buttons, 11);
}

// The queued file name answers the save dialog that the TXT item opens, and the file must hold
// ANA's row. Menu12 opens the dialog again with no name queued, which counts as a cancel: the
// messages show two prompts and one confirmation, and the folder keeps a single file.
void TestPrintingWindows::previewSavesThroughThePopUp()
{
    PrintingDatabase db;
    const int pool = db.addPool(26);
    db.addParticipant(pool, db.addPlayer(QStringLiteral("ANA")), 2, true);
    const auto report = PoolReports::participants(db.dados(), pool);
    QVERIFY(report);
    TForm_Preview preview(*report);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("participantes.txt"));
    db.messages.fileNames << path;
    for (QAction* item : preview.PopupFormatos->actions())
        if (item->text() == QLatin1String("TXT"))
            item->trigger();
    QVERIFY(QString::fromUtf8(readFileBytes(path))
                .contains(QRegularExpression(QStringLiteral("ANA +2  SIM"))));
    // A cancelled dialog writes nothing.
    preview.Menu12->trigger();
    QCOMPARE(db.messages.texts(),
             QStringList({QStringLiteral("<save file>"),
                          QStringLiteral("Arquivo gravado em ") + QDir::toNativeSeparators(path),
                          QStringLiteral("<save file>")}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// SEDe stays disabled until the page-range radio is checked, and EDSelecao stays disabled with it.
// BBOpcoes runs the print runner, so the printer label shows its PDF path. Pages 2 to 3 with 2
// copies give four PDF pages, each label twice; the user is told the path, and the dialog closes.
void TestPrintingWindows::printOptionsPagesAndCopies()
{
    PrintingDatabase db;
    const int pool = db.addPoolOfBets(200);
    const auto report = PoolReports::bets(db.dados(), pool);
    QVERIFY(report && report->pageCount() >= 4);
    PrintToFile output;
    TForm_Print dialog(*report);
    dialog.show();
    QVERIFY(!dialog.SEDe->isEnabled());
    dialog.BBOpcoes->click();
    QCOMPARE(dialog.LabImpressora->text(), output.path);
    dialog.RBPaginas->setChecked(true);
    QVERIFY(dialog.SEDe->isEnabled());
    QVERIFY(!dialog.EDSelecao->isEnabled());
    dialog.SEDe->setValue(2);
    dialog.SEAte->setValue(3);
    dialog.SECopias->setValue(2);
    dialog.BBImprimir->click();
    QCOMPARE(pdfPages(output.path), 4);
    const QString text = pdfText(output.path);
    const QString of = QStringLiteral(" de %1").arg(report->pageCount());
    QCOMPARE(text.count(QString::fromUtf8("Página 2") + of), 2);
    QCOMPARE(text.count(QString::fromUtf8("Página 3") + of), 2);
    // Once written, the file is named and the options close.
    QCOMPARE(db.messages.texts(), output.written());
    QVERIFY(!dialog.isVisible());
}

// Each row gives a page text and the single message expected. The report has only one page, so 7-9
// is refused with pages 1 a 1. Each message joins two sentences with \r.
void TestPrintingWindows::printOptionsRefusePageChoices_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a selection")
        << "abc"
        << "Seleção de páginas inválida!\rInforme páginas e intervalos separados por vírgula, "
           "por exemplo: 1,3-5";
    QTest::newRow("no page of the report")
        << "7-9"
        << "Nenhuma página escolhida está no relatório (páginas 1 a 1)!";
    QTest::newRow("range reversed")
        << "3-1"
        << "Intervalo de páginas invertido: 3-1!\rInforme a primeira página antes da última, por "
           "exemplo: 1-3";
}

// A refused choice shows its message, writes no file and keeps the dialog open for another try.
void TestPrintingWindows::printOptionsRefusePageChoices()
{
    QFETCH(QString, selection);
    QFETCH(QString, message);
    PrintingDatabase db;
    const auto report = PoolReports::bets(db.dados(), db.addPoolOfBets(3));
    QVERIFY(report && report->pageCount() == 1);
    PrintToFile output;
    TForm_Print dialog(*report);
    dialog.show();
    dialog.BBOpcoes->click();
    dialog.RBSelecao->setChecked(true);
    dialog.EDSelecao->setText(selection);
    dialog.BBImprimir->click();
    QCOMPARE(db.messages.texts(), QStringList{message});
    QVERIFY(!QFile::exists(output.path));
    QVERIFY(dialog.isVisible());
}

// selectedPages is checked against 5 pages. Pages keep the order typed, so 3,1-2 gives 3, 1, 2. A
// range running past the end is cut to 4 and 5. A page wholly past the end gives no pages but no
// refusal. Blank text, bad syntax, doubled commas and a trailing comma are refused as inválida.
// One reversed range refuses the whole text, even though 1 alone is valid.
void TestPrintingWindows::pageSelectionText_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("default") << "1-1"
                             << "" << QList<int>{1};
    QTest::newRow("list and range") << "3,1-2"
                                    << "" << QList<int>{3, 1, 2};
    QTest::newRow("beyond the report") << "4-9"
                                       << "" << QList<int>{4, 5};
    QTest::newRow("past the last page") << "7"
                                        << "" << QList<int>{};
    QTest::newRow("not a page list") << "a-2"
                                     << "inválida" << QList<int>{};
    QTest::newRow("empty") << " "
                           << "inválida" << QList<int>{};
    QTest::newRow("nothing between commas") << "1,,2"
                                            << "inválida" << QList<int>{};
    QTest::newRow("trailing comma") << "1,"
                                    << "inválida" << QList<int>{};
    QTest::newRow("range reversed") << "1,3-1"
                                    << "invertido: 3-1!" << QList<int>{};
}

// An empty expected refusal requires no refusal at all; otherwise the refusal must contain the
// given piece.
void TestPrintingWindows::pageSelectionText()
{
    QFETCH(QString, selection);
    QFETCH(QString, refusal);
    QFETCH(QList<int>, pages);
    const TForm_Print::PageChoice chosen = TForm_Print::selectedPages(selection, 5);
    QCOMPARE(chosen.pages, pages);
    QVERIFY2(refusal.isEmpty() ? chosen.refusal.isEmpty() : chosen.refusal.contains(refusal),
             qPrintable(chosen.refusal));
}

QTEST_MAIN(TestPrintingWindows)
// Without a printer, printing asks at once for the PDF file, proposed in the user's documents
// folder under the job's title, that folder made when the account has none yet; the current
// folder (the program's data folder, hidden for an installed program) is never proposed.
void TestPrintingWindows::printingWithoutAPrinterAsksForTheFile()
{
    if (PrintDialogs::hasPrinter())
        QSKIP("this machine has a printer");
    // FreshHome gives a home with no documents folder yet, which the check below confirms before
    // printing.
    FreshHome home;
    PrintingDatabase db;
    QPrinter printer;
    // prepare gives the printer the job title, which then names the proposed file.
    PrintDialogs::prepare(printer, QStringLiteral("Zephano_Cartelas_Jogo"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(!QFileInfo::exists(documents));
    const QString chosen = QDir(documents).filePath(QStringLiteral("volantes"));
    // The queued name has no .pdf; the printer's output file name gets it added.
    db.messages.fileNames << chosen;
    QVERIFY(PrintDialogs::print(printer, nullptr));
    // fileFolders records what the save dialog proposed: the job title plus .pdf inside the
    // documents folder, which is created by the time print returns.
    QCOMPARE(db.messages.fileFolders,
             QStringList{QDir(documents).filePath(QStringLiteral("Zephano_Cartelas_Jogo.pdf"))});
    QVERIFY(QFileInfo(documents).isDir());
    QVERIFY(documents.startsWith(home.path()));
    QCOMPARE(printer.outputFileName(), chosen + QStringLiteral(".pdf"));
}

#include "tst_printing_windows.moc"
