/*
 * Creates the user named by build::kZephanoUser through FirebirdServices and reports every result
 * through the MessageService. include() checks the password, hands the window's settings to the
 * services, lists the users and adds the record only when no user has exactly that name. Each path
 * shows one message and returns an Outcome; failures from the services show their lastError() text
 * under the application title.
 */
#include "zephano_user_setup.h"

#include "message_service.h"

#include "credenciador_settings.h"

#include <QRandomGenerator>

#include <algorithm>

namespace credenciador {

namespace {

const QString& includeCaption()
{
    static const QString caption = QStringLiteral("Incluir Novo Usuário");
    return caption;
}

// The '\r' becomes a line break when MessageService::show normalises the text.
QString userLine(const QString& outcome)
{
    return QStringLiteral("Firebird Data Base 2.1\rUsuário: %1 %2")
        .arg(QString::fromUtf8(build::kZephanoUser), outcome);
}

} // namespace

ZephanoUserSetup::ZephanoUserSetup(MessageService& messages) : m_messages(messages) {}

UserRecord ZephanoUserSetup::zephanoRecord()
{
    return UserRecord{QString::fromUtf8(build::kZephanoUser),
                      QStringLiteral("Zephano"),
                      QStringLiteral("2010"),
                      QStringLiteral("Corvane"),
                      0,
                      0};
}

ZephanoUserSetup::Outcome ZephanoUserSetup::failed()
{
    m_messages.show(applicationTitle(), MessageIcon::Error, m_services.lastError());
    return Outcome::Failed;
}

// Sixteen characters drawn with the system generator from a 56-character alphabet that has no I,
// O, l, o, 0 or 1.
QString ZephanoUserSetup::randomPassword()
{
    static const QString letters =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 16; ++i)
        password += letters[QRandomGenerator::system()->bounded(int(letters.size()))];
    return password;
}

ZephanoUserSetup::Outcome ZephanoUserSetup::include(const ServiceSettings& settings,
                                                    const QString& password)
{
    if (password.isEmpty()) {
        m_messages.show(includeCaption(), MessageIcon::Error,
                        QStringLiteral("Informe a senha do usuário %1.")
                            .arg(QString::fromUtf8(build::kZephanoUser)));
        return Outcome::Failed;
    }
    // configure() closes any attachment left from an earlier click before the new settings take
    // effect.
    m_services.configure(settings);
    const auto users = m_services.listUsers();
    if (!users)
        return failed();

    const UserRecord record = zephanoRecord();
    // The comparison is exact and case-sensitive, so a stored name differing only in case does not
    // count as present.
    const auto present = std::count_if(users->cbegin(), users->cend(), [&](const UserRecord& u) {
        return u.userName == record.userName;
    });
    if (present > 0) {
        m_messages.show(includeCaption(), MessageIcon::Error,
                        userLine(QStringLiteral("já estava cadastrado!")));
        return Outcome::AlreadyThere;
    }

    if (!m_services.addUser(record, password))
        return failed();
    m_messages.show(includeCaption(), MessageIcon::Warning,
                    userLine(QStringLiteral("incluído com sucesso!")));
    return Outcome::Created;
}

} // namespace credenciador
