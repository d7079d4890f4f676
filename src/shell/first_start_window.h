#pragma once
#include "statistics/frequency_tables.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The small window of a first start while the new database gets its frequency tables: what is
// being prepared, in words, and a bar of the rows written.
class FirstStartWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FirstStartWindow(QWidget* parent = nullptr);

    // Shows the step, paints it at once and lets the window system's events run.
    void showProgress(const Frequencias::BuildProgress& progress);

    QLabel* LAB_Preparo;
    QProgressBar* PGB_Preparo;
};
