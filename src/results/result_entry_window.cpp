/*
 * Builds and drives the shared part of the manual entry dialogs. The constructor makes the
 * contest, date, statistics box and buttons. Subclasses add their grids through addGrid and their
 * edits through winnersEdit, prizeEdit or labelledEdit, which all register in m_edits, and they
 * call bottomControls last to set the tab order. Each click on a grid cell goes to MarcaDezena,
 * which toggles the mark and keeps Salvar enabled only while every grid is complete.
 * BIB_SalvarClick gathers the subclass's entry, fills in the fields kept here and acts on
 * saveContest's outcome.
 */
#include "results/result_entry_window.h"

#include "data/Unid_Dados.h"
#include "gui/accessibility.h"
#include "gui/money_edit.h"
#include "gui/widget_kit.h"
#include "results/number_cell.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

ResultEntryWindow::ResultEntryWindow(int lottery, const QString& caption, QWidget* parent)
    : QDialog(parent), m_lottery(lottery)
{
    setWindowTitle(caption);

    // Created through labelledEdit, so LED_Concurso is the first entry of m_edits, which
    // bottomControls skips and which zero-filling on save also covers.
    LED_Concurso = labelledEdit("LED_Concurso", QStringLiteral("Concurso:"));
    // The contest is proposed, not typed: read-only, on the tooltip background so it reads as
    // information.
    LED_Concurso->setReadOnly(true);
    LED_Concurso->setMaxLength(6);
    QPalette infoTip = LED_Concurso->palette();
    infoTip.setColor(QPalette::Base, QPalette().color(QPalette::ToolTipBase));
    LED_Concurso->setPalette(infoTip);
    LED_Concurso->setText(QString::number(proposedContest()));

    DTP_Data_Conc = WidgetKit::dateField(this, QDate::currentDate());
    DTP_Data_Conc->setObjectName(QStringLiteral("DTP_Data_Conc"));
    DTP_Data_Conc->setCalendarPopup(true);
    LAB_Data_Conc = new QLabel(QStringLiteral("Data Concurso:"), this);
    LAB_Data_Conc->setObjectName(QStringLiteral("LAB_Data_Conc"));
    LAB_Data_Conc->setBuddy(DTP_Data_Conc);
    DTP_Data_Conc->setAccessibleName(QStringLiteral("Data Concurso"));

    CKB_Estatistica = new QCheckBox(QString::fromUtf8("Atualizar Estatística"), this);
    CKB_Estatistica->setObjectName(QStringLiteral("CKB_Estatistica"));
    CKB_Estatistica->setChecked(true);

    BIB_Cancela = new QPushButton(QStringLiteral("Cancelar"), this);
    BIB_Cancela->setObjectName(QStringLiteral("BIB_Cancela"));
    BIB_Cancela->setAutoDefault(false);
    BIB_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
    BIB_Salvar->setObjectName(QStringLiteral("BIB_Salvar"));
    BIB_Salvar->setDefault(true); // Enter saves once every grid holds six numbers
    // Stays disabled until every grid holds six marks; MarcaDezena switches it.
    BIB_Salvar->setEnabled(false);
    connect(BIB_Cancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(BIB_Salvar, &QPushButton::clicked, this, &ResultEntryWindow::BIB_SalvarClick);
}

QLineEdit* ResultEntryWindow::labelledEdit(const char* name, const QString& caption)
{
    QLabel* label = nullptr;
    QLineEdit* edit = WidgetKit::captionedEdit(this, QLatin1String(name), caption, label);
    edit->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
    // The label travels with the edit as a property, so place can lay out both from the edit
    // alone.
    edit->setProperty("label", QVariant::fromValue<QObject*>(label));
    // Registration order is the order of the edits in the tab chain and the order in which empty
    // edits are zero-filled on save.
    m_edits.push_back(edit);
    return edit;
}

QLineEdit* ResultEntryWindow::winnersEdit(const char* name, const QString& caption)
{
    QLineEdit* edit = labelledEdit(name, caption);
    edit->setMaxLength(9);
    // Digits only, at most nine, so what reaches the conversion is empty or a plain digit string,
    // and an empty one becomes 0 on save.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QLineEdit* ResultEntryWindow::prizeEdit(const char* name, const QString& caption)
{
    QLineEdit* edit = labelledEdit(name, caption);
    MoneyEdit::restrict(edit);
    return edit;
}

void ResultEntryWindow::place(QGridLayout* layout, QLineEdit* edit, int row, int column)
{
    layout->addWidget(qobject_cast<QLabel*>(edit->property("label").value<QObject*>()), row,
                      column);
    layout->addWidget(edit, row, column + 1);
}

QFrame* ResultEntryWindow::addGrid(const char* name, const QString& groupName, int highest,
                                   const QSize& cellSize, const QColor& colour)
{
    // The grid's index, captured by each cell's click handler, is its position in m_grids.
    const int index = static_cast<int>(m_grids.size());
    auto* panel = new QFrame(this);
    panel->setObjectName(QLatin1String(name));
    Accessibility::namesGroup(panel, groupName);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette background = panel->palette();
    background.setColor(QPalette::Window, colour);
    panel->setPalette(background);
    auto* layout = new QGridLayout(panel);
    layout->setSpacing(4);
    Grid grid;
    for (int number = 1; number <= highest; ++number) {
        auto* cell = new NumberCell(number, cellSize, panel);
        cell->setObjectName(
            QStringLiteral("PAN_Dez_%1%2").arg(index + 1).arg(numberCaption(number)));
        cell->setSelectable();
        // Rows of ten: number 1 sits at row 0, column 0 and number 23 at row 2, column 2.
        layout->addWidget(cell, (number - 1) / 10, (number - 1) % 10);
        connect(cell, &NumberCell::clicked, this,
                [this, index, number] { MarcaDezena(index, number); });
        grid.cells.push_back(cell);
    }
    // The whole panel is a single Tab stop, with its cells reached inside it.
    Accessibility::gridIsOneTabStop(panel, {grid.cells.begin(), grid.cells.end()});
    m_grids.push_back(std::move(grid));
    return panel;
}

NumberCell* ResultEntryWindow::cell(int grid, int number) const
{
    // Numbers start at 1 and cells at index 0.
    return m_grids[grid].cells[number - 1];
}

void ResultEntryWindow::MarcaDezena(int grid, int number)
{
    Grid& marked = m_grids[grid];
    // A seventh mark is refused by toggle, and then the cell is left as it is.
    if (!marked.marks.toggle(number))
        return;
    cell(grid, number)
        ->setMarked(marked.marks.isMarked(number), Qt::red, QStringLiteral("marcado"));
    // Unmarking any number of a complete grid disables Salvar again.
    BIB_Salvar->setEnabled(std::all_of(m_grids.begin(), m_grids.end(),
                                       [](const Grid& g) { return g.marks.isComplete(); }));
}

QLayout* ResultEntryWindow::bottomControls()
{
    // Tab order, as laid out: the grids (one stop each), contest, date, the window's edits in
    // their order, the box and the buttons.
    std::vector<QWidget*> order;
    for (const Grid& grid : m_grids)
        order.push_back(grid.cells.front()->parentWidget());
    order.insert(order.end(), {LED_Concurso, DTP_Data_Conc});
    // Skips the first registered edit, LED_Concurso, which is already placed right after the
    // grids.
    order.insert(order.end(), m_edits.begin() + 1, m_edits.end());
    order.insert(order.end(), {CKB_Estatistica, BIB_Cancela, BIB_Salvar});
    Accessibility::tabOrder(order);
    // The window opens on the first grid, the first thing to fill in.
    for (NumberCell* cell : m_grids.front().cells)
        if (cell->focusPolicy() & Qt::TabFocus)
            cell->setFocus();

    auto* layout = new QHBoxLayout;
    layout->addWidget(CKB_Estatistica);
    layout->addStretch();
    layout->addWidget(BIB_Cancela);
    layout->addWidget(BIB_Salvar);
    return layout;
}

DrawEntry ResultEntryWindow::tiers(const QLineEdit* senaWinners, const QLineEdit* senaPrize,
                                   const QLineEdit* quinaWinners, const QLineEdit* quinaPrize,
                                   const QLineEdit* quadraWinners, const QLineEdit* quadraPrize)
{
    DrawEntry draw;
    draw.senaWinners = senaWinners->text();
    draw.senaPrize = senaPrize->text();
    draw.quinaWinners = quinaWinners->text();
    draw.quinaPrize = quinaPrize->text();
    draw.quadraWinners = quadraWinners->text();
    draw.quadraPrize = quadraPrize->text();
    return draw;
}

void ResultEntryWindow::BIB_SalvarClick()
{
    // Empty edits become 0 before they are read, so an untouched tier is stored as zero winners
    // and a zero prize.
    for (QLineEdit* edit : m_edits)
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    ContestEntry contest = entry();
    contest.lottery = m_lottery;
    // The leading '0' keeps the conversion valid on an empty text: "" becomes "0", and "123"
    // becomes "0123", read as 123.
    contest.contest = (QLatin1Char('0') + LED_Concurso->text().trimmed()).toInt();
    contest.date = DTP_Data_Conc->date();
    contest.updateStatistics = CKB_Estatistica->isChecked();
    // Each grid fills the draw at its own index, grid 0 for the first draw and grid 1 for the
    // second.
    for (std::size_t i = 0; i < m_grids.size(); ++i)
        contest.draws[i].numbers = m_grids[i].marks.numbers();

    // The wait cursor covers the database work and is restored before the outcome is acted on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SaveOutcome outcome = saveContest(*TForm_Dados::instance(), contest);
    QApplication::restoreOverrideCursor();
    // Only a save closes the window; a refused contest or date puts the focus on its field, and a
    // failure leaves the window open with its message already given by saveContest.
    switch (outcome) {
    case SaveOutcome::Saved:
        accept();
        break;
    case SaveOutcome::InvalidContest:
        LED_Concurso->setFocus();
        break;
    case SaveOutcome::InvalidDate:
        DTP_Data_Conc->setFocus();
        break;
    case SaveOutcome::Failed:
        break;
    }
}
