/*
 * Keeps windows responsive during long runs on the interface thread. keepWindowsAlive returns a
 * closure that shares one RepaintThrottle among all its copies, and processes non-input events
 * only when the throttle is due. WindowsBusy disables widgets in its constructor and restores them
 * in its destructor, remembering only what it changed, so it must be constructed before the run
 * and destroyed after it.
 */
#include "shell/keep_alive.h"

#include "shell/message_area.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

#include <memory>

std::function<bool()> keepWindowsAlive()
{
    auto throttle = std::make_shared<RepaintThrottle>();
    return [throttle] {
        if (!throttle->due())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}

// The focus widget is captured before anything is disabled, because disabling can move the focus
// elsewhere.
WindowsBusy::WindowsBusy(QWidget* running) : m_focus(QApplication::focusWidget())
{
    QWidget* runningWindow = running->window();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != runningWindow) {
            disable(window);
            for (QStatusBar* bar : window->findChildren<QStatusBar*>())
                keepReadable(bar);
        }
    // Parents come before their children, so a box's own edit goes with the box.
    for (QWidget* control : runningWindow->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control))
            disable(control);
}

WindowsBusy::~WindowsBusy()
{
    // A QPointer becomes null when its widget was deleted during the run, and those entries are
    // skipped.
    for (const QPointer<QWidget>& widget : std::as_const(m_disabled))
        if (widget)
            widget->setEnabled(true);
    for (const auto& [widget, palette] : std::as_const(m_palettes))
        if (widget)
            widget->setPalette(palette);
    if (m_focus && m_focus->isEnabled())
        m_focus->setFocus();
}

void WindowsBusy::disable(QWidget* widget)
{
    // Widgets that were already disabled are not recorded, so the destructor never enables one
    // that was disabled before the run.
    if (!widget->isEnabled())
        return;
    widget->setEnabled(false);
    m_disabled << widget;
}

void WindowsBusy::keepReadable(QWidget* widget)
{
    m_palettes.append({widget, widget->palette()});
    QPalette readable = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = QPalette::ColorRole(role);
        readable.setColor(QPalette::Disabled, colourRole,
                          readable.color(QPalette::Active, colourRole));
    }
    widget->setPalette(readable);
}
