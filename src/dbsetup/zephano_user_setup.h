#pragma once

#include "firebird_services.h"

namespace credenciador {

class MessageService;

// "Incluir": creates on the server the database user under which Apurador connects,
// unless it is there already, and tells the user how it went.
class ZephanoUserSetup
{
public:
    enum class Outcome
    {
        Created,
        AlreadyThere,
        Failed,
    };

    explicit ZephanoUserSetup(MessageService& messages);

    Outcome include(const ServiceSettings& settings);

    // The record the program adds.
    static UserRecord zephanoRecord();

    FirebirdServices& services() { return m_services; }

private:
    Outcome failed();

    MessageService& m_messages;
    FirebirdServices m_services;
};

} // namespace credenciador
