#pragma once
#include <QFont>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

// The pictures the printed outputs draw, read from the folder "imagens" of the program folder
// before a job starts, so that a missing file stops the output before anything is printed.
class PrintPictures
{
public:
    static constexpr const char* Clover = "imagens/trevo_cinza.bmp";
    static constexpr const char* ProductMark = "imagens/corvane_peq.bmp";
    static constexpr const char* Logo = "imagens/logozephano.bmp";

    // Reads the named pictures (paths relative to the program folder). False, with the
    // message to show in error(), when one is missing or unreadable.
    bool load(const QString& programFolder, const QStringList& names);
    const QString& error() const { return m_error; }
    QImage picture(const char* name) const { return m_pictures.value(QLatin1String(name)); }

private:
    QMap<QString, QImage> m_pictures;
    QString m_error;
};

// Free fonts with the metrics of the fonts the printed layouts were drawn for: Liberation
// Sans (Arial; bold stands in for Arial Black), Liberation Serif (Times New Roman) and
// Liberation Mono (Courier New).
namespace PrintFonts {
QFont heavySans(int pointSize);
QFont serif(int pointSize);
QFont mono(int pointSize);
} // namespace PrintFonts
