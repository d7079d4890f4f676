#pragma once
#include <QString>
#include <QStringList>

// Every message box, question and file dialog of the program goes through here, so that tests
// can answer and record them. The windows install the widget implementation at start-up.
class MessageService
{
public:
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error,
        Question
    };
    enum class Answer
    {
        Yes,
        No,
        Ok,
        Cancel,
        // After a file is written: open it, or the folder that holds it.
        OpenFile,
        OpenFolder
    };

    static constexpr const char* ApplicationTitle = "Zephano 2010";

    virtual ~MessageService() = default;

    // A box with its caption, icon and text, and the buttons it offers: Ok alone, or a
    // Yes/No or Ok/Cancel pair. The first button is the default one (Enter presses it).
    // Returns the button pressed.
    virtual Answer show(const QString& caption, Icon icon, const QString& text,
                        QList<Answer> buttons) = 0;
    // A null string when the user cancels.
    virtual QString openFileName(const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& folder,
                                 const QString& filter) = 0;

    static MessageService& instance();
    // Takes no ownership; the previous service is returned so a test can put it back.
    static MessageService* install(MessageService* service);

    // The plain box: the application title as caption, no icon.
    static void plain(const QString& text);
    // The application's error box for a failure with the failing library's own text: the
    // application title as caption and the error icon.
    static void error(const QString& text);
    static void warning(const QString& caption, const QString& text);
    // A question whose "Sim" destroys something: "Não" is the default, so that Enter after a
    // deleting shortcut keeps the data.
    static bool askYesNo(const QString& caption, const QString& text);
};

// The texts of the program use "\r" between lines; boxes show a line break there.
QString messageLines(const QString& text);
