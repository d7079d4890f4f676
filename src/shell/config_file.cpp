/*
 * Reads and writes the INI file while keeping every byte it does not change. Each call reads the
 * whole file from disk, splits it into Line records that keep each line's own ending, and
 * interprets them with sectionName and isKeyLine. readString goes through readSection. writeString
 * edits the line list in place, then writes the joined lines back through QSaveFile. writeDefaults
 * calls writeString once per setting, so every setting rereads and rewrites the file.
 */
#include "shell/config_file.h"

#include "build_settings.h"
#include "data/win1252.h"
#include "shell/password_codec.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Joining text and end over all lines reproduces the file exactly.
struct Line
{
    QByteArray text; // without its line end
    QByteArray end;  // "\r\n", "\n", "\r" or empty on the last line
};

// "\r\n" counts as one ending, a lone "\r" or "\n" as one each: "a\r\nb\rc" gives ("a","\r\n"),
// ("b","\r"), ("c",""). Empty data gives no lines, and a final ending adds no empty line.
QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    int start = 0;
    const int size = data.size();
    while (start < size) {
        int i = start;
        while (i < size && data[i] != '\n' && data[i] != '\r')
            ++i;
        Line line{data.mid(start, i - start), {}};
        if (i < size) {
            const int endLength = (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
            line.end = data.mid(i, endLength);
            i += endLength;
        }
        lines.append(line);
        start = i;
    }
    return lines;
}

// A missing or unreadable file reads as empty data, so writeString then builds the file from
// nothing.
QByteArray readAll(const QString& path, bool* ok = nullptr)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? file.readAll() : QByteArray();
}

// The section name of a "[NAME]" line, or a null string.
QString sectionName(const QByteArray& line)
{
    // Blanks are trimmed outside and inside the brackets: "  [ DBPARAMS ] " names DBPARAMS.
    const QByteArray trimmed = line.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith('[') && trimmed.endsWith(']'))
        return Win1252::decode(trimmed.mid(1, trimmed.size() - 2)).trimmed();
    return {};
}

// Blank lines, lines starting with ';' and headers are not keys, nor is a line without '='. The
// key ends at the first '=', so "a = x = y" gives key "a" and value "x = y".
bool isKeyLine(const QByteArray& line, QString* key, QString* value)
{
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('['))
        return false;
    const int eq = line.indexOf('=');
    if (eq < 0)
        return false;
    *key = Win1252::decode(line.left(eq)).trimmed();
    *value = Win1252::decode(line.mid(eq + 1)).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ConfigFile::ConfigFile(QString path) : m_path(std::move(path)) {}

QString ConfigFile::pathIn(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(FileName));
}

bool ConfigFile::exists() const
{
    return QFile::exists(m_path);
}

QString ConfigFile::readString(const QString& section, const QString& key,
                               const QString& whenAbsent) const
{
    // The first matching key of the section wins; later duplicates are ignored.
    const Pairs pairs = readSection(section);
    for (const auto& [name, value] : pairs)
        if (sameName(name, key))
            return value;
    return whenAbsent;
}

ConfigFile::Pairs ConfigFile::readSection(const QString& section) const
{
    Pairs pairs;
    bool inSection = false;
    bool seen = false;
    for (const Line& line : splitLines(readAll(m_path))) {
        const QString name = sectionName(line.text);
        if (!name.isNull()) {
            // Like the Windows profile functions, only the first section of a name counts.
            if (inSection)
                break;
            inSection = !seen && sameName(name, section);
            seen = seen || inSection;
            continue;
        }
        QString key, value;
        if (inSection && isKeyLine(line.text, &key, &value))
            pairs.append({key, value});
    }
    return pairs;
}

bool ConfigFile::writeString(const QString& section, const QString& key, const QString& value)
{
    bool existed = false;
    const QByteArray data = readAll(m_path, &existed);
    QList<Line> lines = splitLines(data);

    // New lines take the file's first line ending, so no second style is mixed in; an empty or
    // single unterminated file gets "\r\n".
    QByteArray lineEnd = "\r\n";
    for (const Line& line : lines)
        if (!line.end.isEmpty()) {
            lineEnd = line.end;
            break;
        }

    // lastContentLine starts at the header, so a key added to an empty section goes right after
    // it.
    int sectionLine = -1;
    int lastContentLine = -1; // last non-blank line of the section
    int keyLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i].text);
        if (!name.isNull()) {
            if (sectionLine >= 0)
                break;
            if (sameName(name, section)) {
                sectionLine = i;
                lastContentLine = i;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        // Trailing blank lines are not counted. In "[A]\r\nx=1\r\n\r\n[B]" a new key goes after
        // "x=1", and the blank line stays before [B].
        if (!lines[i].text.trimmed().isEmpty())
            lastContentLine = i;
        QString name2, oldValue;
        // Only the first matching key is rewritten, the same one readString returns.
        if (isKeyLine(lines[i].text, &name2, &oldValue) && sameName(name2, key)) {
            keyLine = i;
            break;
        }
    }

    const QByteArray encodedValue = Win1252::encode(value);
    if (keyLine >= 0) {
        QByteArray& text = lines[keyLine].text;
        // Everything up to and including '=' is kept: "Key = old" becomes "Key =new".
        text = text.left(text.indexOf('=') + 1) + encodedValue;
    } else {
        const Line newLine{Win1252::encode(key) + '=' + encodedValue, lineEnd};
        if (sectionLine < 0) {
            // An unterminated last line gets an ending, so the new header starts on its own line.
            if (!lines.isEmpty() && lines.last().end.isEmpty())
                lines.last().end = lineEnd;
            lines.append(Line{'[' + Win1252::encode(section) + ']', lineEnd});
            lines.append(newLine);
        } else {
            if (lines[lastContentLine].end.isEmpty())
                lines[lastContentLine].end = lineEnd;
            lines.insert(lastContentLine + 1, newLine);
        }
    }

    QByteArray out;
    out.reserve(data.size() + 64);
    for (const Line& line : lines)
        out += line.text + line.end;

    // QSaveFile replaces the file only on commit; when opening or committing fails, false is
    // returned and the old file stays as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(out);
    return file.commit();
}

bool ConfigFile::writeDefaults()
{
    const QString ftpHost = QString::fromUtf8(BuildSettings::FtpHost);
    const QString ftpUser = QString::fromUtf8(BuildSettings::FtpUser);
    const QString ftpPassword = QString::fromUtf8(BuildSettings::FtpPassword);
    const QString dbPassword =
        QString::fromLatin1(CodificaTexto(QByteArray(BuildSettings::DbPassword)));

    struct Setting
    {
        const char* section;
        const char* key;
        QString value;
    };
    // On a new file, a section is created by its first key and each later key goes after the
    // section's last content line. The file thus follows this list's order: DBCONFIG, DBPARAMS,
    // ACCESS, UPDATES. On an existing file, these values overwrite the current ones.
    const QList<Setting> settings = {
        {"DBCONFIG", "ConnectionName", "Zephano"},
        {"DBCONFIG", "DriverName", "UIB FireBird200"},
        {"DBCONFIG", "GetDriverFunc", "getSQLDriverINTERBASE"},
        {"DBCONFIG", "LibraryName", "dbexpUIBfire20.dll"},
        {"DBCONFIG", "VendorLib", "fbclient.dll"},
        {"DBPARAMS", "DriverName", "UIB FireBird200"},
        {"DBPARAMS", "BlobSize", "-1"},
        {"DBPARAMS", "CommitRetain", "False"},
        {"DBPARAMS", "Database", "dados\\zephano.fdb"},
        {"DBPARAMS", "ErrorResourceFile", ""},
        {"DBPARAMS", "LocaleCode", "000"},
        {"DBPARAMS", "Password", dbPassword},
        {"DBPARAMS", "RoleName", "Admin"},
        {"DBPARAMS", "ServerCharSet", "Win1252"},
        {"DBPARAMS", "SQLDialect", "3"},
        {"DBPARAMS", "Interbase TransIsolation", "ReadCommited"},
        {"DBPARAMS", "User_Name", QString::fromUtf8(BuildSettings::DbUser)},
        {"DBPARAMS", "WaitOnLocks", "True"},
        {"ACCESS", "LoginPrompt", "0"},
        {"ACCESS", "UserKey", "ZEPHANO"},
        {"ACCESS", "UserName", "ZEPHANO"},
        {"ACCESS", "Password", ""},
        {"UPDATES", "DS_Update", "0"},
        {"UPDATES", "DS_Dias_Sorteio", "0010010"},
        {"UPDATES", "DS_Ultimo_Concurso", "000"},
        {"UPDATES", "DS_Data_Concurso", "19010101"},
        {"UPDATES", "DS_Servidor_FTP", ftpHost},
        {"UPDATES", "DS_Nome_Usuario", ftpUser},
        {"UPDATES", "DS_Senha_Usuario", ftpPassword},
        {"UPDATES", "DS_Nome_Arquivo", "dsresult.rsx"},
        {"UPDATES", "MS_Update", "0"},
        {"UPDATES", "MS_Dias_Sorteio", "0001001"},
        {"UPDATES", "MS_Ultimo_Concurso", "000"},
        {"UPDATES", "MS_Data_Concurso", "19010101"},
        {"UPDATES", "MS_Servidor_FTP", ftpHost},
        {"UPDATES", "MS_Nome_Usuario", ftpUser},
        {"UPDATES", "MS_Senha_Usuario", ftpPassword},
        {"UPDATES", "MS_Nome_Arquivo", "msresult.rsx"},
    };
    // Stops at the first failed write; the settings already written stay in the file.
    for (const Setting& s : settings)
        if (!writeString(QString::fromLatin1(s.section), QString::fromLatin1(s.key), s.value))
            return false;
    return true;
}

QString ConfigFile::absentLoginPassword()
{
    // Passed through the same CodificaTexto as the database password in writeDefaults.
    return QString::fromLatin1(CodificaTexto(QByteArray(BuildSettings::LoginPassword)));
}
