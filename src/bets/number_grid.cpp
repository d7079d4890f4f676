/*
 * Builds the bet grid of numbered cells and a keyboard helper that moves the focus between widgets
 * with the arrow keys. The frame creates one cell per number from 1 to Lottery::MaxNumber, places
 * them ten to a row, gives the same rows to the arrow filter and turns each cell's click into
 * clicada(numero). Each cell keeps its own marked state; changing it renames the cell for
 * accessibility, notifies the accessibility layer and repaints. Opening or closing the frame
 * switches its enabled state and its background colour.
 */
#include "bets/number_grid.h"

#include "gui/accessibility.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>

#include <utility>

namespace {

// Delphi's clSkyBlue.
const QColor SkyBlue(0xA6, 0xCA, 0xF0);

// Event filter parented to the owner, so it is deleted with it; it watches every non-null widget
// of the rows it was given.
class ArrowNavigation : public QObject
{
public:
    ArrowNavigation(QObject* owner, std::vector<std::vector<QWidget*>> rows)
        : QObject(owner), m_rows(std::move(rows))
    {
        for (const auto& row : m_rows)
            for (QWidget* widget : row)
                if (widget)
                    widget->installEventFilter(this);
    }

protected:
    // Only presses of the four arrow keys are taken; any other event, or an arrow on a widget not
    // found in the rows, passes on with false.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        int dr = 0;
        int dc = 0;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            dc = -1;
            break;
        case Qt::Key_Right:
            dc = 1;
            break;
        case Qt::Key_Up:
            dr = -1;
            break;
        case Qt::Key_Down:
            dr = 1;
            break;
        default:
            return false;
        }
        for (int r = 0; r < int(m_rows.size()); ++r)
            for (int c = 0; c < int(m_rows[r].size()); ++c)
                if (m_rows[r][c] == watched) {
                    move(r, c, dr, dc);
                    return true;
                }
        return false;
    }

private:
    // Steps one cell at a time in the arrow's direction, skipping null, disabled and hidden
    // widgets, and stops at the grid's edge or at a row too short for the column (down from column
    // 5 into a row of three stops there, it does not jump over it); with no target the focus stays
    // but the key is still consumed.
    void move(int r, int c, int dr, int dc)
    {
        for (r += dr, c += dc; r >= 0 && r < int(m_rows.size()) && c >= 0; r += dr, c += dc) {
            if (c >= int(m_rows[r].size()))
                return;
            QWidget* target = m_rows[r][c];
            if (target && target->isEnabled() && target->isVisible()) {
                target->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    std::vector<std::vector<QWidget*>> m_rows;
};

} // namespace

// The rows are copied into the filter, which stays alive as a child of owner.
void navegacaoPorSetas(QObject* owner, const std::vector<std::vector<QWidget*>>& linhas)
{
    new ArrowNavigation(owner, linhas);
}

CelulaDezena::CelulaDezena(int numero, QWidget* parent) : QAbstractButton(parent), m_numero(numero)
{
    // The object name is 100 plus the number: number 7 gives PAN_Dez_107.
    setObjectName(QStringLiteral("PAN_Dez_%1").arg(100 + numero));
    // Two digits with a leading zero: 7 is shown as "07".
    setText(QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')));
    setFocusPolicy(Qt::StrongFocus);
    Accessibility::readMarkableCells();
    atualizaNome();
}

void CelulaDezena::setMarcada(bool marcada)
{
    // An unchanged state neither notifies the accessibility layer nor repaints.
    if (m_marcada == marcada)
        return;
    m_marcada = marcada;
    atualizaNome();
    Accessibility::markChanged(this);
    update();
}

void CelulaDezena::atualizaNome()
{
    setAccessibleName(QStringLiteral("Dezena %1 %2").arg(text(), m_marcada ? "marcada" : "livre"));
}

void CelulaDezena::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Shrunk by one pixel so the outline drawn by drawRect falls inside the widget.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    QColor fundo = m_marcada ? markedColour() : QColor(Qt::white);
    // A disabled cell keeps its marked or free colour, only in a darker shade.
    if (!isEnabled())
        fundo = fundo.darker(115);
    painter.fillRect(box, fundo);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box);
    painter.setPen(isEnabled() ? (m_marcada ? Qt::white : Qt::black) : Qt::gray);
    painter.drawText(box, Qt::AlignCenter, text());
    if (hasFocus())
        Accessibility::drawFocusFrame(painter, rect());
}

CartelaDezenas::CartelaDezenas(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PAN_Cartela"));
    Accessibility::namesGroup(this, QStringLiteral("Cartela de Apostas"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    std::vector<std::vector<QWidget*>> linhas(6);
    std::vector<QWidget*> celulas;
    for (int numero = 1; numero <= Lottery::MaxNumber; ++numero) {
        auto* celula = new CelulaDezena(numero, this);
        m_celulas[std::size_t(numero - 1)] = celula;
        // Row and column come from number - 1: number 23 goes to row 2, column 2.
        grid->addWidget(celula, (numero - 1) / 10, (numero - 1) % 10);
        linhas[std::size_t((numero - 1) / 10)].push_back(celula);
        celulas.push_back(celula);
        // numero is captured by value, so each cell reports its own number.
        connect(celula, &QAbstractButton::clicked, this, [this, numero] { emit clicada(numero); });
    }
    navegacaoPorSetas(this, linhas);
    Accessibility::gridIsOneTabStop(this, celulas);
    // The grid starts closed; setAberta reads the parent's palette, so the frame needs a parent
    // widget.
    setAberta(false);
}

std::vector<int> CartelaDezenas::marcadas() const
{
    std::vector<int> numeros;
    // m_celulas is indexed by number - 1, so this walk yields the marked numbers ascending.
    for (const CelulaDezena* celula : m_celulas)
        if (celula->marcada())
            numeros.push_back(celula->numero());
    return numeros;
}

void CartelaDezenas::limpa()
{
    for (CelulaDezena* celula : m_celulas)
        celula->setMarcada(false);
}

void CartelaDezenas::setAberta(bool aberta)
{
    setEnabled(aberta);
    QPalette colours = palette();
    // A closed grid takes its parent's window colour rather than a fixed one.
    colours.setColor(QPalette::Window,
                     aberta ? SkyBlue : parentWidget()->palette().color(QPalette::Window));
    setPalette(colours);
}

void CartelaDezenas::habilitaAte(int maior)
{
    for (CelulaDezena* celula : m_celulas)
        celula->setEnabled(celula->numero() <= maior);
}
