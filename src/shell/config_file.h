#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// ZEPHANO.CFG: an INI text file in Windows-1252. Sections and keys match without regard to
// case; a value is the text after the equals sign without surrounding blanks. The file is
// opened for every use and closed afterwards, so a value just written is seen by the next
// reader. Writing one key leaves every other line byte for byte as it was.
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

    QString readString(const QString& section, const QString& key,
                       const QString& whenAbsent) const;
    // False when the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Name and value pairs of a section in file order; empty when the section is absent.
    Pairs readSection(const QString& section) const;

    // Writes, key by key, the settings of a new installation.
    bool writeDefaults();

    // The encoded login password assumed when ACCESS has no Password key.
    static QString absentLoginPassword();

private:
    QString m_path;
};
