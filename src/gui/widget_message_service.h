#pragma once
#include "common/message_service.h"

// Message boxes and file dialogs on the screen, parented to the active window.
class WidgetMessageService final : public MessageService
{
public:
    Answer show(const QString& caption, Icon icon, const QString& text,
                QList<Answer> buttons) override;
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
};
