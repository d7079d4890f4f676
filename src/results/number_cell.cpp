/*
 * A QLabel cell of a number grid that shows its two-digit caption and keeps its background and
 * accessible name in step with its marked state. Clicks, double clicks, Space and the
 * accessibility toggle all end in the click signals. The arrow keys move focus to sibling cells
 * found by number among the parent's direct children.
 */
#include "results/number_cell.h"

#include "data/shared_routines.h"
#include "gui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

QString numberCaption(int number)
{
    // One caption serves as the text, the object-name suffix and the accessible name, so all three
    // match.
    return ZerosEsquerda(number, 2);
}

NumberCell::NumberCell(int number, const QSize& size, QWidget* parent)
    : QLabel(numberCaption(number), parent), m_number(number)
{
    Accessibility::readMarkableCells();
    setObjectName(QStringLiteral("PAN_Dez%1").arg(numberCaption(number)));
    setAccessibleName(numberCaption(number));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setMinimumSize(size);
    // The background is painted from the palette's Window colour, which setBackground changes.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setBackground(Qt::white);
}

void NumberCell::setMarked(bool marked, const QColor& colour, const QString& meaning)
{
    m_marked = marked;
    // An unmarked cell returns to white whatever colour it had, and the accessible name carries
    // the meaning only while marked.
    setBackground(marked ? colour : QColor(Qt::white));
    setAccessibleName(marked ? numberCaption(m_number) + QLatin1Char(' ') + meaning
                             : numberCaption(m_number));
    // Only cells that take focus report the change to accessibility.
    if (markable())
        Accessibility::markChanged(this);
}

void NumberCell::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        // Drawn after the label so the focus frame sits on top of the caption.
        Accessibility::drawFocusFrame(painter, rect());
    }
}

void NumberCell::setSelectable()
{
    setFocusPolicy(Qt::StrongFocus);
}

NumberCell* NumberCell::neighbour(int step) const
{
    // Looks for the enabled cell numbered m_number + step among the parent's direct children; a
    // disabled or missing one gives null, and focus stays put.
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
        // Rows hold ten numbers, 1-10, 11-20 and so on. Left from 11 gives step 0 because (11 - 1)
        // % 10 is 0, and Right from 20 gives 0 because 20 % 10 is 0, so movement stops at row
        // edges.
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
    // A step of 0, or an arrow on a cell that takes no focus, goes on to QLabel. A non-zero step
    // is consumed even when no neighbour exists.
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
