#pragma once
#include <QDialog>
#include <QPrinter>

#include <functional>

class ListingPrinter;
class PageSink;
class PrintPictures;
struct ResultsSelection;
namespace ResultsCharts {
struct NumberSeries;
}
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The printing window: slips of a quick game or of a pool, the pool reports, the checking
// report, the results listing and statistics, and the page setup.
class TForm_Impressao : public QDialog
{
    Q_OBJECT
public:
    enum Kind
    {
        JogoRapido = 0,
        CartelasJogo = 1,
        ApostasJogo = 2,
        ParticipantesJogo = 3,
        ConferenciaJogo = 4,
        ListagemResultados = 5,
        EstatisticaResultados = 6,
        ConfiguraImpressao = 7
    };

    explicit TForm_Impressao(QWidget* parent = nullptr);

    // The instruction text that the quick-game box starts with.
    static QString instructionText();

    int kind() const;
    void setKind(int kind);

    QGroupBox* RDG_Impressao;
    QComboBox* CBX_Surpresinha;
    QComboBox* CBX_Teimosinha;
    QLineEdit* LED_Numero_Jogo;
    QLineEdit* LED_Aposta;
    QComboBox* CBX_Tipo_Aposta;
    QComboBox* CBX_Tipo_Sorteio;
    QComboBox* CBX_Layout;
    QPlainTextEdit* MEM_Jogo_Rapido;
    QPushButton* BIB_Cancela;
    QPushButton* BIB_Processa;
    QLabel* LAB_Numero_Jogo;
    QLabel* LAB_Aposta;
    QLabel* LAB_Surpresinha;
    QLabel* LAB_Teimosinha;
    QLabel* LAB_Tipo_Aposta;
    QLabel* LAB_Tipo_Sorteio;
    QLabel* LAB_Layout;
    QLabel* LAB_Jogo_Rapido;

    void RDG_ImpressaoClick();
    void HabilitaProcessa();
    void SelecionaTexto();
    void ValidaTipoSorteio();
    bool ValidaImpressao(int kind);
    void BIB_ProcessaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Drawing = std::function<void(PageSink& sink, const PrintPictures& pictures, int fromPage,
                                       int toPage)>;
    // Reads the pictures, runs the print dialog and draws the job; false when nothing was
    // printed (a picture missing, the dialog cancelled, the file not written).
    bool printJob(const QString& title, const QStringList& pictureNames, const Drawing& drawing);
    // False when the text was refused: the window stays open for it to be mended.
    bool printQuickGame();
    void printPoolSlips();
    void showPoolReport(bool participants);
    void printChecking();
    void printResults(bool statistics);
    // The page of the statistics listing with the frequency and delay charts, under the
    // listing's page header.
    void printCharts(PageSink& sink, const ListingPrinter& listing,
                     const ResultsSelection& selection, const ResultsCharts::NumberSeries& series);
    int poolNumber() const;
    // Whether the kind chosen names a pool in LED_Numero_Jogo.
    bool namesPool() const;
    // Sets the lottery and, when it does not fit, the slip layout to the lottery (26 or 60).
    void followLottery(int lottery);
    // Follows the lottery of the pool typed in LED_Numero_Jogo.
    void followPool();

    QButtonGroup* m_kinds;
    // The quick-game box took the focus from a click that has yet to reach it.
    bool m_clickGaveFocus = false;
    // The page-setup dialog's own settings: A4 with 25 mm margins.
    QPrinter m_pageSetup;
};
