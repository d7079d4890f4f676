/*
 * Keeps the windows painting while a long run holds the user-interface thread, and lets only a
 * chosen stop button act. keepWindowsAlive gives the run a throttled callback that processes
 * queued events except user input. WindowsBusy disables, for its lifetime, the controls that could
 * start another action, and records exactly what it changed so that its destructor undoes only
 * that. RunCancel lets all events through but filters input application-wide, so only its button
 * and Esc act; its keepAlive and stopAsked, called from the run's progress callback, turn a press
 * into a RunCancelled exception or a flag.
 */
#include "gui/keep_alive.h"

#include "common/message_area.h"
#include "common/run_cancelled.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QStatusBar>

#include <memory>

std::function<bool()> keepWindowsAlive(std::function<void()> showProgress)
{
    // Shared by every copy of the returned function, so copies made by whoever stores the callback
    // all throttle against one last repaint.
    auto throttle = std::make_shared<RepaintThrottle>();
    return [throttle, showProgress = std::move(showProgress)] {
        if (!throttle->due())
            return false;
        if (showProgress)
            showProgress();
        // User input stays queued until the run ends and control goes back to the event loop, so a
        // click or key cannot start a second action midway.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}

WindowsBusy::WindowsBusy(QWidget* running, QWidget* keptEnabled)
    : m_focus(QApplication::focusWidget())
{
    QWidget* runningWindow = running->window();
    // Disabling a widget disables every window that stands on it: the windows the running
    // one stands on (its parent's window, and theirs) keep their own state, their controls
    // are disabled instead.
    QSet<QWidget*> holders;
    // A dialog whose parent is the main window gives the holders dialog and main window: the main
    // window stays enabled, and its controls are disabled below.
    for (QWidget* holder = runningWindow; holder; holder = holder->parentWidget())
        holders.insert(holder);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!holders.contains(window)) {
            disable(window);
            keepStatusBarsReadable(window);
        }
    // children() lists only direct children, and disabling one disables its whole subtree; child
    // windows are skipped, so a window standing on a holder keeps its own state.
    for (QWidget* holder = runningWindow->parentWidget(); holder; holder = holder->parentWidget()) {
        for (QObject* child : holder->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !widget->isWindow() && !holders.contains(widget))
                disable(widget);
        }
        if (holder->isWindow())
            keepStatusBarsReadable(holder);
    }
    // Parents come before their children, so a box's own edit goes with the box.
    for (QWidget* control : runningWindow->findChildren<QWidget*>())
        if (control != keptEnabled &&
            (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
             qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control)))
            disable(control);
}

WindowsBusy::~WindowsBusy()
{
    // Only widgets that this object disabled come back, and QPointer skips any deleted during the
    // run; palettes are restored afterwards.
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
    // isEnabled is also false under a disabled ancestor, so a child of a widget already disabled
    // here is not recorded and comes back with its parent, and a widget that was disabled before
    // the run is never enabled by the destructor.
    if (!widget->isEnabled())
        return;
    widget->setEnabled(false);
    m_disabled << widget;
}

RunCancel::RunCancel(QAbstractButton* cancel, const QString& runningCaption)
    : m_cancel(cancel), m_wasEnabled(cancel->isEnabled()), m_caption(cancel->text()),
      m_accessibleName(cancel->accessibleName())
{
    if (!runningCaption.isEmpty()) {
        cancel->setText(runningCaption);
        // The '&' marks the mnemonic letter and is not meant to be read aloud: "&Cancelar" gives
        // the name "Cancelar".
        cancel->setAccessibleName(QString(runningCaption).remove(QLatin1Char('&')));
    }
    cancel->setEnabled(true);
    cancel->setFocus();
    // Pressing is enough: a release that came after the run would otherwise click the button
    // of a window that is idle again.
    connect(cancel, &QAbstractButton::pressed, this, &RunCancel::request);
    qApp->installEventFilter(this);
}

RunCancel::~RunCancel()
{
    qApp->removeEventFilter(this);
    if (m_cancel) {
        // A press that asked to stop leaves the button down with its release still to come;
        // clearing it keeps that release from clicking the idle window.
        m_cancel->setDown(false);
        m_cancel->setEnabled(m_wasEnabled);
        m_cancel->setText(m_caption);
        m_cancel->setAccessibleName(m_accessibleName);
    }
}

bool RunCancel::keepAlive()
{
    // Checked before and after: the press that asks is delivered inside processEvents, so a
    // request made during answer() throws in the same call.
    if (m_requested)
        throw RunCancelled();
    const bool answered = answer();
    if (m_requested)
        throw RunCancelled();
    return answered;
}

bool RunCancel::stopAsked()
{
    if (!m_requested)
        answer();
    return m_requested;
}

bool RunCancel::answer()
{
    if (!m_throttle.due())
        return false;
    QCoreApplication::processEvents();
    return true;
}

bool RunCancel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Esc goes on to the window, which asks to stop.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return false;
        [[fallthrough]];
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        // Input reaches a window first and is passed on to its widget: judged there.
        return watched->isWidgetType() && watched != m_cancel;
    case QEvent::Shortcut:
        return watched != m_cancel;
    default:
        return false;
    }
}

void WindowsBusy::keepStatusBarsReadable(QWidget* window)
{
    for (QStatusBar* bar : window->findChildren<QStatusBar*>())
        keepReadable(bar);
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
