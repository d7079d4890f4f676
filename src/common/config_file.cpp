/*
 * Reads and rewrites an INI file kept as raw lines, each holding its text and its own line end, so
 * that joining them back gives the same bytes. Reads open the file on each call and scan for the
 * first section of the wanted name. Writes split the current bytes, let setValue edit, insert or
 * append lines in memory, and save the joined result only when it differs from what was read.
 * Names match without regard to case, and a value holding a control character is refused before
 * anything is saved.
 */
#include "common/config_file.h"

#include "build_settings.h"
#include "common/atomic_file.h"
#include "common/password_codec.h"
#include "common/win1252.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// One line of the file; its text followed by its end reproduces its bytes exactly.
struct Line
{
    QByteArray text; // without its line end
    QByteArray end;  // "\r\n", "\n", "\r" or empty on the last line
};

// Splits at "\r\n", a lone "\n" or a lone "\r", keeping each end with its line: "a\r\nb" gives
// {"a", "\r\n"} and {"b", ""}. Empty data gives no lines, and data ending in a line break gives no
// empty last line.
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
            // A "\r" followed by "\n" is one two-byte end, while "\n\r" is two ends with an empty
            // line between them.
            const int endLength = (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
            line.end = data.mid(i, endLength);
            i += endLength;
        }
        lines.append(line);
        start = i;
    }
    return lines;
}

// A file that cannot be opened reads as empty, which readSection then treats as a file with no
// sections.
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
    const QByteArray trimmed = line.trimmed();
    // Callers test the result with isNull to tell a header from any other line.
    if (trimmed.size() >= 2 && trimmed.startsWith('[') && trimmed.endsWith(']'))
        return Win1252::decode(trimmed.mid(1, trimmed.size() - 2)).trimmed();
    return {};
}

// Splits a key line at its first '=' and trims both sides: "Database = a=b " gives key "Database"
// and value "a=b". Blank lines, ';' comments, lines starting with '[' and lines without '=' are
// not keys, so a broken header such as "[X" is neither a section nor a key.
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

// The blanks QByteArray::trimmed() removes around a value.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\xA0';
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Replaces the value of a key, adding the key (and its section) at the end when it is not
// there. An unchanged value leaves the line untouched; a changed one keeps the blanks around it.
// False, with nothing changed, for a value holding a line break or another control character:
// a value is one line and never adds lines or sections to the file.
bool setValue(QList<Line>& lines, const QString& section, const QString& key, const QString& value)
{
    // Added lines copy the first line end the file uses; a file with no line end at all gets
    // "\r\n".
    QByteArray lineEnd = "\r\n";
    for (const Line& line : lines)
        if (!line.end.isEmpty()) {
            lineEnd = line.end;
            break;
        }

    int sectionLine = -1;
    int lastContentLine = -1; // last non-blank line of the section
    int keyLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i].text);
        if (!name.isNull()) {
            // The scan ends at the first header after the wanted section, so a later section of
            // the same name is never touched, as in readSection.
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
        // Comments count as content and blank lines do not, so a new key goes after the last
        // non-blank line. With "[A]", "x=1", "", "[B]", a new key of A becomes the third line and
        // the blank line stays before [B].
        if (!lines[i].text.trimmed().isEmpty())
            lastContentLine = i;
        QString name2, oldValue;
        // Only the first matching key of the section is changed, the same one readString returns.
        if (isKeyLine(lines[i].text, &name2, &oldValue) && sameName(name2, key)) {
            // An equal value returns before the control-character check and writes nothing, so the
            // line keeps its bytes.
            if (oldValue == value)
                return true;
            keyLine = i;
            break;
        }
    }
    if (ConfigFile::holdsControlCharacter(value))
        return false;

    const QByteArray encodedValue = Win1252::encode(value);
    if (keyLine >= 0) {
        QByteArray& text = lines[keyLine].text;
        // Only the text between the blanks after '=' and the blanks at the end is replaced: "Key =
        // old  " becomes "Key = new  ".
        const int valueStart = text.indexOf('=') + 1;
        int first = valueStart;
        while (first < text.size() && isBlank(text[first]))
            ++first;
        int last = text.size();
        while (last > first && isBlank(text[last - 1]))
            --last;
        text = text.left(first) + encodedValue + text.mid(last);
        return true;
    }
    const Line newLine{Win1252::encode(key) + '=' + encodedValue, lineEnd};
    if (sectionLine < 0) {
        // A last line without a line end gets one first, or the new header would be joined to it.
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = lineEnd;
        lines.append(Line{'[' + Win1252::encode(section) + ']', lineEnd});
        lines.append(newLine);
    } else {
        // The content line may be the last line of the file, with no end; it needs one before the
        // inserted line.
        if (lines[lastContentLine].end.isEmpty())
            lines[lastContentLine].end = lineEnd;
        lines.insert(lastContentLine + 1, newLine);
    }
    return true;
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
    // Reads the whole file on every call; the first pair whose name matches wins.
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
            // seen stops a second section of the same name from being entered after the first one
            // has closed.
            inSection = !seen && sameName(name, section);
            seen = seen || inSection;
            continue;
        }
        QString key, value;
        // Keys before the first header and keys in other sections are skipped; duplicates are kept
        // in file order.
        if (inSection && isKeyLine(line.text, &key, &value))
            pairs.append({key, value});
    }
    return pairs;
}

bool ConfigFile::writeString(const QString& section, const QString& key, const QString& value)
{
    return writeStrings({Setting{section, key, value}});
}

bool ConfigFile::checkReadable()
{
    // A missing file counts as readable, since a write creates it.
    if (!exists())
        return true;
    QByteArray data;
    QString cause;
    const bool read = FileReading::read(m_path, &data, &cause);
    if (!read)
        m_lastError = FileReading::failure(m_path, cause);
    return read;
}

bool ConfigFile::writeStrings(const QList<Setting>& settings)
{
    // A missing file starts as empty data, so the first write creates the file with the new
    // sections.
    QByteArray data;
    if (exists()) {
        // A file that cannot be read is never replaced by the few keys being written.
        QString cause;
        if (!FileReading::read(m_path, &data, &cause)) {
            m_lastError = FileReading::failure(m_path, cause);
            return false;
        }
    }
    QList<Line> lines = splitLines(data);
    // Settings are applied in order to the same lines, so a later setting of a key overrides an
    // earlier one. A refused value returns before anything is saved.
    for (const Setting& setting : settings)
        if (!setValue(lines, setting.section, setting.key, setting.value)) {
            m_lastError = AtomicFile::writeFailure(
                m_path, QString::fromUtf8("o valor de %1 tem quebra de linha ou outro caractere "
                                          "de controle")
                            .arg(setting.key));
            return false;
        }

    QByteArray out;
    out.reserve(data.size() + 64);
    for (const Line& line : lines)
        out += line.text + line.end;
    // When nothing changed, for example when every value was already equal, the file is not
    // rewritten.
    if (out == data)
        return true;
    return AtomicFile::save(m_path, out, &m_lastError, AtomicFile::Access::Private);
}

bool ConfigFile::writeDefaults()
{
    const QString ftpHost = QString::fromUtf8(BuildSettings::FtpHost);
    const QString ftpUser = QString::fromUtf8(BuildSettings::FtpUser);
    const QString ftpPassword = QString::fromUtf8(BuildSettings::FtpPassword);
    const QString dbPassword =
        QString::fromLatin1(CodificaTexto(QByteArray(BuildSettings::DbPassword)));

    const auto setting = [](const char* section, const char* key, const QString& value) {
        return Setting{QString::fromLatin1(section), QString::fromLatin1(key), value};
    };
    // All defaults go through a single writeStrings call, so they are saved together or not at
    // all. On an existing file, each listed key whose value differs is overwritten and every other
    // line stays.
    return writeStrings({
        setting("DBCONFIG", "ConnectionName", "Zephano"),
        setting("DBCONFIG", "DriverName", "UIB FireBird200"),
        setting("DBCONFIG", "GetDriverFunc", "getSQLDriverINTERBASE"),
        setting("DBCONFIG", "LibraryName", "dbexpUIBfire20.dll"),
        setting("DBCONFIG", "VendorLib", "fbclient.dll"),
        setting("DBPARAMS", "DriverName", "UIB FireBird200"),
        setting("DBPARAMS", "BlobSize", "-1"),
        setting("DBPARAMS", "CommitRetain", "False"),
        setting("DBPARAMS", "Database", "dados\\zephano.fdb"),
        setting("DBPARAMS", "ErrorResourceFile", ""),
        setting("DBPARAMS", "LocaleCode", "000"),
        setting("DBPARAMS", "Password", dbPassword),
        setting("DBPARAMS", "RoleName", "Admin"),
        setting("DBPARAMS", "ServerCharSet", "Win1252"),
        setting("DBPARAMS", "SQLDialect", "3"),
        setting("DBPARAMS", "Interbase TransIsolation", "ReadCommited"),
        setting("DBPARAMS", "User_Name", QString::fromUtf8(BuildSettings::DbUser)),
        setting("DBPARAMS", "WaitOnLocks", "True"),
        setting("ACCESS", "LoginPrompt", "0"),
        setting("ACCESS", "UserKey", "ZEPHANO"),
        setting("ACCESS", "UserName", "ZEPHANO"),
        setting("ACCESS", "Password", ""),
        setting("UPDATES", "DS_Update", "0"),
        setting("UPDATES", "DS_Dias_Sorteio", "0010010"),
        setting("UPDATES", "DS_Ultimo_Concurso", "000"),
        setting("UPDATES", "DS_Data_Concurso", "19010101"),
        setting("UPDATES", "DS_Servidor_FTP", ftpHost),
        setting("UPDATES", "DS_Nome_Usuario", ftpUser),
        setting("UPDATES", "DS_Senha_Usuario", ftpPassword),
        setting("UPDATES", "DS_Nome_Arquivo", "dsresult.rsx"),
        setting("UPDATES", "MS_Update", "0"),
        setting("UPDATES", "MS_Dias_Sorteio", "0001001"),
        setting("UPDATES", "MS_Ultimo_Concurso", "000"),
        setting("UPDATES", "MS_Data_Concurso", "19010101"),
        setting("UPDATES", "MS_Servidor_FTP", ftpHost),
        setting("UPDATES", "MS_Nome_Usuario", ftpUser),
        setting("UPDATES", "MS_Senha_Usuario", ftpPassword),
        setting("UPDATES", "MS_Nome_Arquivo", "msresult.rsx"),
    });
}

bool ConfigFile::holdsControlCharacter(const QString& value)
{
    // QChar::Other_Control covers the C0 and C1 control characters, so a tab is refused as well as
    // a line break.
    return std::any_of(value.begin(), value.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString ConfigFile::absentLoginPassword()
{
    // Encoded the same way as the passwords writeDefaults stores.
    return QString::fromLatin1(CodificaTexto(QByteArray(BuildSettings::LoginPassword)));
}
