#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// ZEPHANO.CFG: an INI text file in Windows-1252. Sections and keys match without regard to
// case; a value is the text after the equals sign without surrounding blanks. The file is
// opened for every use and closed afterwards, so a value just written is seen by the next
// reader. Writing leaves every other line byte for byte as it was, and a key whose value does
// not change keeps its bytes too. A value is one line: one holding a line break or another
// control character is refused. Every write replaces the whole file at once (AtomicFile): a
// failed write leaves the previous file as it was.
class ConfigFile
{
public:
    using Pairs = QList<QPair<QString, QString>>;

    explicit ConfigFile(QString path);

    static constexpr const char* FileName = "ZEPHANO.CFG";
    // The configuration path of a program folder.
    static QString pathIn(const QString& programFolder);

    const QString& path() const { return m_path; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& whenAbsent) const;
    struct Setting
    {
        QString section;
        QString key;
        QString value;
    };
    // False when the file cannot be read or written; lastError() then says why.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Every setting in one replacement of the file: all of them are written or none.
    bool writeStrings(const QList<Setting>& settings);
    // The message of the last failed write or check, naming the file and the cause.
    const QString& lastError() const { return m_lastError; }
    // False when the file exists but cannot be read; lastError() then says why.
    bool checkReadable();
    // Name and value pairs of a section in file order; empty when the section is absent.
    Pairs readSection(const QString& section) const;

    // Writes, key by key, the settings of a new installation.
    bool writeDefaults();

    // True when the value holds a line break or another control character: no value of the
    // file may.
    static bool holdsControlCharacter(const QString& value);

    // The encoded login password assumed when ACCESS has no Password key.
    static QString absentLoginPassword();

private:
    QString m_path;
    QString m_lastError;
};
