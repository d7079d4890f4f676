// Creates a new Apurador database file with every object the program expects:
//   zephano_criabase <file.fdb>
// or brings the procedures of an existing file to this version (its data stays):
//   zephano_criabase --atualiza <file.fdb>
// A plain path is opened in-process (embedded); "host:/path" asks a Firebird server, with
// the administrator named by ISC_USER and ISC_PASSWORD. Creating leaves an existing file alone.
#include "build_settings.h"
#include "data/firebird_client.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool upgrade = args.size() == 3 && args[1] == QLatin1String("--atualiza");
    if (args.size() != 2 && !upgrade) {
        std::fprintf(stderr, "uso: zephano_criabase [--atualiza] <arquivo.fdb>\n");
        return 2;
    }
    const QString target = args.last();
    const bool local = !target.contains(QLatin1Char(':'));
    Fb::ConnectParams params;
    params.database = local ? QFileInfo(target).absoluteFilePath() : target;
    params.user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    params.password = qgetenv("ISC_PASSWORD");
    if (upgrade) {
        try {
            auto database = Fb::Database::attach(params);
            Schema::upgrade(*database);
        } catch (const Fb::Error& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
        std::printf("Base de dados atualizada: %s\n", qPrintable(params.database));
        return 0;
    }
    if (local) {
        const QFileInfo file(target);
        if (file.exists()) {
            std::printf("%s já existe; nada a fazer.\n", qPrintable(target));
            return 0;
        }
        QDir().mkpath(file.absolutePath());
    }
    try {
        Schema::createDatabase(params, QString::fromUtf8(BuildSettings::DbUser));
    } catch (const Fb::Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    std::printf("Base de dados criada: %s\n", qPrintable(params.database));
    return 0;
}
