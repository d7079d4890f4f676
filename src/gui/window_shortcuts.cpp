/*
 * Installs one application-wide event filter for ShortcutOverride events. When the focused widget
 * is not an editable text field and an enabled action of its window holds the exact key, the
 * widget gives the key up and the window's shortcut fires instead.
 */
#include "gui/window_shortcuts.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Read-only edits, spin boxes and date pickers, and any other widget, count as not typing text.
bool typesText(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // The edit inside a spin box or date picker follows its owner.
        if (const auto* owner = qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()))
            return !owner->isReadOnly();
        return !edit->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

bool heldByWindowAction(const QWidget* widget, const QKeySequence& typed)
{
    // Only the top-level window's own actions are checked; a WidgetShortcut action is skipped
    // because it fires only from its own widget.
    const QList<QAction*> actions = widget->window()->actions();
    for (const QAction* action : actions)
        if (action->isEnabled() && action->shortcutContext() != Qt::WidgetShortcut &&
            action->shortcuts().contains(typed))
            return true;
    return false;
}

class ActionsFirst final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (typesText(widget) || !heldByWindowAction(widget, QKeySequence(key->keyCombination())))
            return false;
        // Left unaccepted, the key goes on to the shortcut.
        event->ignore();
        return true;
    }
};

} // namespace

void WindowShortcuts::install()
{
    // The static pointer turns later calls into no-ops; with no application object yet, nothing is
    // installed and a later call can still install.
    static QObject* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ActionsFirst(qApp);
    qApp->installEventFilter(filter);
}
