#pragma once
#include "shell/message_service.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Answers and records every message box and file dialog, in order.
class RecordingMessageService final : public MessageService
{
public:
    struct Message
    {
        QString caption;
        Icon icon;
        QString text;
    };

    RecordingMessageService();
    ~RecordingMessageService() override;

    Answer show(const QString& caption, Icon icon, const QString& text,
                QList<Answer> buttons) override;
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;

    QList<Message> messages;
    // Answers for the next boxes, in order; without one, the first button is pressed.
    QList<Answer> answers;
    // Names for the next file dialogs, in order; without one, the dialog is cancelled.
    QStringList fileNames;

    QStringList texts() const;

private:
    MessageService* m_previous;
};

// A program folder in a temporary directory, with the default configuration file and, on
// request, a new database with every object of the program.
class TestProgramFolder
{
public:
    TestProgramFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString databasePath() const { return filePath(QStringLiteral("dados/zephano.fdb")); }

    void writeDefaultConfig();
    // Creates dados/zephano.fdb (copied from a database built once per test run).
    void createDatabase();

private:
    QTemporaryDir m_dir;
};

// Points the in-process engine at a private lock folder; call before any database work.
void prepareTestEngine();
