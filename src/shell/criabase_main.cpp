// Creates a new Apurador database file with every object the program expects and the four
// frequency tables built for both lotteries:
//   zephano-criabase <file.fdb>
// or brings an existing file to this version (its data stays): the procedures, and the
// frequency tables it lacks:
//   zephano-criabase --atualiza <file.fdb>
// A plain path is opened in-process (embedded), with the engine's lock folder that Apurador
// uses for the same user; "host:/path" asks a Firebird server, with the administrator named
// by ISC_USER and ISC_PASSWORD. Creating leaves an existing file alone. An upgrade first takes
// a backup: a local file's among the automatic copies of its data folder, a server's beside
// the database on the server.
#include "build_settings.h"
#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "data/database_care.h"
#include "data/firebird_client.h"
#include "data/schema.h"
#include "shell/program_folder.h"
#include "statistics/frequency_tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Engine messages use "\r" as their line break (the message boxes' convention); a terminal
// needs "\n", and the message ends with one.
void printError(const Fb::Error& error)
{
    QString text = error.message();
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// One line per table built: a table takes seconds, its 50 or 60 steps would flood the
// terminal.
void printTableProgress(const Frequencias::BuildProgress& progress)
{
    static QString printed;
    if (progress.words == printed)
        return;
    printed = progress.words;
    std::printf("%s...\n", qPrintable(progress.words));
    std::fflush(stdout);
}

void printUsage(FILE* to, const QString& program)
{
    std::fprintf(to,
                 "uso: %s [--atualiza] <arquivo.fdb | servidor:/caminho/arquivo.fdb>\n"
                 "Cria a base de dados do Apurador com todos os seus objetos e as tabelas de\n"
                 "frequência, ou, com --atualiza, traz uma base existente para esta versão\n"
                 "(os dados ficam). Num servidor, o administrador vem de ISC_USER e\n"
                 "ISC_PASSWORD. Uma base que já existe não é criada de novo.\n"
                 "  --atualiza  atualiza a base existente\n"
                 "  --help      mostra este texto\n",
                 qPrintable(program));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString program = QFileInfo(args.value(0)).fileName();
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        printUsage(stdout, program);
        return 0;
    }
    const bool upgrade = args.size() == 3 && args[1] == QLatin1String("--atualiza");
    // An option is never a file name: a mistyped one creates nothing.
    for (int i = upgrade ? 2 : 1; i < args.size(); ++i)
        if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "%s: opção desconhecida: %s\n", qPrintable(program),
                         qPrintable(args[i]));
            printUsage(stderr, program);
            return 2;
        }
    if (args.size() != 2 && !upgrade) {
        printUsage(stderr, program);
        return 2;
    }
    const QString target = args.last();
    const bool local = !target.contains(QLatin1Char(':'));
    Fb::ConnectParams params;
    params.database = local ? QFileInfo(target).absoluteFilePath() : target;
    params.user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    params.password = qgetenv("ISC_PASSWORD");
    // The same lock folder as Apurador run by this user: the engine's default one belongs to
    // the Firebird server's user, and two programs on one file must share their locks.
    const QString programFolder =
        ProgramFolder::choose(QCoreApplication::applicationDirPath()).folder;
    if (local)
        prepareEmbeddedEngine(programFolder);
    if (upgrade) {
        try {
            // Attached first, so that a file or lock folder the user cannot use is named as
            // the cause; then the data as they were, before anything changes.
            auto database = Fb::Database::attach(params);
            const QString copy = DatabaseCare::copyBeforeUpgrade(
                params.database, params.user, params.password,
                DatabaseCare::CopySettings::read(ConfigFile::pathIn(programFolder)).kept, {});
            std::printf("Cópia de segurança antes da atualização: %s\n", qPrintable(copy));
            Schema::upgrade(*database);
            Frequencias::buildMissingTables(*database, printTableProgress);
        } catch (const Fb::Error& error) {
            printError(error);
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
        Schema::createDatabase(params, QString::fromUtf8(BuildSettings::DbUser),
                               [](Fb::Database& created) {
                                   Frequencias::buildMissingTables(created, printTableProgress);
                               });
    } catch (const Fb::Error& error) {
        printError(error);
        return 1;
    }
    std::printf("Base de dados criada: %s\n", qPrintable(params.database));
    return 0;
}
