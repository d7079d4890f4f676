#pragma once
#include "bets/filtros.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Shows and saves the nine filters of a lottery (".: Definir e Aplicar Filtros :."). Two
// maintenance functions appear on a double click (or Ctrl+Shift+A, Ctrl+Shift+K): applying the
// filters to the stored bets of a pool, and marking its repeated bets.
class TForm_Filtros : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Filtros(QWidget* parent = nullptr);

    QFrame* PAN_Filtros;
    // Indexed like Filtros::Codigos.
    std::array<QCheckBox*, 9> CKB_Filtro{};
    // Codes 1..64.
    std::array<QLineEdit*, 7> EDT_Menor{};
    std::array<QLineEdit*, 7> EDT_Maior{};
    QLabel* LAB_001;
    QLabel* LAB_002;
    QLabel* LAB_003;
    std::array<QCheckBox*, 6> CKB_F128{};
    std::array<QCheckBox*, 10> CKB_F256{};
    QGroupBox* RDG_Loteria;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;
    QPushButton* BIB_Aplicar;
    QLineEdit* EDT_Jogo;
    QPushButton* BIB_Simular;
    // What the filters on screen would let through; read only, shown after a simulation.
    QPlainTextEdit* MEM_Simulacao;

    // 26 on "Dupla Sena", 60 on "Mega Sena".
    int tipoLoteria() const;
    void escolheLoteria(int item);
    // True when the next save inserts the rows.
    bool modoInclusao() const { return m_inclui; }

    void CarregaFiltros();
    void RDG_LoteriaClick();
    void MostrarComponentes();
    void CheckUp();
    void BIB_SalvarClick();
    void BIB_AplicarClick();
    // Counts the combinations and the stored draws the filters as they stand on screen
    // (saved or not) let through; nothing is stored.
    void BIB_SimularClick();
    // The nine filters as typed and marked on screen.
    std::array<Filtros::Filtro, 9> filtrosNaTela() const;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* m_loteria;
    bool m_inclui = true;
};
