// Pictures of the real windows for the README and the user's guide, on a temporary program
// folder holding the real result history:
//   docs_screenshots <output folder>
// scripts/screenshots.sh runs it under Xvfb, so the windows are drawn as on a desktop.
#include "support/results_history.h"
#include "support/test_support.h"

#include "results/Unid_Resultado_Matriz.h"
#include "shell/Unid_Principal.h"
#include "shell/localizacao.h"
#include "shell/window_openers.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

namespace {
bool save(QWidget& window, const QString& folder, const QString& name)
{
    window.show();
    window.raise();
    QTest::qWait(300);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zephano 2010"));
    useBrazilianPortuguese();
    if (argc != 2) {
        std::fprintf(stderr, "uso: docs_screenshots <pasta de saída>\n");
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(output);
    registerWindowOpeners();

    TestDatabase database;
    // The program's own pictures, as the lay-out puts them beside the programs.
    const QDir assets(ResultsHistory::fixturesFolder() +
                      QStringLiteral("/../../../assets/imagens"));
    QDirIterator pictures(assets.path(), QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        const QString source = pictures.next();
        const QString target = database.folder().filePath(QStringLiteral("imagens/") +
                                                          assets.relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
    ResultsHistory::insert(ResultsHistory::load(26));
    ResultsHistory::insert(ResultsHistory::load(60));

    bool saved = true;
    TForm_Principal principal(database.folder().path());
    saved &= save(principal, output, QStringLiteral("principal"));
    TForm_Resultado_Matriz matrix(&principal);
    saved &= save(matrix, output, QStringLiteral("resultados"));
    return saved ? 0 : 1;
}
