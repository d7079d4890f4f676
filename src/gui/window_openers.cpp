/*
 * Keeps the name-to-opener table and the slot record in function-local statics, each built on
 * first use and shared by every caller. set() adds or removes a name depending on whether the
 * opener is empty, and open() runs a found opener, showing any std::exception that escapes it in
 * the error box.
 */
#include "gui/window_openers.h"

#include "common/message_service.h"

#include <QHash>

#include <exception>

namespace {
QHash<QString, WindowOpeners::Opener>& table()
{
    static QHash<QString, WindowOpeners::Opener> openers;
    return openers;
}
} // namespace

WindowOpeners::OpenedWindows& WindowOpeners::opened()
{
    static OpenedWindows windows;
    return windows;
}

void WindowOpeners::set(const QString& name, Opener opener)
{
    // An empty opener removes the name, so has() then reports false for it.
    if (opener)
        table().insert(name, std::move(opener));
    else
        table().remove(name);
}

bool WindowOpeners::has(const QString& name)
{
    return table().contains(name);
}

bool WindowOpeners::open(const QString& name, QWidget* parent)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return false;
    const Opener opener = it.value(); // a copy: the opener may register others
    try {
        opener(parent);
    } catch (const std::exception& failure) {
        MessageService::error(QString::fromLocal8Bit(failure.what()));
    }
    return true;
}

void WindowOpeners::clear()
{
    table().clear();
    // Assigning a fresh record empties every slot as well as the name table.
    opened() = OpenedWindows();
}
