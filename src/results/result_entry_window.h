#pragma once
#include "results/result_entry.h"

#include <QDialog>

#include <vector>

class NumberCell;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two manual entry windows share: number grids with six marks each, the contest and
// its date, winner and prize edits, the statistics box and "Salvar", enabled exactly when every
// grid holds six numbers.
class ResultEntryWindow : public QDialog
{
    Q_OBJECT
public:
    QLineEdit* LED_Concurso;
    QDateEdit* DTP_Data_Conc;
    QLabel* LAB_Data_Conc;
    QLineEdit* LED_Acumulado;
    QCheckBox* CKB_Estatistica;
    QPushButton* BIB_Cancela;
    QPushButton* BIB_Salvar;

    // The cell of a number on grid 0 (first draw) or 1 (second draw).
    NumberCell* cell(int grid, int number) const;
    const NumberMarks& marks(int grid) const { return m_grids[grid].marks; }

    void MarcaDezena(int grid, int number);
    void BIB_SalvarClick();

protected:
    ResultEntryWindow(int lottery, const QString& caption, QWidget* parent);

    // A panel of `highest` cells in rows of ten, with its background, read as the group
    // `groupName` (its cells are named by their numbers).
    QFrame* addGrid(const char* name, const QString& groupName, int highest, const QSize& cellSize,
                    const QColor& colour);
    // A labelled edit with the digit filter (winners) or the value filter (prizes).
    QLineEdit* winnersEdit(const char* name, const QString& caption);
    QLineEdit* prizeEdit(const char* name, const QString& caption);
    // Puts a labelled edit into a form grid.
    void place(QGridLayout* layout, QLineEdit* edit, int row, int column);
    // The common controls under the prize edits, and the tab order of the window; called last,
    // after the subclass created its edits and LED_Acumulado.
    QLayout* bottomControls();

    // The rows and OBSERV of the contest from the edits, in the window's own way.
    virtual ContestEntry entry() const = 0;
    // A row's winner and prize texts, six hits first.
    static DrawEntry tiers(const QLineEdit* senaWinners, const QLineEdit* senaPrize,
                           const QLineEdit* quinaWinners, const QLineEdit* quinaPrize,
                           const QLineEdit* quadraWinners, const QLineEdit* quadraPrize);
    // A labelled edit without a key filter.
    QLineEdit* labelledEdit(const char* name, const QString& caption);

private:
    struct Grid
    {
        NumberMarks marks;
        std::vector<NumberCell*> cells;
    };

    int m_lottery;
    std::vector<Grid> m_grids;
    std::vector<QLineEdit*> m_edits;
};
