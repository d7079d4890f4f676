// credenciador: creates on a Firebird server the database user under which Apurador
// connects. Needed only when Apurador's configuration points at a Firebird server.

#include "message_service.h"
#include "principal_window.h"
#include "widget_message_service.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(credenciador::applicationTitle());

    // The standard buttons and dialogs of Qt in Portuguese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    credenciador::WidgetMessageService messages;
    credenciador::PrincipalWindow window(messages);
    window.exec();
    return 0;
}
