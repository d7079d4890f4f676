/*
 * Counts how often each number, matrix line and matrix column came out in stored results and shows
 * it as a matrix of panels or as a chart. The matrix tab holds ten column panels, six line panels
 * and one cell per number up to Lottery::MaxNumber, ten to a row. "Consultar" resets the display,
 * reads the draws of the chosen lottery and draw option (within an interval if asked), counts
 * them, writes the counts, colours the extremes and keeps the draws for the chart tab. The chart
 * is rebuilt from those kept draws when its combo changes, and choosing a bar opens that number's
 * history. Changing the lottery or the draw option resets everything, and with it m_highest goes
 * to 0, so chart and history do nothing until the next query.
 */
#include "results/Unid_Resultado_Estat.h"

#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "gui/accessibility.h"
#include "gui/hints.h"
#include "gui/widget_kit.h"
#include "results/number_cell.h"
#include "results/results_charts.h"
#include "statistics/chart_drawing.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The captions shown while nothing is counted, one entry per line panel and one per column panel.
const char* const LineCaptions[] = {"L", "I", "N", "H", "A", "S"};
const char* const ColumnCaptions[] = {"-", "C", "O", "L", "U", "N", "A", "S", "-", "-"};

// The raised panel used for every header and number cell of the matrix.
QLabel* panel(const QString& name, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setMinimumSize(45, 25);
    label->setAutoFillBackground(true);
    // The numbers a lottery does not have stay readable on their silver face.
    QPalette colours = label->palette();
    // Cells of numbers outside the chosen lottery are disabled by resetDisplay; this keeps their
    // text dark grey instead of the faint disabled default.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, Qt::darkGray);
    label->setPalette(colours);
    return label;
}

// Changes only the Window colour; the panel shows it because panel() turned on autoFillBackground.
void paint(QLabel* label, const QColor& colour)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, colour);
    label->setPalette(colours);
}

// Maximum in red, then minimum in aqua: a panel that is both ends aqua.
template <std::size_t N>
void markExtremes(const std::array<QLabel*, N>& panels, const int* counts, int size,
                  bool maximumStartsOnFirst)
{
    // An index below 0 means findExtremes found no such end, and then nothing is painted.
    const Extremes extremes = findExtremes(counts, size, maximumStartsOnFirst);
    if (extremes.maximum >= 0)
        paint(panels[extremes.maximum], TForm_Resultado_Estat::maximumColour());
    if (extremes.minimum >= 0)
        paint(panels[extremes.minimum], TForm_Resultado_Estat::minimumColour());
}

// What a count panel reads: its title, the count it shows and whether that is an extreme.
void nameCount(QLabel* panel, const QString& title)
{
    // Reads the colour back from the panel, so it must run after markExtremes; a panel counts as
    // an extreme only when its colour equals maximumColour() or minimumColour() exactly.
    const QColor colour = panel->palette().color(QPalette::Window);
    QString name = title + QStringLiteral(": ") + panel->text();
    if (colour == TForm_Resultado_Estat::maximumColour())
        name += QString::fromUtf8(", máximo");
    else if (colour == TForm_Resultado_Estat::minimumColour())
        name += QString::fromUtf8(", mínimo");
    panel->setAccessibleName(name);
}

QString columnTitle(int column)
{
    return QStringLiteral("Coluna %1").arg(column + 1);
}

QString lineTitle(int line)
{
    return QStringLiteral("Linha %1").arg(line + 1);
}

} // namespace

TForm_Resultado_Estat::TForm_Resultado_Estat(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Resultado_Estat"));
    setWindowTitle(QString::fromUtf8(".: Zephano 2010 - Estatística de Resultados :."));

    PAN_Matriz = new QWidget(this);
    PAN_Matriz->setObjectName(QStringLiteral("PAN_Matriz"));
    Hints::set(PAN_Matriz, QStringLiteral("Matriz de Resultados"));
    auto* grid = new QGridLayout(PAN_Matriz);
    grid->setSpacing(4);
    PAN_Diagonal = panel(QStringLiteral("PAN_Diagonal"), QStringLiteral("Matriz DS"), PAN_Matriz);
    grid->addWidget(PAN_Diagonal, 0, 0);
    for (int column = 0; column < 10; ++column) {
        PAN_Coluna[column] = panel(QStringLiteral("PAN_Coluna%1").arg(ZerosEsquerda(column + 1, 2)),
                                   QString(), PAN_Matriz);
        PAN_Coluna[column]->setAccessibleName(columnTitle(column));
        grid->addWidget(PAN_Coluna[column], 0, column + 1);
    }
    for (int line = 0; line < 6; ++line) {
        PAN_Linha[line] = panel(QStringLiteral("PAN_Linha%1").arg(ZerosEsquerda(line + 1, 2)),
                                QString(), PAN_Matriz);
        PAN_Linha[line]->setAccessibleName(lineTitle(line));
        grid->addWidget(PAN_Linha[line], line + 1, 0);
    }
    for (int number = 1; number <= Lottery::MaxNumber; ++number) {
        QLabel* cell = panel(QStringLiteral("PAN_Dez%1").arg(numberCaption(number)),
                             numberCaption(number), PAN_Matriz);
        cell->setAccessibleName(numberCaption(number));
        PAN_Dez[number - 1] = cell;
        // Number n goes to grid row (n - 1) / 10 + 1 and column (n - 1) % 10 + 1: 1 lands at row
        // 1, column 1, 10 at row 1, column 10, and 23 at row 3, column 3, so each cell sits under
        // its column panel and beside its line panel.
        grid->addWidget(cell, (number - 1) / 10 + 1, (number - 1) % 10 + 1);
    }

    RDG_Loteria = WidgetKit::radioGroup(
        this, QStringLiteral("RDG_Loteria"), QStringLiteral(" Tipo de Loteria "),
        {QStringLiteral("Dupla Sena"), QStringLiteral("Mega Sena")}, m_loteria);
    RDG_DuplaSena = WidgetKit::radioGroup(
        this, QStringLiteral("RDG_DuplaSena"), QStringLiteral(" Dupla Sena "),
        {QStringLiteral("Sorteio 1"), QStringLiteral("Sorteio 2"), QStringLiteral("Ambos")},
        m_duplaSena);
    // Both groups start on button 0, Dupla Sena and Sorteio 1. idToggled fires for the button
    // unchecked and for the one checked, so filtering on chosen resets the display once per
    // change.
    for (QButtonGroup* group : {m_loteria, m_duplaSena}) {
        group->button(0)->setChecked(true);
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool chosen) {
            if (chosen)
                RDG_LoteriaClick();
        });
    }

    CKB_Intervalo = new QCheckBox(QString::fromUtf8("Estatística do Intervalo:"), this);
    CKB_Intervalo->setObjectName(QStringLiteral("CKB_Intervalo"));
    connect(CKB_Intervalo, &QCheckBox::toggled, this, &TForm_Resultado_Estat::CKB_IntervaloClick);
    QLabel* inicioLabel = nullptr;
    LED_Inicio = WidgetKit::captionedEdit(this, QStringLiteral("LED_Inicio"),
                                          QString::fromUtf8("Início:"), inicioLabel);
    LED_Inicio->setAccessibleName(QString::fromUtf8("Início"));
    QLabel* finalLabel = nullptr;
    LED_Final = WidgetKit::captionedEdit(this, QStringLiteral("LED_Final"), QStringLiteral("Fim:"),
                                         finalLabel);
    LED_Final->setAccessibleName(QStringLiteral("Fim"));
    // Six characters at most, and disabled until CKB_Intervalo turns them on.
    for (QLineEdit* edit : {LED_Inicio, LED_Final}) {
        edit->setMaxLength(6);
        edit->setEnabled(false);
    }

    BIB_Consultar = new QPushButton(QStringLiteral("Consultar"), this);
    BIB_Consultar->setObjectName(QStringLiteral("BIB_Consultar"));
    BIB_Consultar->setDefault(true);
    BIB_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BIB_Cancelar->setObjectName(QStringLiteral("BIB_Cancelar"));
    BIB_Cancelar->setAutoDefault(false);
    connect(BIB_Consultar, &QPushButton::clicked, this, &TForm_Resultado_Estat::BIB_ConsultarClick);
    connect(BIB_Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* range = new QHBoxLayout;
    range->addWidget(CKB_Intervalo);
    range->addWidget(inicioLabel);
    range->addWidget(LED_Inicio);
    range->addWidget(finalLabel);
    range->addWidget(LED_Final);
    range->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addWidget(RDG_Loteria);
    choices->addWidget(RDG_DuplaSena);
    choices->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BIB_Consultar);
    buttons->addWidget(BIB_Cancelar);
    choices->addLayout(buttons);

    auto* chartPage = new QWidget(this);
    chartPage->setObjectName(QStringLiteral("PAG_Grafico"));
    CBX_Grafico = new QComboBox(chartPage);
    CBX_Grafico->setObjectName(QStringLiteral("CBX_Grafico"));
    CBX_Grafico->addItems({QString::fromUtf8("Frequência"), QStringLiteral("Atraso")});
    CBX_Grafico->setAccessibleName(QStringLiteral("Exibir"));
    auto* chartLabel = new QLabel(QStringLiteral("&Exibir:"), chartPage);
    chartLabel->setBuddy(CBX_Grafico);
    connect(CBX_Grafico, &QComboBox::currentIndexChanged, this,
            &TForm_Resultado_Estat::CBX_GraficoChange);
    PAN_Grafico = new ChartPanel(chartPage);
    connect(PAN_Grafico, &ChartPanel::barChosen, this, &TForm_Resultado_Estat::mostraHistorico);
    auto* chartChoice = new QHBoxLayout;
    chartChoice->addWidget(chartLabel);
    chartChoice->addWidget(CBX_Grafico);
    chartChoice->addStretch();
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addLayout(chartChoice);
    chartLayout->addWidget(PAN_Grafico, 1);

    TAB_Visao = new QTabWidget(this);
    TAB_Visao->setObjectName(QStringLiteral("TAB_Visao"));
    TAB_Visao->setAccessibleName(QString::fromUtf8("Visão"));
    TAB_Visao->addTab(PAN_Matriz, QStringLiteral("&Matriz"));
    TAB_Visao->addTab(chartPage, QString::fromUtf8("&Gráfico"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TAB_Visao, 1);
    layout->addLayout(range);
    layout->addLayout(choices);
    // Tab goes top to bottom, left to right, as the window is laid out.
    Accessibility::tabOrder({CKB_Intervalo, LED_Inicio, LED_Final, RDG_Loteria, RDG_DuplaSena,
                             BIB_Consultar, BIB_Cancelar});

    // Must come last: it touches every panel, both radio groups and the chart panel.
    resetDisplay();
}

// Button ids serve as the indexes of the captions: 0 Dupla Sena, 1 Mega Sena.
int TForm_Resultado_Estat::loteria() const
{
    return m_loteria->checkedId();
}

int TForm_Resultado_Estat::duplaSena() const
{
    return m_duplaSena->checkedId();
}

// click() rather than setChecked, so the toggle signal and the reset run as if the user chose.
void TForm_Resultado_Estat::setLoteria(int index)
{
    m_loteria->button(index)->click();
}

void TForm_Resultado_Estat::setDuplaSena(int index)
{
    m_duplaSena->button(index)->click();
}

bool TForm_Resultado_Estat::isMegaSena() const
{
    return loteria() == 1;
}

void TForm_Resultado_Estat::RDG_LoteriaClick()
{
    resetDisplay();
}

void TForm_Resultado_Estat::CKB_IntervaloClick()
{
    LED_Inicio->setEnabled(CKB_Intervalo->isChecked());
    LED_Final->setEnabled(CKB_Intervalo->isChecked());
}

void TForm_Resultado_Estat::resetDisplay()
{
    // The colour of a default palette, so the panels go back to the plain window face and lose any
    // extreme colour.
    const QColor face = QPalette().color(QPalette::Window);
    for (int column = 0; column < 10; ++column) {
        PAN_Coluna[column]->setText(QLatin1String(ColumnCaptions[column]));
        PAN_Coluna[column]->setAccessibleName(columnTitle(column));
        paint(PAN_Coluna[column], face);
    }
    for (int line = 0; line < 6; ++line) {
        PAN_Linha[line]->setText(QLatin1String(LineCaptions[line]));
        PAN_Linha[line]->setAccessibleName(lineTitle(line));
        paint(PAN_Linha[line], face);
    }
    const bool megaSena = isMegaSena();
    for (int number = 1; number <= Lottery::MaxNumber; ++number) {
        QLabel* cell = PAN_Dez[number - 1];
        cell->setText(numberCaption(number));
        cell->setAccessibleName(numberCaption(number));
        // For Dupla Sena every number above 50 is greyed and disabled; Mega Sena uses all cells.
        const bool outOfLottery = !megaSena && number > 50;
        cell->setEnabled(!outOfLottery);
        paint(cell, outOfLottery ? QColor(0xc0, 0xc0, 0xc0) : QColor(Qt::white));
    }
    PAN_Diagonal->setText(megaSena ? QStringLiteral("Matriz MS") : QStringLiteral("Matriz DS"));
    // The draw choice only applies to Dupla Sena, which has two draws a contest.
    RDG_DuplaSena->setEnabled(!megaSena);
    // m_highest 0 marks that no query is held; CBX_GraficoChange and mostraHistorico return early
    // on it.
    m_draws.clear();
    m_highest = 0;
    BarChart empty;
    empty.title = QString::fromUtf8("Escolha o que contar e clique em Consultar");
    PAN_Grafico->setChart(empty);
}

void TForm_Resultado_Estat::CBX_GraficoChange()
{
    if (m_highest == 0)
        return;
    // The series is rebuilt from the kept draws on each change; index 1 shows delay, any other
    // frequency.
    const ResultsCharts::NumberSeries series = ResultsCharts::numberSeries(m_draws, m_kind);
    PAN_Grafico->setChart(CBX_Grafico->currentIndex() == 1 ? ResultsCharts::delayChart(series)
                                                           : ResultsCharts::frequencyChart(series));
}

void TForm_Resultado_Estat::mostraHistorico(int index)
{
    // index is the bar's position from 0, so the number is index + 1; bars beyond the counted
    // numbers are ignored.
    if (m_highest == 0 || index < 0 || index >= m_highest)
        return;
    NumberHistoryDialog history(ResultsCharts::numberHistory(m_draws, index + 1, m_kind), this);
    history.exec();
}

void TForm_Resultado_Estat::BIB_ConsultarClick()
{
    // Resets first, so a failed read leaves an empty matrix and an empty chart, not the previous
    // counts.
    resetDisplay();
    const bool megaSena = isMegaSena();
    const StatisticsDraws draws =
        megaSena ? StatisticsDraws::MegaSena : static_cast<StatisticsDraws>(duplaSena());
    const std::optional<QList<ContestDraw>> read =
        readResultDraws(*TForm_Dados::instance(), draws, CKB_Intervalo->isChecked(),
                        LED_Inicio->text(), LED_Final->text());
    // No draws read: the window stays as resetDisplay left it.
    if (!read)
        return;
    const ResultsCounts counts = countDrawNumbers(*read);

    // Mega Sena fills 6 lines of 10, 60 numbers; Dupla Sena 5 lines, 50 numbers, and its sixth
    // line panel keeps its caption.
    const int lines = megaSena ? 6 : 5;
    const int highest = lines * 10;
    for (int column = 0; column < 10; ++column)
        PAN_Coluna[column]->setText(ZerosEsquerda(counts.columns[column], 4));
    for (int line = 0; line < lines; ++line)
        PAN_Linha[line]->setText(ZerosEsquerda(counts.lines[line], 4));
    for (int number = 1; number <= highest; ++number)
        PAN_Dez[number - 1]->setText(ZerosEsquerda(counts.numbers[number], 3));

    markExtremes(PAN_Linha, counts.lines.data(), lines, true);
    markExtremes(PAN_Coluna, counts.columns.data(), 10, true);
    // Passing data() + 1 lines element 0 up with number 1, so extreme index i paints PAN_Dez[i],
    // the cell of number i + 1.
    markExtremes(PAN_Dez, counts.numbers.data() + 1, highest, false);
    for (int column = 0; column < 10; ++column)
        nameCount(PAN_Coluna[column], columnTitle(column));
    for (int line = 0; line < lines; ++line)
        nameCount(PAN_Linha[line], lineTitle(line));
    for (int number = 1; number <= highest; ++number)
        nameCount(PAN_Dez[number - 1], numberCaption(number));

    // The draws, range and kind are kept only after a successful read, so the chart and history
    // always match the last counts shown.
    m_draws = *read;
    m_highest = highest;
    m_kind = draws;
    // Draws the chart for the new draws at once, in whatever view the combo holds.
    CBX_GraficoChange();
}

// Opens the history of one number from outside the window: Mega Sena draws, or both Dupla Sena
// draws, read with the bounds 1 and 999999 rather than any interval typed in the window.
void openNumberHistory(QWidget* parent, int number, bool megaSena)
{
    const StatisticsDraws draws = megaSena ? StatisticsDraws::MegaSena : StatisticsDraws::Ambos;
    const auto read = readResultDraws(*TForm_Dados::instance(), draws, 1, 999999);
    if (!read)
        return;
    NumberHistoryDialog history(ResultsCharts::numberHistory(*read, number, draws), parent);
    history.exec();
}
