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

    // Creates the user with the password given; an empty one is refused.
    Outcome include(const ServiceSettings& settings, const QString& password);

    // The record the program adds.
    static UserRecord zephanoRecord();
    // The password offered for a new user: 16 letters and digits from the system's random
    // source, none that reads like another (no 0/O, 1/l/I).
    static QString randomPassword();

    FirebirdServices& services() { return m_services; }

private:
    Outcome failed();

    MessageService& m_messages;
    FirebirdServices m_services;
};

} // namespace credenciador
