#pragma once
#include <QString>

#include <functional>
#include <vector>

class QAccessibleInterface;
class QLabel;
class QPainter;
class QRect;
class QObject;
class QWidget;

namespace Accessibility {
// A label or panel that shows data or status: the accessibility interface reads the text it
// shows (and hears of every change) and describes it with `meaning`.
void showsData(QLabel* label, const QString& meaning);

// Gives a widget a new description and tells a reader of it (Qt tells only of a new name).
void setDescription(QWidget* widget, const QString& text);

// A panel of controls that reads as a named group, so that a reader tells its cells from those
// of another panel.
void namesGroup(QWidget* panel, const QString& name);

// A cell of a number grid that the user marks: a check box to the accessibility interface,
// checked when marked, whose toggle (or press) action does what a click does.
class MarkableCell
{
public:
    virtual ~MarkableCell() = default;
    // A cell shown only (not marked by the user) reads as plain text.
    virtual bool markable() const = 0;
    virtual bool marked() const = 0;
    virtual void markByUser() = 0;
};
// Registers the cells' interface; each cell class calls it before its first cell is asked for.
void readMarkableCells();
// Tells a reader that a cell was marked or freed.
void markChanged(QWidget* cell);

// A progress display as a reader takes it: a progress bar whose value is the text `shown`
// returns, read-only. It has no value interface, which the desktop bridge would offer with
// increase and decrease actions. Call progressChanged when the text changes.
QAccessibleInterface* progressInterface(QWidget* widget, std::function<QString()> shown);
void progressChanged(QWidget* widget);

// Every combo box keeps the name of its label (its accessible name, else its buddy label's
// text) once an item is chosen; the chosen item is its value. A date reads as shown (empty
// when it shows none), a tab bar keeps its own name whichever page is open, a progress bar
// reads its text read-only, and a panel of namesGroup reads as a group. White text on the
// application's highlight (selected rows, progress bars) reads at 4.5:1 at least. Call once,
// after the application object exists and before the first window.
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
