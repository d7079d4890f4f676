#pragma once

#include "message_service.h"

namespace credenciador {

// Shows each message in a modal message box with a single "OK" button.
class WidgetMessageService : public MessageService
{
protected:
    void present(const Message& message) override;
};

} // namespace credenciador
