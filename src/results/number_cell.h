#pragma once
#include "gui/accessibility.h"

#include <QColor>
#include <QLabel>

// A panel of the number grids of the results windows: a number caption on a plain background
// that reports clicks and double clicks. A marked cell says so to the accessibility interface
// ("07 sorteado"). A cell made selectable takes focus, moves to its neighbours with the arrow
// keys and reports Space, and the accessibility interface's toggle, as a click.
class NumberCell : public QLabel, public Accessibility::MarkableCell
{
    Q_OBJECT
public:
    NumberCell(int number, const QSize& size, QWidget* parent);

    int number() const { return m_number; }
    void setBackground(const QColor& colour);
    QColor background() const;
    // Shows the cell marked (on `colour`, read as "NN `meaning`") or plain (white).
    void setMarked(bool marked, const QColor& colour, const QString& meaning);
    bool isMarked() const { return m_marked; }
    void setSelectable();

    bool markable() const override { return focusPolicy() != Qt::NoFocus; }
    bool marked() const override { return m_marked; }
    void markByUser() override { emit clicked(); }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    NumberCell* neighbour(int step) const;

    int m_number;
    bool m_marked = false;
};

// The two-digit caption of a number: "01" .. "60".
QString numberCaption(int number);
