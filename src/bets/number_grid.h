#pragma once
#include "data/lottery.h"
#include "gui/accessibility.h"

#include <QAbstractButton>
#include <QFrame>

#include <array>
#include <vector>

// Arrow keys move the focus between the widgets of a grid (rows of widgets, holes allowed as
// null), to the nearest one in that direction that can take it.
void navegacaoPorSetas(QObject* owner, const std::vector<std::vector<QWidget*>>& linhas);

// A number cell of the bet grid: white when free, red when marked. It takes the focus, and
// Space, a click and the accessibility toggle all report a click; it reads as a check box,
// checked when marked, named by its number and whether it is marked.
class CelulaDezena : public QAbstractButton, public Accessibility::MarkableCell
{
    Q_OBJECT
public:
    CelulaDezena(int numero, QWidget* parent);
    int numero() const { return m_numero; }
    bool marcada() const { return m_marcada; }
    void setMarcada(bool marcada);
    QSize sizeHint() const override { return {30, 24}; }
    // The red of a marked cell, dark enough for its white number to read.
    static QColor markedColour() { return QColor(0xD0, 0x00, 0x00); }

    bool markable() const override { return true; }
    bool marked() const override { return m_marcada; }
    void markByUser() override { click(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void atualizaNome();
    int m_numero;
    bool m_marcada = false;
};

// The bet grid PAN_Cartela: numbers 01..60 in 6 lines of 10 (cells PAN_Dez_101..PAN_Dez_160).
// Enabled and sky blue while a selection is open, disabled with the window's face colour
// otherwise.
class CartelaDezenas : public QFrame
{
    Q_OBJECT
public:
    explicit CartelaDezenas(QWidget* parent);

    CelulaDezena* celula(int numero) const { return m_celulas[std::size_t(numero - 1)]; }
    // The marked numbers in grid order (ascending).
    std::vector<int> marcadas() const;
    // LimpaCartela: every cell free.
    void limpa();
    void setAberta(bool aberta);
    // Cells above the lottery's highest number are disabled.
    void habilitaAte(int maior);

signals:
    void clicada(int numero);

private:
    std::array<CelulaDezena*, Lottery::MaxNumber> m_celulas{};
};
