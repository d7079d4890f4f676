#include "shell/keep_alive.h"

#include "shell/message_area.h"

#include <QCoreApplication>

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
