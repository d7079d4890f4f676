/*
 * Runs the start-up sequence through step callbacks supplied by the caller, and keeps the
 * process-wide program folder and login settings in file-level statics. run calls the steps in a
 * fixed order, skipping any step that is unset. On each early exit, the end lambda frees the
 * splash. checkConfiguration sets the static folder before asking FirstStart and then loads the
 * login settings that run consults next. The static accessors return whatever the last check or
 * setProcessValues left.
 */
#include "shell/startup.h"

#include "common/config_file.h"
#include "common/message_service.h"
#include "common/password_codec.h"
#include "common/win1252.h"
#include "shell/first_start.h"

#include <QDir>

namespace {
QString processFolder;
LoginSettings processLogin;

QString withTrailingSeparator(const QString& folder)
{
    // Made absolute and cleaned, then given one trailing slash. For example, "prog" under the
    // working folder /opt becomes "/opt/prog/".
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

QString trimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Every code up to 0x20 counts, so tabs, carriage returns and NULs are stripped along with
    // blanks. A text made only of such characters gives an empty string.
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

Startup::Startup(const QString& programFolder)
    : m_programFolder(withTrailingSeparator(programFolder))
{
}

bool Startup::run(const Steps& steps)
{
    if (steps.showSplash)
        steps.showSplash();
    auto end = [&steps] {
        if (steps.freeSplash)
            steps.freeSplash();
        return false;
    };
    if (!checkConfiguration())
        return end();
    // The login settings were filled by checkConfiguration just above, so that call must stay
    // first.
    if (processLogin.asksLogin()) {
        if (!steps.login || !steps.login(processLogin))
            return end();
    }
    if (steps.createDataModule && !steps.createDataModule())
        return end();
    // This runs even when createDataModule is unset; only an explicit false from that step ends
    // start-up.
    if (!prepareMainWindow(steps.runAutomaticUpdate))
        return end();
    if (steps.createMainWindow)
        steps.createMainWindow();
    if (steps.createResultsMatrix)
        steps.createResultsMatrix();
    if (steps.freeSplash)
        steps.freeSplash();
    return true;
}

bool Startup::checkConfiguration()
{
    processFolder = m_programFolder;
    const FirstStart::Result result = FirstStart::check(m_programFolder);
    if (result == FirstStart::Result::Failed)
        return false;
    m_firstStart = result == FirstStart::Result::FirstStart;
    // On the first start the settings are the ones just written into the default file.
    processLogin = m_firstStart ? LoginSettings{} : readLoginSettings(configPath());
    return true;
}

bool Startup::prepareMainWindow(const std::function<void()>& runAutomaticUpdate)
{
    if (!QDir::setCurrent(m_programFolder)) {
        MessageService::plain(
            QString::fromUtf8("Não foi possível posicionar o software na pasta inicial.\rFavor "
                              "alterar as propriedades do atalho para iniciar em:\r") +
            QDir::toNativeSeparators(m_programFolder));
        return false;
    }
    if (automaticUpdateSwitchedOn(ConfigFile::pathIn(m_programFolder))) {
        const MessageService::Answer answer = MessageService::instance().show(
            QString::fromUtf8("Atualizar Resultado de Loteria"), MessageService::Icon::Question,
            QString::fromUtf8(
                "Atualização automática detectada.\rConfirma a atualização dos resultados?"),
            {MessageService::Answer::Yes, MessageService::Answer::No});
        // Any answer other than No runs the update, so a question closed without Yes or No counts
        // as yes.
        if (answer != MessageService::Answer::No && runAutomaticUpdate)
            runAutomaticUpdate();
    }
    return true;
}

const LoginSettings& Startup::loginSettings()
{
    return processLogin;
}

QString Startup::programFolder()
{
    return processFolder;
}

QString Startup::configPath()
{
    return ConfigFile::pathIn(processFolder);
}

void Startup::setProcessValues(const QString& programFolder, const LoginSettings& settings)
{
    // Normalised the same way as in the constructor, so both ways of setting the folder give a
    // trailing separator.
    processFolder = withTrailingSeparator(programFolder);
    processLogin = settings;
}

LoginSettings Startup::readLoginSettings(const QString& configPath)
{
    const ConfigFile config(configPath);
    const QString access = QStringLiteral("ACCESS");
    LoginSettings settings;
    settings.loginPrompt =
        config.readString(access, QStringLiteral("LoginPrompt"), QStringLiteral("0"));
    settings.userKey =
        config.readString(access, QStringLiteral("UserKey"), QStringLiteral("ZEPHANO"));
    settings.userName = config.readString(access, QStringLiteral("UserName"),
                                          QString::fromUtf8("Corvane Informática"));
    const QString encoded =
        config.readString(access, QStringLiteral("Password"), ConfigFile::absentLoginPassword());
    // The stored text is turned into Windows-1252 bytes, passed through DecodificaTexto, turned
    // back into text and trimmed. A missing key uses ConfigFile's absent-password value.
    settings.password =
        trimBlanksAndControls(Win1252::decode(DecodificaTexto(Win1252::encode(encoded))));
    return settings;
}

bool Startup::automaticUpdateSwitchedOn(const QString& configPath)
{
    const ConfigFile config(configPath);
    const QString updates = QStringLiteral("UPDATES");
    // Any value other than exactly "0" counts as on, so "00" or "no" switch the update on. Both
    // keys default to "0".
    return config.readString(updates, QStringLiteral("DS_Update"), QStringLiteral("0")) !=
               QLatin1String("0") ||
           config.readString(updates, QStringLiteral("MS_Update"), QStringLiteral("0")) !=
               QLatin1String("0");
}
