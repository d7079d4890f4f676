#pragma once
#include <QAbstractTableModel>
#include <QKeySequence>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QDate;
class QDateEdit;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class RowSet;

// The widget kit of the windows: labelled edits and dates, radio groups, buttons, action tables
// and grids of row sets, so that names, hints and accessible names follow one convention.
namespace WidgetKit {

// An edit and its caption: the label's buddy is the edit, so it names it; the caller places
// both.
QLineEdit* captionedEdit(QWidget* parent, const QString& objectName, const QString& caption,
                         QLabel*& label);
// A labelled edit: the label (its buddy is the edit, so it names it) in a form row.
QLineEdit* labelledEdit(QWidget* parent, QFormLayout* form, const QString& objectName,
                        const QString& caption, int maxLength = 0);
// A date picker showing `date`: one Tab stop, and a whole date typed as digits replaces it.
QDateEdit* dateField(QWidget* parent, const QDate& date);
// A labelled date picker (dd/MM/yyyy) showing `date`, as dateField.
QDateEdit* labelledDate(QWidget* parent, QFormLayout* form, const QString& objectName,
                        const QString& caption, const QDate& date);
// A labelled date picker that may show no date, and shows none at first: its lowest date
// stands for none and shows blank; typed digits make a date (dd/mm/aaaa).
QDateEdit* labelledOptionalDate(QWidget* parent, QFormLayout* form, const QString& objectName,
                                const QString& caption);
// Shows no date.
void clearDate(QDateEdit* picker);
// The date shown; a null date when the picker shows none.
QDate dateOrNull(const QDateEdit* picker);
// A date that shows data without taking changes, like a read-only edit: text in the normal
// colours (a disabled one greys it), still focusable and read by screen readers.
void showOnly(QDateEdit* picker);
// The Cancel and Save buttons of a dialog, right-aligned: Cancel rejects, Save is the default.
QHBoxLayout* dialogButtons(QDialog* dialog, QPushButton*& cancel, const QString& cancelCaption,
                           QPushButton*& save, const QString& saveCaption);
// A radio group: a framed caption over the items, ids 0, 1, ... (each named after the group and
// its id, "RDG_X_0"): side by side, or in rows of `columns` items when given.
QGroupBox* radioGroup(QWidget* parent, const QString& objectName, const QString& caption,
                      const QStringList& items, QButtonGroup*& buttons, int columns = 0);
// A push button that is not the dialog's default; Enter presses it while it has the focus
// (EnterKey).
QPushButton* pushButton(QWidget* parent, const QString& objectName, const QString& caption);
// One row of a window's table of buttons: where the window keeps the button, its name, caption
// (its "&" letter is the shortcut), "short|long" hint (none: no hint) and what a click does.
struct ButtonRow
{
    QPushButton** button;
    const char* objectName;
    QString caption;
    QString hint;
    std::function<void()> slot;
};
// Creates the buttons of a table with pushButton() and runs each row's slot when it is clicked.
void addButtons(QWidget* window, const std::vector<ButtonRow>& rows);
// SoNumero: only digits can be typed.
void soNumero(QLineEdit* edit);
// SoValores: an amount in reais, digits and one decimal comma (MoneyEdit).
void soValores(QLineEdit* edit);
// An action with its caption, shortcut and "short|long" hint, on a button beside the others.
QAction* action(QWidget* window, const QString& objectName, const QString& caption,
                const QKeySequence& shortcut, const QString& hint);
// One row of a window's table of actions: where the window keeps the action, its name,
// caption (none: the short part of the hint), shortcut, "short|long" hint and what it does.
struct ActionRow
{
    QAction** action;
    const char* objectName;
    QString caption;
    QKeySequence shortcut;
    QString hint;
    std::function<void()> slot;
};
// Creates the actions of a table with action() and runs each row's slot when it is triggered.
void addActions(QWidget* window, const std::vector<ActionRow>& rows);
QToolButton* button(QWidget* parent, QAction* action);

struct Column
{
    // The row set's field shown; none for a computed column.
    QString field;
    QString title;
    int width;
    bool centred = false;
    // The widest text the column must show whole; the column grows to it beyond `width`.
    QString widest = {};
    // A computed column: the text of a row of the row set, aligned right as numbers are.
    std::function<QString(int row)> computed = {};
};
// Shows the given columns of a row set, and only those, in a read-only grid with centred bold
// green titles.
void showRowSet(QTableView* grid, RowSet* rowSet, const std::vector<Column>& columns);
// The width a grid needs to show its columns side by side without a horizontal scroll bar.
int gridWidth(QTableView* grid);
// The row set's field of the grid's column.
QString fieldAt(QTableView* grid, int column);
// The grid's current row; -1 when the list is empty.
int currentRow(QTableView* grid);

} // namespace WidgetKit

// The rows of a row set with exactly the given columns, in their order and with their titles:
// fields found by name again whenever the row set is re-read, so a grid (and a screen reader)
// sees no other column. Rows follow the row set's, with its order, insertions and removals.
class TitledRowSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    TitledRowSet(RowSet* rowSet, std::vector<WidgetKit::Column> columns, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const std::vector<WidgetKit::Column>& columns() const { return m_columns; }

private:
    void findFields();
    void rowSetLayoutAboutToChange();
    void rowSetLayoutChanged();

    RowSet* m_rowSet;
    std::vector<WidgetKit::Column> m_columns;
    // The row set's column of each column; -1 for a computed one or a field not there.
    std::vector<int> m_fields;
    // Across a change of the row set's order: the grid's kept indexes, and the row set's row
    // each stood on.
    QModelIndexList m_keptIndexes;
    QList<QPersistentModelIndex> m_keptRows;
};

// A pie-shaped progress gauge: the share done is a navy slice growing clockwise from the top,
// the percentage written under the pie, where no slice edge crosses it.
class PieGauge : public QWidget
{
    Q_OBJECT
public:
    explicit PieGauge(QWidget* parent = nullptr);
    void setMaxValue(int value);
    void setProgress(int value);
    int maxValue() const { return m_max; }
    int progress() const { return m_progress; }
    // The percentage done, as written under the pie ("42%").
    QString percentText() const;
    // Where the pie and the percentage are drawn.
    QRectF pieRect() const;
    QRectF textRect() const;
    QSize sizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The share done, 0 to 1.
    double share() const;

    int m_max = 100;
    int m_progress = 0;
};
