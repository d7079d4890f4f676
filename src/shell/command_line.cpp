/*
 * Answers --version and --help before any window exists, and describes the run's program folder,
 * configuration path and database. describe reads DBPARAMS/Database from the configuration file
 * when it exists and resolves it into a connect string. answer puts the version line first, adds
 * the usage text for help, then appends describe's lines. wantsReadyLine only checks for its flag.
 */
#include "shell/command_line.h"

#include "build_settings.h"
#include "common/config_file.h"
#include "data/Unid_Dados.h"

#include <QDir>
#include <QFileInfo>

QString CommandLine::describe(const QString& programFolder, bool perUserFolder)
{
    const QString config = ConfigFile::pathIn(programFolder);
    QString database;
    if (QFileInfo::exists(config)) {
        // An absent key passes an empty value to resolve.
        const QString value = ConfigFile(config).readString(QStringLiteral("DBPARAMS"),
                                                            QStringLiteral("Database"), QString());
        database = DatabaseLocation::resolve(programFolder, value).connectString;
    } else {
        // Without a configuration file there is no database setting to resolve yet.
        database = QString::fromUtf8("(definida no primeiro início)");
    }
    return QString::fromUtf8("Pasta do programa: %1%2\nConfiguração: %3\nBase de dados: %4\n")
        .arg(QDir::toNativeSeparators(programFolder),
             perUserFolder ? QString::fromUtf8(" (pasta do usuário)") : QString(),
             QDir::toNativeSeparators(config), database);
}

QString CommandLine::answer(const QStringList& arguments, const QString& programFolder,
                            bool perUserFolder)
{
    // Arguments must match exactly, so a form like "--version=1" is not recognised. When both
    // flags are given, the version line still appears only once.
    const bool version = arguments.contains(QStringLiteral("--version"));
    const bool help =
        arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
    if (!version && !help)
        return {};
    QString text = QStringLiteral("Apurador %1\n").arg(QString::fromLatin1(BuildSettings::Version));
    if (help)
        text += QString::fromUtf8("Gerenciador de resultados, bolões e apostas da Dupla Sena e "
                                  "da Mega-Sena.\n\nUso: apurador [--version | --help | "
                                  "--avisa-pronto]\n"
                                  "  --version       versão, pasta do programa e base de dados\n"
                                  "  --help          esta ajuda\n"
                                  "  --avisa-pronto  escreve \"pronto\" na saída quando passa a "
                                  "esperar pelo usuário\n\n");
    // Example: "--help" gives the version line, the usage block with its blank line, and then
    // three lines: folder, configuration and database.
    return text + describe(programFolder, perUserFolder);
}

bool CommandLine::wantsReadyLine(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--avisa-pronto"));
}
