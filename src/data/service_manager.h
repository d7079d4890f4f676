#pragma once
#include <QByteArray>
#include <QString>

#include <ibase.h>

#include <functional>

// The engine's services (backup, restore, validation, repair) through the client API's
// isc_service_* calls: the in-process engine for a local file, the server's services manager
// for a database on a server. The engine does the work and writes the files itself.
namespace Fb {

// Where the services run and whom they run as.
struct ServiceTarget
{
    // "service_mgr" (the engine of this process) or "host[/port]:service_mgr".
    QString serviceName;
    // The database as the engine that runs the service names it: a path of this machine, or
    // a path on the server.
    QString databasePath;
    QString user;
    QByteArray password;
    QString role;
    bool local = true;

    // The services for a database named as the program connects to it: a path, or
    // "host:path", "host/port:path".
    static ServiceTarget of(const QString& connectString);
};

// The output of a running service, one line at a time; an empty line is a pause (the
// service said nothing for a second). The sink may throw to stop the service: its attachments
// to the database are ended (those of the user it runs as, made inside the engine: the
// program's own connections are of another user or come over the network), the service is
// waited for, and the exception goes on.
using ServiceLines = std::function<void(const QString& line)>;

class ServiceManager
{
public:
    // Attaches to the services of the target; throws Error with the engine's text.
    explicit ServiceManager(ServiceTarget target);
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    const ServiceTarget& target() const { return m_target; }

    // A backup in the engine's backup format (the format of gbak) into `backupFile`, a path
    // where the engine that runs the service writes.
    void backup(const QString& backupFile, const ServiceLines& lines);
    // A new database file `databaseFile` from a backup; fails when the file exists.
    void restore(const QString& backupFile, const QString& databaseFile, const ServiceLines& lines);
    // Validation of the database while it is in use.
    void validateOnline(const ServiceLines& lines);
    // The full validation of a database nobody has open; `mend` also repairs what it finds
    // (the engine's mend), otherwise nothing is changed.
    void validateFull(bool mend, const ServiceLines& lines);

private:
    // Starts the action and reads its output; `database` is the file the action works on.
    void run(const QByteArray& request, const QString& database, const ServiceLines& lines);
    void start(const QByteArray& request);
    void readLines(const ServiceLines& lines);
    void endAttachments(const QString& database);
    void detach();

    ServiceTarget m_target;
    isc_svc_handle m_handle = 0;
};

} // namespace Fb
