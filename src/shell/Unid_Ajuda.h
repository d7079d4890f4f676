#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QTextBrowser;
class QToolButton;

// The user's guide (Markdown chapters with pictures) in a window of the program: links
// between chapters, back, forward and the index.
class TForm_Ajuda : public QDialog
{
    Q_OBJECT
public:
    // Opens the guide's index found for this program folder; without a guide the window says
    // where it looked.
    explicit TForm_Ajuda(const QString& programFolder, QWidget* parent = nullptr);

    // Where the guide's index is looked for, in order: the program folder's "guia", then the
    // installed package's shared data.
    static QStringList indexCandidates(const QString& programFolder);
    // Opens the guide over a parent window, modally.
    static void showGuide(const QString& programFolder, QWidget* parent);

    QTextBrowser* MEM_Guia;
    QToolButton* SPB_Indice;
    QToolButton* SPB_Voltar;
    QToolButton* SPB_Avancar;
    QLabel* LAB_Falta;
};
