#include "program.h"

#include "common/quit_signals.h"
#include "message_service.h"
#include "principal_window.h"
#include "widget_message_service.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace credenciador {

int runProgram(QApplication& app)
{
    QApplication::setApplicationName(applicationTitle());

    // The standard buttons and dialogs of Qt in Portuguese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // Every event loop (the window's and any box's) ends on the signal.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::requested, &app, [] { QApplication::exit(0); });

    WidgetMessageService messages;
    PrincipalWindow window(messages);
    window.exec();
    return 0;
}

} // namespace credenciador
