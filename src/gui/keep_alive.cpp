#include "gui/keep_alive.h"

#include "common/message_area.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <memory>

std::function<bool()> keepWindowsAlive(std::function<void()> showProgress)
{
    auto throttle = std::make_shared<RepaintThrottle>();
    return [throttle, showProgress = std::move(showProgress)] {
        if (!throttle->due())
            return false;
        if (showProgress)
            showProgress();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}

WindowsBusy::WindowsBusy(QWidget* running) : m_focus(QApplication::focusWidget())
{
    QWidget* runningWindow = running->window();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != runningWindow)
            disable(window);
    // Parents come before their children, so a box's own edit goes with the box.
    for (QWidget* control : runningWindow->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control))
            disable(control);
}

WindowsBusy::~WindowsBusy()
{
    for (const QPointer<QWidget>& widget : std::as_const(m_disabled))
        if (widget)
            widget->setEnabled(true);
    if (m_focus && m_focus->isEnabled())
        m_focus->setFocus();
}

void WindowsBusy::disable(QWidget* widget)
{
    if (!widget->isEnabled())
        return;
    widget->setEnabled(false);
    m_disabled << widget;
}
