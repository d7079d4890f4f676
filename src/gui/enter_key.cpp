/*
 * An application-wide event filter makes Enter on a focused push or tool button press that button.
 * The ShortcutOverride event is accepted, so the key reaches the button as a key event instead of
 * a window shortcut, and the following KeyPress clicks it. install creates the filter once, as a
 * child of the application object, and does nothing before that object exists.
 */
#include "gui/enter_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

class FocusedButtonFirst : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if (!press && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so it still counts; any other modifier lets the key
        // pass on unchanged.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (button != QApplication::focusWidget() || !button->isEnabled() || !button->isVisible())
            return false;
        if (!press) {
            // Taken as a key of the button, before a window's action bound to Enter.
            event->accept();
            return true;
        }
        // A held key presses once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void EnterKey::install()
{
    static QObject* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new FocusedButtonFirst(qApp);
    qApp->installEventFilter(filter);
}
