#pragma once
#include "printing/report_document.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolButton;

// The preview of a report held in memory: page navigation, zoom, printing with copies and
// page ranges, and saving as PDF, RTF, HTML or plain text.
class TForm_Preview : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ZoomStep = 10;
    static constexpr int ZoomMinimum = 25;
    static constexpr int ZoomMaximum = 200;

    TForm_Preview(ReportDocument document, QWidget* parent = nullptr);

    const ReportDocument& document() const { return m_document; }
    int currentPage() const { return m_page; }
    int pageCount() const { return m_document.pageCount(); }
    // Percent of the page's real size on the screen.
    int zoom() const { return m_zoom; }
    void goToPage(int page);

    QAction* Menu11; // Imprimir
    QAction* Menu12; // Salvar Como
    QAction* Menu13; // Sair
    QAction* Menu21; // Primeira Página
    QAction* Menu22; // Página Anterior
    QAction* Menu23; // Página Seguinte
    QAction* Menu24; // Última Página
    QAction* Menu25; // Zoom Mais
    QAction* Menu26; // Zoom Menos
    QAction* Menu27; // Página Inteira
    QAction* Menu28; // Largura da Página
    QMenu* PopupFormatos;
    QToolButton* TBSalvar;
    QScrollArea* SBPreview;
    QStatusBar* SBarPreview;
    // The page shown, also to go to a page by its number.
    QSpinBox* SEPagina;

    void Menu11Click();
    void Menu12Click();
    void Menu21Click();
    void Menu22Click();
    void Menu23Click();
    void Menu24Click();
    void Menu25Click();
    void Menu26Click();
    void Menu27Click();
    void Menu28Click();
    // A format of the pop-up menu (1 PDF, 2 RTF, 3 HTML, 4 TXT).
    void SalvarFormato(int tag);
    void SalvaComo(int format);

protected:
    // Hints of the menu items and buttons go to the second panel of the status bar.
    bool event(QEvent* event) override;

private:
    void setZoom(int zoom);
    void showPage();
    // Screen pixels per dot of the page at a zoom.
    double scaleAt(int zoom) const;

    ReportDocument m_document;
    // Each page's lines, which a reader reads for the page shown.
    QList<QStringList> m_pageTexts;
    int m_page = 1;
    int m_zoom = 100;
    QLabel* m_pageView;
    QLabel* m_hintPanel;
};
