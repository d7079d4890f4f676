/*
 * Reads the pictures a job draws into a map keyed by the names asked for, and builds the fonts of
 * the layouts. A caller loads first, shows error() when that fails, then looks pictures up by
 * those same names; a failed load leaves the map empty.
 */
#include "printing/print_resources.h"

#include <QDir>
#include <QFileInfo>

bool PrintPictures::load(const QString& programFolder, const QStringList& names)
{
    m_pictures.clear();
    m_error.clear();
    const QDir folder(programFolder);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        QImage image;
        // A name that is not a regular file, or that the image reader rejects, ends the load at
        // once; the pictures already read are dropped so that no partial set is kept.
        if (!QFileInfo(path).isFile() || !image.load(path)) {
            m_error = QString::fromUtf8("Não foi possível abrir o arquivo de imagem \"%1\".\r"
                                        "Nada foi impresso.")
                          .arg(QDir::toNativeSeparators(path));
            m_pictures.clear();
            return false;
        }
        m_pictures.insert(name, image);
    }
    return true;
}

namespace PrintFonts {

namespace {
QFont font(const char* family, int pointSize)
{
    QFont result(QString::fromLatin1(family), pointSize);
    // Metric-compatible families only: never let the font machinery pick another width.
    result.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    return result;
}
} // namespace

QFont heavySans(int pointSize)
{
    QFont result = font("Liberation Sans", pointSize);
    result.setBold(true);
    return result;
}

QFont serif(int pointSize)
{
    return font("Liberation Serif", pointSize);
}

QFont mono(int pointSize)
{
    QFont result = font("Liberation Mono", pointSize);
    result.setFixedPitch(true);
    return result;
}

} // namespace PrintFonts
