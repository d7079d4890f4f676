/*
 * Builds the first-start progress window: a fixed explanation, a plain-text label for the current
 * step, and a bar scaled to 0..1000. showProgress fills both, shows the window on its first call,
 * and paints it without waiting for the event loop.
 */
#include "shell/first_start_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

FirstStartWindow::FirstStartWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FirstStartWindow"));
    setWindowTitle(QApplication::applicationName());
    auto* title = new QLabel(
        QString::fromUtf8("Preparando a base de dados para o primeiro uso (isto leva alguns "
                          "segundos e só acontece uma vez)."),
        this);
    title->setWordWrap(true);
    LAB_Preparo = new QLabel(this);
    LAB_Preparo->setObjectName(QStringLiteral("LAB_Preparo"));
    LAB_Preparo->setTextFormat(Qt::PlainText);
    PGB_Preparo = new QProgressBar(this);
    PGB_Preparo->setObjectName(QStringLiteral("PGB_Preparo"));
    PGB_Preparo->setRange(0, 1000);
    PGB_Preparo->setAccessibleName(QString::fromUtf8("Preparação da base de dados"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(title);
    layout->addWidget(LAB_Preparo);
    layout->addWidget(PGB_Preparo);
    setMinimumWidth(460);
}

void FirstStartWindow::showProgress(const Frequencias::BuildProgress& progress)
{
    LAB_Preparo->setText(progress.words);
    // Scales done/total into 0..1000. For example, 250 of 2000 rows gives 125. A total of zero
    // shows a full bar instead of dividing by zero.
    PGB_Preparo->setValue(progress.total > 0 ? int(progress.done * 1000 / progress.total) : 1000);
    if (!isVisible())
        show();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
