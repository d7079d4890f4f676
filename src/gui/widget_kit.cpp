/*
 * Builds the program's standard widgets: captioned edits in form rows, date pickers, radio groups,
 * dialog buttons, actions with their tool buttons, and read-only grids. Builders create widgets as
 * children of the given parent and give them object names; edits and pickers also take accessible
 * names from their captions. showRowSet shows a RowSet in a grid through TitledRowSet, a table
 * model that shows chosen fields or computed values under titles and relays the RowSet's changes,
 * sorts included, to views; it then sizes the columns and keeps the current row and the grid's
 * width right as rows arrive. PieGauge draws a progress pie and reports its percentage to
 * assistive tools.
 */
#include "gui/widget_kit.h"

#include "data/row_set.h"
#include "gui/accessibility.h"
#include "gui/enter_key.h"
#include "gui/hints.h"
#include "gui/money_edit.h"
#include "gui/window_shortcuts.h"

#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace {

// Digits only, at most `limit` of them: other characters are dropped, so a pasted
// "529.982.247-25" keeps its digits as typing them would.
class DigitsValidator final : public QValidator
{
public:
    DigitsValidator(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    // Always Acceptable: non-digits and digits past the limit are dropped, and the cursor keeps
    // its place among the digits kept. "12.3" with the cursor at 3 gives "123" with the cursor at
    // 2.
    State validate(QString& input, int& position) const override
    {
        QString digits;
        int cursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (input[i] < QLatin1Char('0') || input[i] > QLatin1Char('9'))
                continue;
            if (digits.size() < m_limit) {
                digits += input[i];
                if (i < position)
                    cursor = int(digits.size());
            }
        }
        input = digits;
        position = cursor;
        return Acceptable;
    }

private:
    int m_limit;
};

// The lowest date of a picker that may show none: the date that stands for none.
const QDate NoDate(1752, 9, 14);

// A date picker that is one stop for Tab (its day, month and year are not stops of their own)
// and takes a date typed as digits (dd/mm/aaaa, shown as they come, the bars by themselves):
// once they make a whole date it replaces the one shown; digits that make none are dropped
// when the field is left or Esc is pressed. An optional picker may show no date: empty, it is
// not stepped by the arrow keys and opens its calendar on today's month, so it never shows a
// date nobody entered.
class DateField final : public QDateEdit
{
public:
    // An optional picker starts at NoDate and takes it as its minimum, where the special value
    // text, a space, is shown instead of a date.
    DateField(const QDate& date, bool optional, QWidget* parent)
        : QDateEdit(optional ? NoDate : date, parent), m_optional(optional)
    {
        if (optional) {
            setMinimumDate(NoDate);
            setSpecialValueText(QStringLiteral(" "));
        }
    }

protected:
    // Digits gather in m_typed, up to eight (ddmmyyyy); a bar is swallowed, and Backspace and Esc
    // act on the digits first. Any other key, such as an arrow or Tab, first drops unfinished
    // digits and then reaches QDateEdit as usual.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (isReadOnly())
            return QDateEdit::keyPressEvent(event);
        const QString text = event->text();
        if (text.size() == 1 && text.front().isDigit()) {
            if (m_typed.size() < 8)
                m_typed += text;
        } else if (text == QLatin1String("/")) {
            // The bars come by themselves.
        } else if (event->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
            m_typed.chop(1);
        } else if (event->key() == Qt::Key_Escape && !m_typed.isEmpty()) {
            dropTyped();
        } else {
            if (!m_typed.isEmpty())
                dropTyped();
            return QDateEdit::keyPressEvent(event);
        }
        event->accept();
        // Read as day, month and year: "25122024" makes 25/12/2024. Fewer digits, or an impossible
        // date such as "31022024", make no valid date, so the digits stay shown and further digits
        // are ignored until Backspace.
        const QDate typed(m_typed.mid(4).toInt(), m_typed.mid(2, 2).toInt(),
                          m_typed.left(2).toInt());
        if (m_typed.size() == 8 && typed.isValid() && typed >= minimumDate() &&
            typed <= maximumDate()) {
            m_typed.clear();
            setDate(typed);
            showTyped(shownDate());
            // Typing went on to the year: the cursor stays after it.
            lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
            return;
        }
        // A Backspace that empties the digits puts the picker's own date, or its blank, back in
        // the field.
        if (!m_typed.isEmpty())
            showTyped(typedSoFar());
        else if (event->key() == Qt::Key_Backspace)
            showTyped(shownDate());
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        if (!m_typed.isEmpty())
            dropTyped();
        QDateEdit::focusOutEvent(event);
    }
    // Calling QWidget's version directly bypasses QDateEdit's moving between its sections.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    StepEnabled stepEnabled() const override
    {
        return isEmpty() ? StepNone : QDateEdit::stepEnabled();
    }
    void showEvent(QShowEvent* event) override
    {
        QDateEdit::showEvent(event);
        // The calendar filter is installed once, at the first show with the popup on;
        // labelledPicker turns the popup on before the picker is shown.
        if (calendarPopup() && !m_calendarWatched) {
            calendarWidget()->installEventFilter(this);
            m_calendarWatched = true;
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Without this, an empty picker's calendar would open on NoDate's month.
        if (event->type() == QEvent::Show && isEmpty() && watched == calendarWidget())
            calendarWidget()->setCurrentPage(QDate::currentDate().year(),
                                             QDate::currentDate().month());
        return QDateEdit::eventFilter(watched, event);
    }

private:
    bool isEmpty() const { return m_optional && date() == NoDate; }
    QString shownDate() const
    {
        return isEmpty() ? specialValueText() : textFromDateTime(dateTime());
    }
    // Digits typed so far are no date yet: the picker must not read them as one.
    void showTyped(const QString& text)
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(text);
    }
    void dropTyped()
    {
        m_typed.clear();
        showTyped(shownDate());
    }
    // "01/01/1" for the digits 01011.
    QString typedSoFar() const
    {
        QString shown;
        for (qsizetype digit = 0; digit < m_typed.size(); ++digit) {
            if (digit == 2 || digit == 4)
                shown += QLatin1Char('/');
            shown += m_typed.at(digit);
        }
        return shown;
    }

    bool m_optional;
    QString m_typed;
    bool m_calendarWatched = false;
};

// A pie gauge reads as a progress bar with its value, not as a bare drawing.
QAccessibleInterface* pieGaugeAccessible(const QString& className, QObject* object)
{
    // Qt asks each installed factory for every object's interface; nullptr leaves other objects to
    // other factories or Qt's default. The class name is compared before the cast is tried.
    if (className == QLatin1String("PieGauge"))
        if (auto* gauge = qobject_cast<PieGauge*>(object))
            return Accessibility::progressInterface(gauge,
                                                    [gauge] { return gauge->percentText(); });
    return nullptr;
}

QString plainCaption(QString caption)
{
    // "Valor &pago:" becomes "Valor pago": the mnemonic marker and any colon are removed, then the
    // outer spaces.
    caption.remove(QLatin1Char('&'));
    return caption.remove(QLatin1Char(':')).trimmed();
}

int columnWidth(const QTableView* grid, const WidgetKit::Column& column)
{
    // Room for the cell's margins and grid line on both sides of the text.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4);
    // The title, bold, shows whole beside the arrow of a sorted column.
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(column.title) + margins +
                      grid->style()->pixelMetric(QStyle::PM_HeaderMarkSize) +
                      grid->style()->pixelMetric(QStyle::PM_HeaderMargin);
    // The largest of the set width, the title and the widest sample wins: a set width of 60, a
    // title needing 85 and a sample needing 120 give 120; with no sample, 85.
    const int width = qMax(column.width, title);
    if (column.widest.isEmpty())
        return width;
    return qMax(width, grid->fontMetrics().horizontalAdvance(column.widest) + margins);
}

void setColumnWidths(QTableView* grid, const TitledRowSet* model)
{
    // Columns are kept in section order, so section n takes column n's width.
    for (int section = 0; section < model->columnCount(); ++section)
        grid->setColumnWidth(section, columnWidth(grid, model->columns()[std::size_t(section)]));
}

} // namespace

QLineEdit* WidgetKit::captionedEdit(QWidget* parent, const QString& objectName,
                                    const QString& caption, QLabel*& label)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    label = new QLabel(caption, parent);
    // The buddy makes the label's mnemonic move focus to the edit; the label is handed back for
    // the caller to place.
    label->setBuddy(edit);
    return edit;
}

QLineEdit* WidgetKit::labelledEdit(QWidget* parent, QFormLayout* form, const QString& objectName,
                                   const QString& caption, int maxLength)
{
    QLabel* label = nullptr;
    QLineEdit* edit = captionedEdit(parent, objectName, caption, label);
    // A maxLength of zero or less keeps the edit's own limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setAccessibleName(plainCaption(caption));
    form->addRow(label, edit);
    return edit;
}

namespace {

// Names a date picker and puts it with its label in a form row.
QDateEdit* labelledPicker(QDateEdit* picker, QFormLayout* form, const QString& objectName,
                          const QString& caption)
{
    QWidget* parent = picker->parentWidget();
    picker->setObjectName(objectName);
    // Set before the picker is shown, so that DateField's showEvent finds the popup on and watches
    // its calendar.
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setAccessibleName(plainCaption(caption));
    auto* label = new QLabel(caption, parent);
    label->setBuddy(picker);
    form->addRow(label, picker);
    return picker;
}

} // namespace

QDateEdit* WidgetKit::dateField(QWidget* parent, const QDate& date)
{
    return new DateField(date, false, parent);
}

QDateEdit* WidgetKit::labelledDate(QWidget* parent, QFormLayout* form, const QString& objectName,
                                   const QString& caption, const QDate& date)
{
    return labelledPicker(dateField(parent, date), form, objectName, caption);
}

QDateEdit* WidgetKit::labelledOptionalDate(QWidget* parent, QFormLayout* form,
                                           const QString& objectName, const QString& caption)
{
    // The date given is not used: an optional picker starts empty, at NoDate.
    return labelledPicker(new DateField(QDate(), true, parent), form, objectName, caption);
}

void WidgetKit::clearDate(QDateEdit* picker)
{
    // Shows a blank only on a picker from labelledOptionalDate, where NoDate is the minimum with
    // its blank text.
    picker->setDate(NoDate);
}

QDate WidgetKit::dateOrNull(const QDateEdit* picker)
{
    // An empty picker reads as a null QDate.
    return picker->date() == NoDate ? QDate() : picker->date();
}

void WidgetKit::showOnly(QDateEdit* picker)
{
    // Read-only also sends every key straight to QDateEdit, so typed digits are not gathered.
    picker->setReadOnly(true);
    picker->setCalendarPopup(false);
    picker->setButtonSymbols(QAbstractSpinBox::NoButtons);
}

QHBoxLayout* WidgetKit::dialogButtons(QDialog* dialog, QPushButton*& cancel,
                                      const QString& cancelCaption, QPushButton*& save,
                                      const QString& saveCaption)
{
    // Cancel rejects the dialog here; Save is the default button, and what its click does is left
    // to the caller. The row is returned without a parent, for the caller to add.
    cancel = pushButton(dialog, QStringLiteral("BIB_Cancelar"), cancelCaption);
    save = new QPushButton(saveCaption, dialog);
    save->setObjectName(QStringLiteral("BIB_Salvar"));
    save->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(save);
    return row;
}

QGroupBox* WidgetKit::radioGroup(QWidget* parent, const QString& objectName, const QString& caption,
                                 const QStringList& items, QButtonGroup*& buttons, int columns)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(objectName);
    buttons = new QButtonGroup(group);
    // With columns above zero the buttons fill a grid row by row: with 2 columns, item 3 goes to
    // row 1, column 1. Otherwise they all go in one row.
    QGridLayout* grid = columns > 0 ? new QGridLayout(group) : nullptr;
    QHBoxLayout* row = columns > 0 ? nullptr : new QHBoxLayout(group);
    for (const QString& item : items) {
        auto* radio = new QRadioButton(item, group);
        // Ids follow the items' order from 0, and each object name ends with its id.
        const int id = int(buttons->buttons().size());
        radio->setObjectName(objectName + QStringLiteral("_%1").arg(id));
        buttons->addButton(radio, id);
        if (grid)
            grid->addWidget(radio, id / columns, id % columns);
        else
            row->addWidget(radio);
    }
    return group;
}

QPushButton* WidgetKit::pushButton(QWidget* parent, const QString& objectName,
                                   const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // Not an auto-default button, so having the focus does not make it take Enter in a dialog.
    button->setAutoDefault(false);
    EnterKey::install();
    return button;
}

void WidgetKit::addButtons(QWidget* window, const std::vector<ButtonRow>& rows)
{
    // Each row's button pointer receives the new button; a slot is connected with the window as
    // context, so the connection ends with the window.
    for (const ButtonRow& row : rows) {
        *row.button = pushButton(window, QLatin1String(row.objectName), row.caption);
        if (!row.hint.isEmpty())
            Hints::set(*row.button, row.hint);
        if (row.slot)
            QObject::connect(*row.button, &QPushButton::clicked, window, row.slot);
    }
}

void WidgetKit::soNumero(QLineEdit* edit)
{
    // The limit moves into the validator: the edit would cut a pasted text to its length
    // before the punctuation is dropped.
    const int limit = edit->maxLength();
    edit->setMaxLength(32767);
    edit->setValidator(new DigitsValidator(limit, edit));
}

void WidgetKit::soValores(QLineEdit* edit)
{
    MoneyEdit::restrict(edit);
}

QAction* WidgetKit::action(QWidget* window, const QString& objectName, const QString& caption,
                           const QKeySequence& shortcut, const QString& hint)
{
    auto* act = new QAction(caption, window);
    act->setObjectName(objectName);
    act->setShortcut(shortcut);
    // The shortcut works only while the action's window is active, and only because the action is
    // added to that window; the hint's short part becomes the tooltip and its long part the status
    // tip.
    act->setShortcutContext(Qt::WindowShortcut);
    act->setToolTip(Hints::shortPart(hint));
    act->setStatusTip(Hints::longPart(hint));
    window->addAction(act);
    WindowShortcuts::install();
    return act;
}

void WidgetKit::addActions(QWidget* window, const std::vector<ActionRow>& rows)
{
    for (const ActionRow& row : rows) {
        // A row without a caption takes the hint's short part.
        const QString caption = row.caption.isEmpty() ? Hints::shortPart(row.hint) : row.caption;
        *row.action =
            action(window, QLatin1String(row.objectName), caption, row.shortcut, row.hint);
        if (row.slot)
            QObject::connect(*row.action, &QAction::triggered, window, row.slot);
    }
}

QToolButton* WidgetKit::button(QWidget* parent, QAction* action)
{
    auto* button = new QToolButton(parent);
    // The object name replaces the action name's first four characters with "BIB_".
    button->setObjectName(QStringLiteral("BIB_") + action->objectName().mid(4));
    // The default action gives the button its text and enabled state, and a click triggers the
    // action.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAccessibleName(plainCaption(action->text()));
    button->setMinimumWidth(80);
    return button;
}

void WidgetKit::showRowSet(QTableView* grid, RowSet* rowSet, const std::vector<Column>& columns)
{
    auto* model = new TitledRowSet(rowSet, columns, grid);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The arrow keys move inside the grid; Tab goes on to the next control.
    grid->setTabKeyNavigation(false);
    grid->setShowGrid(true);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: #006400; font-weight: bold; }"));
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    const auto startOnFirstRow = [grid, model] {
        // Set only when there is no current index, so keyboard moves start on the first row
        // without losing a row the user chose.
        if (!grid->currentIndex().isValid() && model->rowCount() > 0)
            grid->setCurrentIndex(model->index(0, 0));
    };
    setColumnWidths(grid, model);
    startOnFirstRow();
    // Rows widen the row numbers at the left: a grid made wide enough for its columns grows with
    // them, or its last column would be cut.
    const auto fitColumns = [grid, startOnFirstRow] {
        startOnFirstRow();
        // Only a grid given a minimum width grows, and it never shrinks: its minimum becomes the
        // larger of its own and gridWidth.
        if (grid->minimumWidth() > 0)
            grid->setMinimumWidth(std::max(grid->minimumWidth(), gridWidth(grid)));
    };
    // After a reset and after new rows alike, when the row-number header may widen.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, fitColumns);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, fitColumns);
}

int WidgetKit::gridWidth(QTableView* grid)
{
    // The row-number header, the frame on both sides and a vertical scroll bar's width are added
    // to the visible columns; hidden columns count nothing.
    int width = grid->verticalHeader()->sizeHint().width() + 2 * grid->frameWidth() +
                grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int section = 0; section < grid->model()->columnCount(); ++section)
        if (!grid->isColumnHidden(section))
            width += grid->columnWidth(section);
    return width;
}

QString WidgetKit::fieldAt(QTableView* grid, int column)
{
    // The grid must show a TitledRowSet, as showRowSet sets up; a column out of range gives an
    // empty field name.
    const auto& columns = static_cast<const TitledRowSet*>(grid->model())->columns();
    return column >= 0 && column < int(columns.size()) ? columns[std::size_t(column)].field
                                                       : QString();
}

int WidgetKit::currentRow(QTableView* grid)
{
    // -1 for an empty grid; a grid with rows but no current index counts as being on row 0.
    if (grid->model()->rowCount() == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

TitledRowSet::TitledRowSet(RowSet* rowSet, std::vector<WidgetKit::Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_rowSet(rowSet), m_columns(std::move(columns))
{
    findFields();
    // Each RowSet change is relayed with the same begin and end pair, so views follow it as it
    // happens; a reset also maps the fields anew, so the mapping follows the RowSet's fields.
    connect(rowSet, &QAbstractItemModel::modelAboutToBeReset, this, &TitledRowSet::beginResetModel);
    connect(rowSet, &QAbstractItemModel::modelReset, this, [this] {
        findFields();
        endResetModel();
    });
    connect(rowSet, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(rowSet, &QAbstractItemModel::rowsInserted, this, &TitledRowSet::endInsertRows);
    connect(rowSet, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(rowSet, &QAbstractItemModel::rowsRemoved, this, &TitledRowSet::endRemoveRows);
    connect(rowSet, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // The RowSet's columns do not line up with these, so a change marks whole rows,
                // from the first column to the last; with no columns nothing is sent.
                if (columnCount() > 0)
                    emit dataChanged(index(topLeft.row(), 0),
                                     index(bottomRight.row(), columnCount() - 1));
            });
    connect(rowSet, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &TitledRowSet::rowSetLayoutAboutToChange);
    connect(rowSet, &QAbstractItemModel::layoutChanged, this, &TitledRowSet::rowSetLayoutChanged);
}

void TitledRowSet::findFields()
{
    m_fields.clear();
    // -1 marks a computed column, which data() fills from its function instead of the RowSet.
    for (const WidgetKit::Column& column : m_columns)
        m_fields.push_back(column.computed ? -1 : m_rowSet->fieldIndex(column.field));
}

void TitledRowSet::rowSetLayoutAboutToChange()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal: the grid's selection keeps its indexes in answer to it.
    m_keptIndexes = persistentIndexList();
    // Each persistent index of this model is paired with a persistent index of the RowSet at the
    // same row, which the RowSet moves as it sorts: a selection on row 3 whose record goes to row
    // 0 moves to row 0, in the same column.
    for (const QModelIndex& kept : std::as_const(m_keptIndexes))
        m_keptRows << QPersistentModelIndex(m_rowSet->index(kept.row(), 0));
}

void TitledRowSet::rowSetLayoutChanged()
{
    QModelIndexList moved;
    // A row that left the RowSet gives an invalid index.
    for (int i = 0; i < m_keptIndexes.size(); ++i)
        moved << (m_keptRows[i].isValid() ? index(m_keptRows[i].row(), m_keptIndexes[i].column())
                                          : QModelIndex());
    changePersistentIndexList(m_keptIndexes, moved);
    m_keptIndexes.clear();
    m_keptRows.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TitledRowSet::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : m_rowSet->rowCount();
}

int TitledRowSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TitledRowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount())
        return m_columns[std::size_t(section)].title;
    // Other headers fall to the base class, which numbers the rows.
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant TitledRowSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const WidgetKit::Column& column = m_columns[std::size_t(index.column())];
    // Centring applies to computed and field columns alike, and wins over the right alignment of
    // computed ones.
    if (role == Qt::TextAlignmentRole && column.centred)
        return int(Qt::AlignCenter);
    if (column.computed) {
        if (role == Qt::DisplayRole)
            return column.computed(index.row());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    const int field = m_fields[std::size_t(index.column())];
    // Any role is asked of the RowSet at the mapped field; a column with no field shows nothing.
    return field < 0 ? QVariant() : m_rowSet->data(m_rowSet->index(index.row(), field), role);
}

PieGauge::PieGauge(QWidget* parent) : QWidget(parent)
{
    // The factory is installed once per process, when the first gauge is built.
    static const bool accessible = [] {
        QAccessible::installFactory(pieGaugeAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setAccessibleName(QStringLiteral("Andamento da importação"));
}

void PieGauge::setMaxValue(int value)
{
    m_max = value;
    update();
}

void PieGauge::setProgress(int value)
{
    m_progress = value;
    // repaint() paints at once, unlike update() in setMaxValue: during a run on the user-interface
    // thread a queued paint would wait for the next event processing.
    repaint();
    Accessibility::progressChanged(this);
}

double PieGauge::share() const
{
    // The done share, bounded to 0..1: 30 of 120 gives 0.25; a maximum of zero or less gives 0.
    return m_max > 0 ? qBound(0.0, double(m_progress) / m_max, 1.0) : 0.0;
}

QString PieGauge::percentText() const
{
    // Truncated: a share of 0.999 shows "99%", so 100% appears only when progress reaches the
    // maximum.
    return QStringLiteral("%1%").arg(int(share() * 100));
}

QRectF PieGauge::textRect() const
{
    const int textHeight = fontMetrics().height();
    // A strip one text line tall along the bottom.
    return QRectF(0, height() - textHeight, width(), textHeight);
}

QRectF PieGauge::pieRect() const
{
    // A square centred above the text, 2 px below the top: a 100×80 gauge with 16 px text gives
    // side min(100, 62) − 4 = 58 and a left edge at 21.
    const double side = qMin(double(width()), height() - textRect().height() - 2) - 4;
    return QRectF((width() - side) / 2.0, 2, side, side);
}

void PieGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = pieRect();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    // The wedge starts at twelve o'clock (90 × 16) and its negative span runs clockwise: a share
    // of 0.25 gives −1440, a quarter from twelve to three.
    painter.setBrush(QColor(0, 0, 128));
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawPie(circle, 90 * 16, -int(share() * 360 * 16));
    // The percentage is drawn in the palette's text colour, not with the circle's black pen.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect(), Qt::AlignCenter, percentText());
}
