// ZEPHANO.CFG: any file is read; writing one key then reads back the value written and leaves
// every other section as it was. The first byte picks the key, the rest is the file.
#include "common/config_file.h"
#include "common/win1252.h"
#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <iterator>

namespace {

// "[NAME]" lines of the file, as a reader of the file would find its sections.
QStringList sectionNames(const QByteArray& file)
{
    QStringList names;
    for (const QString& line : Fuzz::lines(Win1252::decode(file))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']')))
            names << trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const QTemporaryDir folder;
    struct Key
    {
        const char* section;
        const char* key;
    };
    static const Key keys[] = {{"DBPARAMS", "Database"},
                               {"ACCESS", "Password"},
                               {"UPDATES", "MS_Ultimo_Concurso"},
                               {"NOVA", "Chave"}};
    const Key& chosen = keys[data[0] % std::size(keys)];
    const QString section = QString::fromLatin1(chosen.section);
    const QString key = QString::fromLatin1(chosen.key);
    const QString value = QStringLiteral("dados\\zephano çã.fdb");

    const QByteArray original = Fuzz::bytes(data + 1, size - 1);
    const QString path = folder.filePath(QStringLiteral("ZEPHANO.CFG"));
    {
        QFile file(path);
        Fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                          file.write(original) == original.size(),
                      "test file written");
    }
    ConfigFile config(path);
    const QStringList sections = sectionNames(original);
    QList<ConfigFile::Pairs> before;
    for (const QString& name : sections)
        before << config.readSection(name);

    Fuzz::require(config.writeString(section, key, value), "write");
    Fuzz::require(config.readString(section, key, QString()) == value, "value read back");
    for (qsizetype i = 0; i < sections.size(); ++i)
        if (sections[i].compare(section, Qt::CaseInsensitive) != 0)
            Fuzz::require(config.readSection(sections[i]) == before[i], "other sections kept");
    return 0;
}
