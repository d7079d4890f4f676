/*
 * Sets the default locale on every call but installs Qt's Brazilian Portuguese translator only
 * once. The static pointer marks it as installed, and a failed load deletes the translator so that
 * a later call retries.
 */
#include "shell/localizacao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool useBrazilianPortuguese()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    static QTranslator* qtTranslations = nullptr;
    if (qtTranslations)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qtTranslations = translator;
    return true;
}
