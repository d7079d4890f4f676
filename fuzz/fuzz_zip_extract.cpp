// ZIP extraction of any archive into a new folder: whatever it holds, nothing is written
// outside that folder and every file reported written is there.
#include "fuzz_support.h"
#include "results/zip_extract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input gets a new temporary folder, removed when it goes out of scope, so no input sees
    // files left by another.
    const QTemporaryDir parent;
    const QString archive = parent.filePath(QStringLiteral("pagina.zip"));
    {
        QFile file(archive);
        Fuzz::require(file.open(QIODevice::WriteOnly) &&
                          file.write(Fuzz::bytes(data, size)) == qint64(size),
                      "archive written");
    }
    const QString target = parent.filePath(QStringLiteral("destino"));
    Fuzz::require(QDir().mkpath(target), "target folder");

    const ZipExtract::Result result = ZipExtract::extractAll(archive, target);
    // Hidden and system entries are listed as well; entryList sorts by name, so anything written
    // beside the target folder makes the list differ from exactly these two names.
    const QStringList beside =
        QDir(parent.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    Fuzz::require(beside == QStringList({QStringLiteral("destino"), QStringLiteral("pagina.zip")}),
                  "nothing written beside the target folder");
    // A failed extraction must carry a message.
    Fuzz::require(result.ok || !result.message.isEmpty(), "a failure says why");
    if (result.ok)
        for (const QString& name : result.written) {
            Fuzz::require(ZipExtract::isSafeMemberName(name), "written name is safe");
            // The written name is joined to the target and made absolute; the prefix ends with a
            // slash, so a sibling such as "destino2" does not count as inside the target.
            const QString canonical = QFileInfo(QDir(target).filePath(name)).absoluteFilePath();
            Fuzz::require(canonical.startsWith(QDir(target).absolutePath() + QLatin1Char('/')),
                          "written inside the target folder");
        }
    return 0;
}
