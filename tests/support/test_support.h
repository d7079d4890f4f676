#pragma once
#include "common/message_service.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// How long a QTRY wait may take where the database or another process does the work: on a
// machine busy with other builds a wait of the default 5 s is not met.
inline constexpr int kLoadedMachineWaitMs = 60000;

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
    // The file each save dialog proposed, in order.
    QStringList proposed;
    // The folder (or proposed file) each file dialog started in, in order.
    QStringList fileFolders;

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

// A new user's account for the life of the object: HOME is an empty temporary folder (no
// documents or downloads folder, no desktop settings) and the XDG folders follow it.
class FreshHome
{
public:
    FreshHome();
    ~FreshHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

// A file's bytes (empty when it cannot be read), and a file written with exactly these bytes.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

// Points the in-process engine at a private lock folder; call before any database work.
void prepareTestEngine();

// What a full validation of a closed database file (`gfix -v -full -no_update`, which changes
// nothing) reports: empty when the file is sound, otherwise gfix's text or its failure.
QString validationReport(const QString& databasePath);
// The errors of that report, warnings left out: pages a killed transaction had taken and never
// linked in (orphans) and the fill marks of their pointer pages are space lost until
// `gfix -mend`, not damage.
QStringList validationErrors(const QString& databasePath);

class TForm_Dados;

// Pages the engine has written to the database file since it opened it. With forced writes
// each is a synchronous write: the figure that shows whether a change of layout or settings
// makes bulk work cheaper, and that does not vary from run to run as times do.
qint64 pageWrites(TForm_Dados& dados);

// A program folder with a new database, the data module connected to it and every message
// recorded: what the tests of the windows and engines start from.
class TestDatabase
{
public:
    TestDatabase();
    virtual ~TestDatabase();

    TForm_Dados& dados() { return *m_dados; }
    const TestProgramFolder& folder() const { return m_folder; }
    RecordingMessageService messages;

    // Runs a statement on the program's connection, committed at once.
    void execute(const QString& sql, const QVariantList& values = {});
    // The first column of the first row (null when there is none).
    QVariant scalar(const QString& sql);
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // Runs statements as the database owner (objects the program's user may not create,
    // such as a trigger that makes a statement fail on purpose).
    void executeAsOwner(const QStringList& statements);

private:
    TestProgramFolder m_folder;
    std::unique_ptr<TForm_Dados> m_dados;
};
