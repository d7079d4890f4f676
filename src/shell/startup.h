#pragma once
#include <QString>

#include <functional>

// The login settings read at start-up (section ACCESS); kept for the life of the process.
struct LoginSettings
{
    QString loginPrompt = QStringLiteral("0");
    QString userKey = QStringLiteral("ZEPHANO");
    QString userName = QStringLiteral("ZEPHANO");
    // Decoded with DecodificaTexto and trimmed of blanks and control characters.
    QString password;

    bool asksLogin() const { return loginPrompt == QLatin1String("1"); }
};

// Leading and trailing blanks and control characters (every code up to the blank) removed.
QString trimBlanksAndControls(const QString& text);

// The start-up sequence of Apurador without its windows: the program supplies the
// window steps, a test supplies recording ones. Every message goes through the message service.
class Startup
{
public:
    struct Steps
    {
        // Step 2: create the splash, show and paint it, wait one second, hide it.
        std::function<void()> showSplash;
        // Step 4, only when LoginPrompt is exactly "1": true when the dialog ended with OK.
        std::function<bool(const LoginSettings&)> login;
        // Step 5: false when the data module's failure ends the program.
        std::function<bool()> createDataModule;
        // Main window creation, step 3: the automatic update window, when not declined.
        std::function<void()> runAutomaticUpdate;
        // Step 6: the main window itself, after its creation steps ran.
        std::function<void()> createMainWindow;
        // Step 7: the results matrix, created without being shown.
        std::function<void()> createResultsMatrix;
        // Step 8, and whenever start-up ends the program after the splash was created.
        std::function<void()> freeSplash;
    };

    // programFolder: the folder of the executable.
    explicit Startup(const QString& programFolder);

    // Steps 2 to 8. False: the program ends (its message, if any, was shown).
    bool run(const Steps& steps);

    // Step 3: marker, default file or existence check, login settings. False ends the program.
    bool checkConfiguration();
    // Main window creation, steps 1 to 3. False ends the program.
    bool prepareMainWindow(const std::function<void()>& runAutomaticUpdate);

    bool wasFirstStart() const { return m_firstStart; }

    // The values of the running process, set by the last Startup that checked its
    // configuration.
    static const LoginSettings& loginSettings();
    // The program folder with a trailing separator.
    static QString programFolder();
    static QString configPath();
    // For tests: the values the dialogs use without running a start-up.
    static void setProcessValues(const QString& programFolder, const LoginSettings& settings);

    // Reads section ACCESS with the defaults of a missing key and the password decoded and trimmed.
    static LoginSettings readLoginSettings(const QString& configPath);
    // True when DS_Update or MS_Update is not exactly "0".
    static bool automaticUpdateSwitchedOn(const QString& configPath);

private:
    QString m_programFolder;
    bool m_firstStart = false;
};
