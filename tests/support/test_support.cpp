#include "test_support.h"

#include "build_settings.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/schema.h"
#include "shell/config_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

RecordingMessageService::RecordingMessageService() : m_previous(MessageService::install(this)) {}

RecordingMessageService::~RecordingMessageService()
{
    MessageService::install(m_previous);
}

MessageService::Answer RecordingMessageService::show(const QString& caption, Icon icon,
                                                     const QString& text,
                                                     QList<Answer> buttons)
{
    messages.append({caption, icon, text});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons.isEmpty() ? Answer::Ok : buttons.first();
}

QString RecordingMessageService::openFileName(const QString& caption, const QString&,
                                              const QString&)
{
    messages.append({caption, Icon::None, QStringLiteral("<open file>")});
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString RecordingMessageService::saveFileName(const QString& caption, const QString&,
                                              const QString&)
{
    messages.append({caption, Icon::None, QStringLiteral("<save file>")});
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QStringList RecordingMessageService::texts() const
{
    QStringList list;
    for (const Message& message : messages)
        list << message.text;
    return list;
}

TestProgramFolder::TestProgramFolder()
{
    QVERIFY(m_dir.isValid());
}

void TestProgramFolder::writeDefaultConfig()
{
    ConfigFile config(ConfigFile::pathIn(path()));
    QVERIFY(config.writeDefaults());
}

void TestProgramFolder::createDatabase()
{
    static QTemporaryDir templateDir;
    static QString templatePath;
    if (templatePath.isEmpty()) {
        prepareTestEngine();
        templatePath = templateDir.filePath(QStringLiteral("template.fdb"));
        Fb::ConnectParams params;
        params.database = templatePath;
        params.user = QStringLiteral("SYSDBA");
        auto database = Fb::Database::create(params);
        Schema::create(*database, QString::fromUtf8(BuildSettings::DbUser));
    }
    QDir().mkpath(filePath(QStringLiteral("dados")));
    QFile::remove(databasePath());
    QVERIFY(QFile::copy(templatePath, databasePath()));
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
}

void prepareTestEngine()
{
    static QTemporaryDir lockDir;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir.path()));
}
