#include "gui/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QTabBar>
#include <QWindow>

#include <algorithm>
#include <map>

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

// A date field reads as the user reads it, and empty when it shows no date. Qt's spin box
// interface offers a number as its value, which a date has not (a reader hears 0).
class DateAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit DateAccessible(QDateEdit* date) : QAccessibleWidget(date, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? shown() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State shownState = QAccessibleWidget::state();
        shownState.editable = !date()->isReadOnly();
        shownState.readOnly = date()->isReadOnly();
        return shownState;
    }

    // The text as shown, read-only: typing goes through the keys.
    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override
    {
        return std::min(date()->findChild<QLineEdit*>()->cursorPosition(), characterCount());
    }
    void setCursorPosition(int position) override
    {
        date()->findChild<QLineEdit*>()->setCursorPosition(position);
    }
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return {};
    }

private:
    QDateEdit* date() const { return static_cast<QDateEdit*>(widget()); }
    // The date as shown ("dd/mm/aaaa" in the program), or the digits typed so far; a field
    // showing its special text (at its lowest date) shows no date.
    QString shown() const
    {
        const QDateEdit* field = date();
        const QString text = field->text();
        return !field->specialValueText().isEmpty() && text == field->specialValueText() ? QString()
                                                                                         : text;
    }
};

// A tab of a page control, to a reader.
class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const QString caption = m_bar->tabText(m_index);
        if (t == QAccessible::Name)
            return QString(caption).remove(QLatin1Char('&'));
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(caption).toString(QKeySequence::NativeText);
        if (t == QAccessible::Description)
            return m_bar->tabToolTip(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State shown;
        if (!isValid()) {
            shown.invalid = true;
            return shown;
        }
        shown.selectable = true;
        shown.selected = m_index == m_bar->currentIndex();
        shown.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        shown.focused = shown.selected && m_bar->hasFocus();
        shown.disabled = !m_bar->isTabEnabled(m_index);
        shown.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        return shown;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// Qt names a tab bar after its current tab, so a reader hears the page twice and never what
// the bar is. Here its name is fixed (its own accessible name, else its page control's) and the
// tabs are its children.
class TabBarAccessible final : public QAccessibleWidget
{
public:
    explicit TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarAccessible() override
    {
        for (const auto& tab : m_tabs)
            QAccessible::deleteAccessibleInterface(tab.second);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() &&
            widget()->parentWidget())
            return widget()->parentWidget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        const auto known = m_tabs.find(index);
        if (known != m_tabs.end())
            return QAccessible::accessibleInterface(known->second);
        auto* tab = new TabAccessible(bar(), index);
        m_tabs[index] = QAccessible::registerAccessibleInterface(tab);
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& tab : m_tabs)
            if (QAccessible::accessibleInterface(tab.second) == child)
                return tab.first;
        return -1;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
    mutable std::map<int, QAccessible::Id> m_tabs;
};

// What a progress display shows, read-only.
class ProgressAccessible final : public QAccessibleWidget
{
public:
    ProgressAccessible(QWidget* widget, std::function<QString()> shown)
        : QAccessibleWidget(widget, QAccessible::ProgressBar), m_shown(std::move(shown))
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || t == QAccessible::Description)
            return m_shown();
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> m_shown;
};

// The property of a panel made a named group.
const char* const GroupProperty = "accessibleGroup";

QAccessibleInterface* widgetAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QComboBox"))
        if (auto* combo = qobject_cast<QComboBox*>(object))
            return new ChoiceAccessible(combo);
    if (className == QLatin1String("QDateEdit"))
        if (auto* date = qobject_cast<QDateEdit*>(object))
            return new DateAccessible(date);
    if (className == QLatin1String("QTabBar"))
        if (auto* bar = qobject_cast<QTabBar*>(object))
            return new TabBarAccessible(bar);
    if (className == QLatin1String("QProgressBar"))
        if (auto* bar = qobject_cast<QProgressBar*>(object)) {
            // The bar's own value changes become changes of the text a reader hears.
            QObject::connect(bar, &QProgressBar::valueChanged, bar,
                             [bar] { Accessibility::progressChanged(bar); });
            return Accessibility::progressInterface(bar, [bar] { return bar->text(); });
        }
    if (object && object->property(GroupProperty).toBool() &&
        className == QLatin1String(object->metaObject()->className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}

// A markable cell; a cell that is only shown reads as text.
class MarkableCellAccessible final : public QAccessibleWidget
{
public:
    MarkableCellAccessible(QWidget* widget, Accessibility::MarkableCell* cell)
        : QAccessibleWidget(widget, QAccessible::CheckBox), m_cell(cell)
    {
    }

    // A cell can be made markable after its interface was first asked for.
    QAccessible::Role role() const override
    {
        return m_cell->markable() ? QAccessible::CheckBox : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        if (m_cell->markable()) {
            shown.checkable = true;
            shown.checked = m_cell->marked();
        }
        return shown;
    }
    QStringList actionNames() const override
    {
        return m_cell->markable() ? QStringList{toggleAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (m_cell->markable() && widget()->isEnabled() &&
            (name == toggleAction() || name == pressAction()))
            m_cell->markByUser();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    Accessibility::MarkableCell* m_cell;
};

QAccessibleInterface* markableCellAccessible(const QString&, QObject* object)
{
    if (auto* widget = qobject_cast<QWidget*>(object))
        if (auto* cell = dynamic_cast<Accessibility::MarkableCell*>(widget))
            return new MarkableCellAccessible(widget, cell);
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

void Accessibility::setDescription(QWidget* widget, const QString& text)
{
    if (widget->accessibleDescription() == text)
        return;
    widget->setAccessibleDescription(text);
    QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void Accessibility::namesGroup(QWidget* panel, const QString& name)
{
    panel->setProperty(GroupProperty, true);
    panel->setAccessibleName(name);
}

void Accessibility::readMarkableCells()
{
    // Before anything asks for a cell's interface, which the accessibility layer then keeps.
    static const bool installed = [] {
        QAccessible::installFactory(markableCellAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void Accessibility::markChanged(QWidget* cell)
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* Accessibility::progressInterface(QWidget* widget,
                                                       std::function<QString()> shown)
{
    return new ProgressAccessible(widget, std::move(shown));
}

void Accessibility::progressChanged(QWidget* widget)
{
    QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void Accessibility::install()
{
    // Factories installed later are asked first: this one comes after the widgets' own.
    static const bool installed = [] {
        QAccessible::installFactory(widgetAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    // Selected rows and the filled part of a progress bar carry white text: on the style's
    // light blue it reads at less than 4.5:1, on this darker blue at more.
    QPalette colours = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, QColor(0x1f, 0x5f, 0x99));
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    QApplication::setPalette(colours);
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
