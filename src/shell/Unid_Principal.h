#pragma once
#include "common/message_area.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;

// The main window ".: Zephano - Corvane Informática :.": nine actions in a column of
// buttons and the status bar whose panel 1 is the message area.
class TForm_Principal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm_Principal(const QString& programFolder, QWidget* parent = nullptr);
    ~TForm_Principal() override;

    // The rest of the program writes the message area through MessageArea::set(), which lands
    // here: panel 1 gets the text and the status bar repaints at once, at most every 50 ms.
    void setMessageText(const QString& text);
    // On a database without any result: the message area says how to load them.
    void suggestFirstSteps();
    QString messageText() const;

    QStatusBar* STB_Principal;
    QLabel* panel0;
    QLabel* panel1;
    // F1 opens the user's guide.
    QAction* ACT_Ajuda;
    // Ctrl+F2, or the button below the picture: results from the operator's web service.
    QAction* ACT_ResultadosWeb;
    QToolButton* BIB_ResultadosWeb;
    // ACT_Resultados .. ACT_Abandonar, in button order.
    QList<QAction*> ACT_Principal;
    QList<QToolButton*> buttons;

    // The menu bar: every action above under Arquivo, Resultados, Jogos, Ferramentas and Ajuda.
    QMenu* MNU_Arquivo;
    QMenu* MNU_Resultados;
    QMenu* MNU_Jogos;
    QMenu* MNU_Ferramentas;
    QMenu* MNU_Ajuda;

    QAction* action(const QString& name) const;

signals:
    // The program is to end (ACT_Abandonar or the window closed).
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();

    QString m_programFolder;
    bool m_ending = false;
    RepaintThrottle m_repaints;
    // The last text written through MessageArea::set, and whether a hint covers it now.
    QString m_message;
    bool m_showsHint = false;
};
