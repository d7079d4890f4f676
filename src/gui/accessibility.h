#pragma once
#include <QString>

#include <vector>

class QLabel;
class QPainter;
class QRect;
class QObject;
class QWidget;

namespace Accessibility {
// A label or panel that shows data or status: the accessibility interface reads the text it
// shows (and hears of every change) and describes it with `meaning`.
void showsData(QLabel* label, const QString& meaning);

// Every combo box keeps the name of its label (its accessible name, else its buddy label's
// text) once an item is chosen; the chosen item is its value. Call once, after the
// application object exists and before the first window.
void install();

// The cells of a grid (in their tab order) become a single tab stop: Tab enters the grid on
// its current cell and leaves it for the next control. The cell that takes the focus (arrow
// keys, a click) becomes the current one; a current cell that gets disabled hands over to the
// first enabled cell.
void gridIsOneTabStop(QObject* owner, const std::vector<QWidget*>& cells);

// Tab goes through `widgets` (each with the controls inside it) in this order.
void tabOrder(const std::vector<QWidget*>& widgets);

// The focus mark of a custom-drawn cell: a black frame two pixels wide along the inside of
// `rect`, with a white line inside it, so that it stands out on a light and on a dark or
// coloured (marked) cell alike.
void drawFocusFrame(QPainter& painter, const QRect& rect);
} // namespace Accessibility
