/*
 * Builders for the pool windows and dialogs: labelled edits and date pickers in a form, a dialog's
 * button row, radio groups, window actions with their tool buttons, and input validators.
 * showRowSet wraps a RowSet in TitledRowSet, a pass-through model that gives titles to the columns
 * listed by field name and centres them where asked. The grid hides every column that is not
 * listed, applies this again after each model reset, and makes the first row current when rows
 * arrive and none is current. PieGauge draws a pie filled in proportion to a progress value
 * against a maximum.
 */
#include "pools/pool_widgets.h"

#include "data/row_set.h"
#include "shell/hints.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDialog>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>

namespace {

// Accepts any text with at most one comma, digits or not; a second comma makes the input Invalid,
// so it cannot be typed.
class ValuesValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return input.count(QLatin1Char(',')) > 1 ? Invalid : Acceptable;
    }
};

// Removes mnemonic ampersands and colons: "&Nome:" becomes "Nome".
QString plainCaption(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.remove(QLatin1Char(':')).trimmed();
}

// Columns are matched by field name: unlisted ones are hidden, and listed ones get their
// configured width.
void hideOtherColumns(QTableView* grid, TitledRowSet* model)
{
    for (int section = 0; section < model->columnCount(); ++section) {
        const PoolWidgets::Column* column = model->column(section);
        grid->setColumnHidden(section, column == nullptr);
        if (column)
            grid->setColumnWidth(section, column->width);
    }
}

} // namespace

QLineEdit* PoolWidgets::labelledEdit(QWidget* parent, QFormLayout* form, const QString& objectName,
                                     const QString& caption, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // A maxLength of 0 or less leaves the edit's own default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setAccessibleName(plainCaption(caption));
    auto* label = new QLabel(caption, parent);
    // With the label as buddy, the label's mnemonic moves focus to the edit.
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

QDateEdit* PoolWidgets::labelledDate(QWidget* parent, QFormLayout* form, const QString& objectName,
                                     const QString& caption, const QDate& date)
{
    auto* picker = new QDateEdit(date, parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    // Dates are shown as day/month/year, e.g. 05/03/2024.
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setAccessibleName(plainCaption(caption));
    auto* label = new QLabel(caption, parent);
    label->setBuddy(picker);
    form->addRow(label, picker);
    return picker;
}

QHBoxLayout* PoolWidgets::dialogButtons(QDialog* dialog, QPushButton*& cancel,
                                        const QString& cancelCaption, QPushButton*& save,
                                        const QString& saveCaption)
{
    // Cancel is made through pushButton, so it is not auto-default, and Save is the default button
    // that Enter presses. Only Cancel is connected here, to reject; Save's clicked signal is left
    // to the caller.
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

QGroupBox* PoolWidgets::radioGroup(QWidget* parent, const QString& objectName,
                                   const QString& caption, const QStringList& items,
                                   QButtonGroup*& buttons)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(objectName);
    // Parented to the group box, the button group is destroyed along with it.
    buttons = new QButtonGroup(group);
    auto* row = new QHBoxLayout(group);
    for (const QString& item : items) {
        auto* radio = new QRadioButton(item, group);
        // The count before adding becomes the id, so the radios get ids 0, 1, 2 in item order.
        buttons->addButton(radio, int(buttons->buttons().size()));
        row->addWidget(radio);
    }
    return group;
}

QPushButton* PoolWidgets::pushButton(QWidget* parent, const QString& objectName,
                                     const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // With autoDefault off, having focus does not make this button the one that Enter presses.
    button->setAutoDefault(false);
    return button;
}

void PoolWidgets::soNumero(QLineEdit* edit)
{
    // Only digits are accepted, with no sign and no separator; an empty text is still acceptable.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
}

void PoolWidgets::soValores(QLineEdit* edit)
{
    edit->setValidator(new ValuesValidator(edit));
}

QAction* PoolWidgets::action(QWidget* window, const QString& objectName, const QString& caption,
                             const QKeySequence& shortcut, const QString& hint)
{
    auto* act = new QAction(caption, window);
    act->setObjectName(objectName);
    act->setShortcut(shortcut);
    // WindowShortcut with addAction makes the shortcut work anywhere in the window, even with no
    // menu or button showing the action.
    act->setShortcutContext(Qt::WindowShortcut);
    // The hint is split: its short part becomes the tooltip and its long part the status-bar text.
    act->setToolTip(Hints::shortPart(hint));
    act->setStatusTip(Hints::longPart(hint));
    window->addAction(act);
    return act;
}

QToolButton* PoolWidgets::button(QWidget* parent, QAction* action)
{
    auto* button = new QToolButton(parent);
    // The action's name loses its first four characters and gains "BIB_", so an action named
    // "ACT_Novo" gives a button named "BIB_Novo".
    button->setObjectName(QStringLiteral("BIB_") + action->objectName().mid(4));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAccessibleName(plainCaption(action->text()));
    button->setMinimumWidth(80);
    return button;
}

void PoolWidgets::showRowSet(QTableView* grid, RowSet* rowSet, const std::vector<Column>& columns)
{
    // Parented to the grid, the model is deleted with it.
    auto* model = new TitledRowSet(rowSet, columns, grid);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(true);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: green; font-weight: bold; }"));
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Applied once now and again on every reset, because a reset can change which field sits in
    // each section.
    hideOtherColumns(grid, model);
    QObject::connect(model, &QAbstractItemModel::modelReset, grid,
                     [grid, model] { hideOtherColumns(grid, model); });
    // After the first rows arrive into an empty grid, row 0 becomes current so that currentRow and
    // the selection agree.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, [grid, model] {
        if (!grid->currentIndex().isValid() && model->rowCount() > 0)
            grid->setCurrentIndex(model->index(0, 0));
    });
}

QString PoolWidgets::fieldAt(QTableView* grid, int column)
{
    // The static_cast needs the grid's model to have been set by showRowSet.
    const auto* model = static_cast<const TitledRowSet*>(grid->model());
    const Column* shown = model->column(column);
    return shown ? shown->field : QString();
}

int PoolWidgets::currentRow(QTableView* grid)
{
    if (grid->model()->rowCount() == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    // An empty grid gives -1; a grid with rows but no current index gives row 0.
    return current.isValid() ? current.row() : 0;
}

TitledRowSet::TitledRowSet(RowSet* rowSet, std::vector<PoolWidgets::Column> columns,
                           QObject* parent)
    : QIdentityProxyModel(parent), m_rowSet(rowSet), m_columns(std::move(columns))
{
    // As an identity proxy, it keeps the RowSet's rows and columns one for one.
    setSourceModel(rowSet);
}

const PoolWidgets::Column* TitledRowSet::column(int section) const
{
    // The first listed column whose field equals the section's field name, ignoring case, is used;
    // nullptr when none is listed.
    const QString field = m_rowSet->fieldName(section);
    for (const PoolWidgets::Column& column : m_columns)
        if (column.field.compare(field, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

QVariant TitledRowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles are replaced; every other header role falls through to the
    // source.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const PoolWidgets::Column* shown = column(section))
            return shown->title;
    return QIdentityProxyModel::headerData(section, orientation, role);
}

QVariant TitledRowSet::data(const QModelIndex& index, int role) const
{
    // Only the alignment role is changed, and only for columns marked centred.
    if (role == Qt::TextAlignmentRole)
        if (const PoolWidgets::Column* shown = column(index.column()); shown && shown->centred)
            return int(Qt::AlignCenter);
    return QIdentityProxyModel::data(index, role);
}

PieGauge::PieGauge(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Andamento da importação"));
}

void PieGauge::setMaxValue(int value)
{
    m_max = value;
    update();
}

void PieGauge::setProgress(int value)
{
    // repaint draws at once, so the gauge moves even while the caller keeps the event loop busy;
    // setMaxValue only schedules a paint.
    m_progress = value;
    repaint();
}

void PieGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle takes the smaller side less a 4-pixel margin and is centred in the widget.
    const int side = qMin(width(), height()) - 4;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    // The share is clamped to 0..1, and a maximum of 0 or less gives 0. Progress 30 of 120 gives
    // 0.25, drawn as a quarter and shown as "25%".
    const double share = m_max > 0 ? qBound(0.0, double(m_progress) / m_max, 1.0) : 0.0;
    painter.setBrush(QColor(0, 0, 128));
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawPie(circle, 90 * 16, -int(share * 360 * 16));
    // Above half, the centre text sits on the dark fill, so it turns white.
    painter.setPen(share > 0.5 ? Qt::white : Qt::black);
    // The percentage is truncated, not rounded: a share of 0.999 shows "99%".
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("%1%").arg(int(share * 100)));
}
