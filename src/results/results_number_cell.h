#pragma once
#include <QColor>
#include <QLabel>

// A panel of the number grids of the results windows: a number caption on a plain background
// that reports clicks and double clicks.
class NumberCell : public QLabel
{
    Q_OBJECT
public:
    NumberCell(int number, const QSize& size, QWidget* parent);

    int number() const { return m_number; }
    void setBackground(const QColor& colour);
    QColor background() const;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_number;
};

// The two-digit caption of a number: "01" .. "60".
QString numberCaption(int number);
