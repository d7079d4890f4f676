#pragma once
#include "data/lottery.h"
#include "results/results_navigation.h"

#include <QDialog>

#include <array>
#include <functional>

class NumberCell;
class QAction;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The results matrix: one stored draw at a time on a grid of the numbers 01 to 60, for either
// lottery, with the movements, the deletion of the last contest and the other results windows.
// Created once at start-up and shown again and again; every showing starts on the first Dupla
// Sena contest, draw 1.
class TForm_Resultado_Matriz : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Resultado_Matriz(QWidget* parent = nullptr);

    QFrame* PAN_Matriz;
    std::array<NumberCell*, Lottery::MaxNumber> PAN_Dez; // PAN_Dez01 .. PAN_Dez60
    QLineEdit* LED_Conc;
    QLineEdit* LED_Sorteio;
    QRadioButton* RDB_Sorteio0;
    QRadioButton* RDB_Sorteio1;
    QRadioButton* RDB_Sorteio2;
    QGroupBox* RDG_TipoLoteria;
    QLabel* PAN_Data_Conc;

    QAction* ACT_Primeiro;
    QAction* ACT_Anterior;
    QAction* ACT_Seguinte;
    QAction* ACT_Ultimo;
    QAction* ACT_Incluir;
    QAction* ACT_Excluir;
    QAction* ACT_Tabela;
    QAction* ACT_Importa;
    QAction* ACT_ImportaArquivo;
    QAction* ACT_Estatistica;
    QAction* ACT_Internet;
    QAction* ACT_Servico;
    QAction* ACT_Fechar;
    QPushButton* BIB_Fechar;

    int currentLottery() const;
    const ResultsNavigator& navigator() const { return m_navigator; }

    // Starts afresh: Dupla Sena, "Ambos", bounds read and refreshed.
    void FormShow();
    void TipoResultado(int index);
    void ACT_ExcluirExecute();
    void ACT_IncluirExecute();
    void AtualizaViaCEF();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* actionButton(QAction* action);
    void TipoSorteio(ResultsNavigator::DrawChoice choice);
    void ACT_ImportaExecute();
    // Runs an import or update, then shows the newest contest it stored.
    void showNewestAfter(const std::function<void()>& import);
    // Enables the navigation for a lottery with results, disables it without.
    void applyBounds(bool withResults);
    // Puts C and S into the edits and shows the loaded draw.
    void showPosition();

    ResultsNavigator m_navigator;
    QButtonGroup* m_lotteries;
    QLabel* m_sorteioLabel;
};

// The one results matrix of the program: created hidden at start-up, owned by its parent (the
// main window), and shown modally by the main window's "Resultados" action again and again.
void createResultsMatrix(QWidget* parent);
// Creates it first when start-up did not.
void showResultsMatrix(QWidget* parent);
