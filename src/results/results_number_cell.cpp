/*
 * Builds the clickable number panels of the results grids as labels whose background colour is
 * held in the palette's window role. Left-button presses and double clicks become signals, and
 * every mouse event still reaches QLabel.
 */
#include "results/results_number_cell.h"

#include "data/shared_routines.h"

#include <QMouseEvent>

QString numberCaption(int number)
{
    return ZerosEsquerda(number, 2);
}

NumberCell::NumberCell(int number, const QSize& size, QWidget* parent)
    : QLabel(numberCaption(number), parent), m_number(number)
{
    // The object name is "PAN_Dez" plus the two-digit caption, e.g. number 7 gives "PAN_Dez07".
    setObjectName(QStringLiteral("PAN_Dez%1").arg(numberCaption(number)));
    setAccessibleName(numberCaption(number));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setMinimumSize(size);
    // Without automatic fill the label paints no background, so the window colour set by
    // setBackground would not show.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setBackground(Qt::white);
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
