// Apurador: configuration and connection steps of the start-up.
#include "data/Unid_Dados.h"
#include "shell/config_file.h"
#include "shell/first_start.h"
#include "shell/widget_message_service.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zephano 2010"));
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_pt_BR"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);
    WidgetMessageService messages;
    MessageService::install(&messages);

    const QString programFolder = QApplication::applicationDirPath();
    if (!FirstStart::run(programFolder))
        return 1;

    TForm_Dados dados(programFolder);
    if (dados.create() == TForm_Dados::Startup::Fatal)
        return 1;
    QDir::setCurrent(programFolder);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zephano 2010"));
    window.statusBar()->showMessage(dados.isConnected()
                                        ? QString::fromUtf8("Conectado à base de dados.")
                                        : QString::fromUtf8("Sem conexão com a base de dados."));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
