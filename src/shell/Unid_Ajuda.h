#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QTextBrowser;
class QToolButton;

// The user's guide (Markdown chapters with pictures) in a window of the program that stays
// open beside the work: links between chapters, back, forward and the index.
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
    // Shows the one guide window of the program at the chapter about the window `over` (the
    // index for the main window and any window without a chapter), beside that window and
    // usable while it is open; an open guide moves to that chapter. Returns the guide window.
    static TForm_Ajuda* showGuide(const QString& programFolder, QWidget* over);
    // The guide's chapter (file name) about a window, by the window's object name.
    static QString chapterOf(const QString& windowName);
    // Shows a chapter of the guide (its file name).
    void openChapter(const QString& chapter);

    QTextBrowser* MEM_Guia;
    QToolButton* SPB_Indice;
    QToolButton* SPB_Voltar;
    QToolButton* SPB_Avancar;
    QLabel* LAB_Falta;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Becomes the child of `window`, so that it stays usable while that window is modal, and
    // follows it when it closes.
    void stayBeside(QWidget* window);

    QString m_index;
};
