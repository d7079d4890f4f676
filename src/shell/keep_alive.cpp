#include "shell/keep_alive.h"

#include "shell/message_area.h"

#include <QCoreApplication>

#include <memory>

std::function<void()> keepWindowsAlive()
{
    auto throttle = std::make_shared<RepaintThrottle>();
    return [throttle] {
        if (throttle->due())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}
