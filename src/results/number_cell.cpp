#include "results/number_cell.h"

#include "data/shared_routines.h"
#include "gui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A selectable cell is a check box to the accessibility interface: its state says whether it is
// marked and its toggle action is a click. A plain cell stays a label.
class NumberCellAccessible final : public QAccessibleWidget
{
public:
    explicit NumberCellAccessible(NumberCell* cell)
        : QAccessibleWidget(cell, QAccessible::StaticText)
    {
    }

    // A cell can be made selectable after its interface was first asked for.
    QAccessible::Role role() const override
    {
        return selectable(cell()) ? QAccessible::CheckBox : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        if (selectable(cell())) {
            shown.checkable = true;
            shown.checked = cell()->isMarked();
        }
        return shown;
    }
    QStringList actionNames() const override
    {
        return selectable(cell()) ? QStringList{toggleAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (selectable(cell()) && (name == toggleAction() || name == pressAction()))
            emit cell()->clicked();
    }

private:
    static bool selectable(const NumberCell* cell) { return cell->focusPolicy() != Qt::NoFocus; }
    NumberCell* cell() const { return static_cast<NumberCell*>(widget()); }
};

QAccessibleInterface* numberCellAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("NumberCell"))
        if (auto* cell = qobject_cast<NumberCell*>(object))
            return new NumberCellAccessible(cell);
    return nullptr;
}

} // namespace

QString numberCaption(int number)
{
    return ZerosEsquerda(number, 2);
}

NumberCell::NumberCell(int number, const QSize& size, QWidget* parent)
    : QLabel(numberCaption(number), parent), m_number(number)
{
    // Before anything asks for the cell's interface, which the accessibility layer then keeps.
    static const bool registered = [] {
        QAccessible::installFactory(numberCellAccessible);
        return true;
    }();
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("PAN_Dez%1").arg(numberCaption(number)));
    setAccessibleName(numberCaption(number));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setMinimumSize(size);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setBackground(Qt::white);
}

void NumberCell::setMarked(bool marked, const QColor& colour, const QString& meaning)
{
    m_marked = marked;
    setBackground(marked ? colour : QColor(Qt::white));
    setAccessibleName(marked ? numberCaption(m_number) + QLatin1Char(' ') + meaning
                             : numberCaption(m_number));
    if (focusPolicy() != Qt::NoFocus) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void NumberCell::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        Accessibility::drawFocusFrame(painter, rect());
    }
}

void NumberCell::setSelectable()
{
    setFocusPolicy(Qt::StrongFocus);
}

NumberCell* NumberCell::neighbour(int step) const
{
    for (NumberCell* sibling :
         parentWidget()->findChildren<NumberCell*>(Qt::FindDirectChildrenOnly))
        if (sibling->number() == m_number + step && sibling->isEnabled())
            return sibling;
    return nullptr;
}

void NumberCell::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Space:
        if (focusPolicy() == Qt::NoFocus)
            break;
        emit clicked();
        return;
    case Qt::Key_Left:
        step = (m_number - 1) % 10 == 0 ? 0 : -1;
        break;
    case Qt::Key_Right:
        step = m_number % 10 == 0 ? 0 : 1;
        break;
    case Qt::Key_Up:
        step = -10;
        break;
    case Qt::Key_Down:
        step = 10;
        break;
    default:
        break;
    }
    if (step != 0 && focusPolicy() != Qt::NoFocus) {
        if (NumberCell* next = neighbour(step))
            next->setFocus(Qt::OtherFocusReason);
        return;
    }
    QLabel::keyPressEvent(event);
}

void NumberCell::setBackground(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
}

QColor NumberCell::background() const
{
    return palette().color(QPalette::Window);
}

void NumberCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

void NumberCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
