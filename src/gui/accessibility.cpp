#include "gui/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// Qt names a combo box by its current item on Linux, so a screen reader never hears what the
// box is for once something is chosen. Here the name stays the label's and the item is the
// value.
class ChoiceAccessible final : public QAccessibleWidget
{
public:
    explicit ChoiceAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
        // The Linux bridge reads the chosen item as the selected item of the box's list, which
        // Qt marks only while the list is open: the chosen item stays selected there.
        selectChosenItem(combo);
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                         [combo] { selectChosenItem(combo); });
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.expandable = true;
        shown.expanded = combo()->view()->isVisible();
        shown.editable = combo()->isEditable();
        return shown;
    }

    // The drop-down list, then the edit of an editable box.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QWidget*> parts = children();
        return index >= 0 && index < int(parts.size())
                   ? QAccessible::queryAccessibleInterface(parts[std::size_t(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QWidget*> parts = children();
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (child && child->object() == parts[i])
                return int(i);
        return -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != showMenuAction() && name != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    static void selectChosenItem(QComboBox* combo)
    {
        QItemSelectionModel* selection = combo->view()->selectionModel();
        const QModelIndex chosen = combo->model()->index(
            combo->currentIndex(), combo->modelColumn(), combo->rootModelIndex());
        if (chosen.isValid())
            selection->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
        else
            selection->clearSelection();
    }
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    std::vector<QWidget*> children() const
    {
        std::vector<QWidget*> parts{combo()->view()};
        if (combo()->isEditable())
            parts.push_back(combo()->lineEdit());
        return parts;
    }
};

QAccessibleInterface* choiceAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QComboBox"))
        if (auto* combo = qobject_cast<QComboBox*>(object))
            return new ChoiceAccessible(combo);
    return nullptr;
}

// Only the current cell of the grid takes the focus by Tab; the others take it by a click or
// from the grid's own arrow keys.
class GridTabStop final : public QObject
{
public:
    GridTabStop(QObject* owner, std::vector<QWidget*> cells)
        : QObject(owner), m_cells(std::move(cells))
    {
        for (QWidget* cell : m_cells) {
            cell->setFocusPolicy(Qt::ClickFocus);
            cell->installEventFilter(this);
        }
        if (!m_cells.empty())
            makeCurrent(m_cells.front());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            makeCurrent(static_cast<QWidget*>(watched));
        else if (event->type() == QEvent::EnabledChange && !m_current->isEnabled())
            for (QWidget* cell : m_cells)
                if (cell->isEnabled()) {
                    makeCurrent(cell);
                    break;
                }
        return false;
    }

private:
    void makeCurrent(QWidget* cell)
    {
        if (cell == m_current)
            return;
        if (m_current)
            m_current->setFocusPolicy(Qt::ClickFocus);
        m_current = cell;
        m_current->setFocusPolicy(Qt::StrongFocus);
    }

    std::vector<QWidget*> m_cells;
    QWidget* m_current = nullptr;
};

} // namespace

void Accessibility::showsData(QLabel* label, const QString& meaning)
{
    // Without a name of its own, a label is named by its text, and setText announces the change.
    label->setAccessibleName(QString());
    label->setAccessibleDescription(meaning);
}

void Accessibility::install()
{
    // Factories installed later are asked first: this one comes after the widgets' own.
    static const bool installed = [] {
        QAccessible::installFactory(choiceAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void Accessibility::gridIsOneTabStop(QObject* owner, const std::vector<QWidget*>& cells)
{
    new GridTabStop(owner, cells);
}

void Accessibility::tabOrder(const std::vector<QWidget*>& widgets)
{
    // Qt orders only widgets that take the focus: a panel or a group stands for the controls
    // inside it, in their order.
    std::vector<QWidget*> stops;
    for (QWidget* widget : widgets) {
        if (widget->focusPolicy() != Qt::NoFocus) {
            stops.push_back(widget);
            continue;
        }
        for (QWidget* next = widget->nextInFocusChain(); next != widget;
             next = next->nextInFocusChain())
            if (widget->isAncestorOf(next) && next->focusPolicy() != Qt::NoFocus)
                stops.push_back(next);
    }
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void Accessibility::drawFocusFrame(QPainter& painter, const QRect& rect)
{
    const auto ring = [&painter](const QRect& outer, int width, const QColor& colour) {
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
        painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width),
                         colour);
        painter.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), colour);
        painter.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()),
                         colour);
    };
    ring(rect, 2, Qt::black);
    ring(rect.adjusted(2, 2, -2, -2), 1, Qt::white);
}
