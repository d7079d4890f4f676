/*
 * Shows a report document held in memory one page at a time as an image inside a scroll area.
 * Menu, toolbar and key actions move between pages, change the zoom, open TForm_Print, or export
 * to a chosen format. The constructor creates the actions through WidgetKit::addActions, gives
 * them icons, places them in a menu bar and a toolbar, and then lays out the page area and a
 * two-panel status bar. The page and zoom state changes only through goToPage and setZoom. Both
 * end in showPage, which renders the page at scaleAt(m_zoom), updates the accessible description
 * and syncs SEPagina. Status tips from the actions are caught in event() and shown in the second
 * status panel.
 */
#include "printing/Unid_Preview.h"

#include "common/message_service.h"
#include "gui/accessibility.h"
#include "gui/hints.h"
#include "gui/user_files.h"
#include "gui/widget_kit.h"
#include "printing/Unid_Print.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The picture drawnIcon paints when neither the theme nor the style supplies one.
enum class Glyph
{
    Print,
    ZoomIn,
    ZoomOut,
    WholePage,
    PageWidth
};

// The drawn icons of the actions that neither the desktop theme nor the style may have.
QIcon drawnIcon(Glyph glyph, const QColor& ink)
{
    // 24x24 matches the toolbar icon size set in the constructor, and the transparent fill leaves
    // only the strokes visible.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ink is the palette's button text colour, passed by the constructor, so the drawn icons
    // follow a light or dark palette.
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case Glyph::Print:
        painter.drawRect(QRectF(7, 3, 10, 6));
        painter.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
        painter.drawRect(QRectF(7, 15, 10, 6));
        break;
    // ZoomIn and ZoomOut share the lens, the handle and the horizontal bar; only ZoomIn adds the
    // vertical stroke that turns the bar into a plus.
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
        painter.drawEllipse(QRectF(3, 3, 13, 13));
        painter.drawLine(QPointF(14, 14), QPointF(21, 21));
        painter.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
        if (glyph == Glyph::ZoomIn)
            painter.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
        break;
    case Glyph::WholePage:
        painter.drawRect(QRectF(6, 2, 12, 20));
        painter.drawLine(QPointF(9, 7), QPointF(15, 7));
        painter.drawLine(QPointF(9, 11), QPointF(15, 11));
        painter.drawLine(QPointF(9, 15), QPointF(15, 15));
        break;
    case Glyph::PageWidth:
        painter.drawLine(QPointF(2, 3), QPointF(2, 21));
        painter.drawLine(QPointF(22, 3), QPointF(22, 21));
        painter.drawLine(QPointF(5, 12), QPointF(19, 12));
        painter.drawPolyline(QPolygonF({QPointF(8, 9), QPointF(5, 12), QPointF(8, 15)}));
        painter.drawPolyline(QPolygonF({QPointF(16, 9), QPointF(19, 12), QPointF(16, 15)}));
        break;
    }
    return QIcon(pixmap);
}

// The desktop theme's icon, else the fallback (the style's or a drawn one).
QIcon toolIcon(const char* themeName, const QIcon& fallback)
{
    // QIcon::fromTheme gives a null icon when the theme has no such name, and the fallback is then
    // returned.
    const QIcon themed = QIcon::fromTheme(QLatin1String(themeName));
    return themed.isNull() ? fallback : themed;
}

} // namespace

// The document is taken by value and moved into m_document, so the dialog owns its copy;
// TForm_Print later receives only a reference to it.
TForm_Preview::TForm_Preview(ReportDocument document, QWidget* parent)
    : QDialog(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("TForm_Preview"));
    setWindowTitle(m_document.title);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    resize(800, 600);

    // This call fills Menu11 to Menu28, so it must run before the icon, menu and toolbar code
    // below dereferences them. Escape is bound to reject(), which closes the preview.
    WidgetKit::addActions(this,
                          {{&Menu11,
                            "Menu11",
                            {},
                            QKeySequence(Qt::CTRL | Qt::Key_P),
                            QString::fromUtf8("Imprimir|Imprimir Relatório"),
                            [this] { Menu11Click(); }},
                           {&Menu12,
                            "Menu12",
                            {},
                            QKeySequence(Qt::CTRL | Qt::Key_S),
                            QString::fromUtf8("Salvar Como|Salvar Relatório Em Outro Formato"),
                            [this] { Menu12Click(); }},
                           {&Menu13,
                            "Menu13",
                            {},
                            QKeySequence(Qt::Key_Escape),
                            QStringLiteral("Sair|Sair do Visualizador"),
                            [this] { reject(); }},
                           {&Menu21,
                            "Menu21",
                            {},
                            QKeySequence(Qt::Key_Home),
                            QString::fromUtf8("Primeira Página|Ir para a primeira página"),
                            [this] { Menu21Click(); }},
                           {&Menu22,
                            "Menu22",
                            {},
                            QKeySequence(Qt::Key_PageUp),
                            QString::fromUtf8("Página Anterior|Ir para a página anterior"),
                            [this] { Menu22Click(); }},
                           {&Menu23,
                            "Menu23",
                            {},
                            QKeySequence(Qt::Key_PageDown),
                            QString::fromUtf8("Página Seguinte|Ir para a próxima página"),
                            [this] { Menu23Click(); }},
                           {&Menu24,
                            "Menu24",
                            {},
                            QKeySequence(Qt::Key_End),
                            QString::fromUtf8("Última Página|Ir para a última página"),
                            [this] { Menu24Click(); }},
                           {&Menu25,
                            "Menu25",
                            {},
                            QKeySequence(Qt::Key_Insert),
                            QStringLiteral("Zoom Mais|Aumentar o Zoom"),
                            [this] { Menu25Click(); }},
                           {&Menu26,
                            "Menu26",
                            {},
                            QKeySequence(Qt::Key_Delete),
                            QStringLiteral("Zoom Menos|Diminuir o Zoom"),
                            [this] { Menu26Click(); }},
                           {&Menu27,
                            "Menu27",
                            {},
                            QKeySequence(Qt::CTRL | Qt::Key_I),
                            QString::fromUtf8("Página Inteira|Visualizar a Página Inteira"),
                            [this] { Menu27Click(); }},
                           {&Menu28,
                            "Menu28",
                            {},
                            QKeySequence(Qt::CTRL | Qt::Key_L),
                            QString::fromUtf8("Largura da Página|Ajustar à Largura da Página"),
                            [this] { Menu28Click(); }}});

    // Icons keep the whole toolbar within the window; the texts stay as tooltips and as the
    // buttons' accessible names.
    const QColor ink = palette().color(QPalette::ButtonText);
    // The lambda captures this so each fallback comes from the dialog's own current style.
    const auto standard = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap);
    };
    // The drawn fallback is painted even when the theme has the named icon, because toolIcon
    // receives it already built.
    Menu11->setIcon(toolIcon("document-print", drawnIcon(Glyph::Print, ink)));
    Menu12->setIcon(toolIcon("document-save-as", standard(QStyle::SP_DialogSaveButton)));
    Menu13->setIcon(toolIcon("application-exit", standard(QStyle::SP_DialogCloseButton)));
    Menu21->setIcon(toolIcon("go-first", standard(QStyle::SP_MediaSkipBackward)));
    Menu22->setIcon(toolIcon("go-previous", standard(QStyle::SP_ArrowLeft)));
    Menu23->setIcon(toolIcon("go-next", standard(QStyle::SP_ArrowRight)));
    Menu24->setIcon(toolIcon("go-last", standard(QStyle::SP_MediaSkipForward)));
    Menu25->setIcon(toolIcon("zoom-in", drawnIcon(Glyph::ZoomIn, ink)));
    Menu26->setIcon(toolIcon("zoom-out", drawnIcon(Glyph::ZoomOut, ink)));
    Menu27->setIcon(toolIcon("zoom-fit-best", drawnIcon(Glyph::WholePage, ink)));
    Menu28->setIcon(toolIcon("zoom-fit-width", drawnIcon(Glyph::PageWidth, ink)));

    // The menu bar is handed to the layout through setMenuBar further down, which keeps it above
    // the toolbar.
    auto* menus = new QMenuBar(this);
    QMenu* arquivo = menus->addMenu(QStringLiteral("&Arquivo"));
    arquivo->addAction(Menu11);
    arquivo->addSeparator();
    arquivo->addAction(Menu12);
    arquivo->addSeparator();
    arquivo->addAction(Menu13);
    QMenu* paginas = menus->addMenu(QString::fromUtf8("&Páginas"));
    paginas->addActions({Menu21, Menu22, Menu23, Menu24});
    paginas->addSeparator();
    paginas->addActions({Menu25, Menu26});
    paginas->addSeparator();
    paginas->addActions({Menu27, Menu28});

    // The pop-up items get tags 1 to 4 in the order PDF, RTF, HTML, TXT, the numbering
    // SalvarFormato expects, and each lambda captures its own tag by value.
    PopupFormatos = new QMenu(this);
    PopupFormatos->setObjectName(QStringLiteral("PopupFormatos"));
    const char* formats[] = {"PDF", "RTF", "HTML", "TXT"};
    // Tags start at 1, so formats[tag - 1] reads indexes 0 to 3.
    for (int tag = 1; tag <= 4; ++tag) {
        QAction* item = PopupFormatos->addAction(QLatin1String(formats[tag - 1]));
        item->setObjectName(QStringLiteral("Formato%1").arg(QLatin1String(formats[tag - 1])));
        connect(item, &QAction::triggered, this, [this, tag] { SalvarFormato(tag); });
    }

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("TBPreview"));
    tools->setAccessibleName(QStringLiteral("Barra de ferramentas"));
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tools->setIconSize(QSize(24, 24));
    // Clicking the button's body triggers Menu12, and its arrow opens PopupFormatos with the other
    // formats.
    TBSalvar = new QToolButton(tools);
    TBSalvar->setObjectName(QStringLiteral("TBSalvar"));
    TBSalvar->setDefaultAction(Menu12);
    TBSalvar->setMenu(PopupFormatos);
    TBSalvar->setPopupMode(QToolButton::MenuButtonPopup);
    tools->addWidget(TBSalvar);
    tools->addAction(Menu11);
    tools->addSeparator();
    tools->addActions({Menu21, Menu22});
    SEPagina = new QSpinBox(tools);
    SEPagina->setObjectName(QStringLiteral("SEPagina"));
    SEPagina->setAccessibleName(QString::fromUtf8("Ir para a página"));
    // The range's upper end is at least 1, so a report with no pages still gives a valid spin box,
    // while the suffix shows the real count.
    SEPagina->setRange(1, std::max(1, pageCount()));
    SEPagina->setPrefix(QString::fromUtf8("Página "));
    SEPagina->setSuffix(QStringLiteral(" de %1").arg(pageCount()));
    // With keyboard tracking off, valueChanged fires only when typing ends, so typing 12 does not
    // first jump to page 1.
    SEPagina->setKeyboardTracking(false);
    // No loop arises: goToPage ignores the page already shown, and showPage blocks this box's
    // signals while it sets the value.
    connect(SEPagina, &QSpinBox::valueChanged, this, &TForm_Preview::goToPage);
    tools->addWidget(SEPagina);
    tools->addActions({Menu23, Menu24});
    tools->addSeparator();
    tools->addActions({Menu25, Menu26});
    tools->addSeparator();
    tools->addActions({Menu27, Menu28});
    tools->addSeparator();
    tools->addAction(Menu13);
    // The button that shows what a narrow window cannot.
    if (auto* more = tools->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(QString::fromUtf8("Mais botões"));
        more->setToolTip(QString::fromUtf8("Mais botões"));
    }
    // A tool bar's buttons take no focus by default: Tab reaches them here, Space presses.
    for (QToolButton* button : tools->findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::TabFocus);

    // The viewport of this area is what Menu27Click and Menu28Click measure to fit the page.
    SBPreview = new QScrollArea(this);
    SBPreview->setObjectName(QStringLiteral("SBPreview"));
    Hints::set(SBPreview, QString::fromUtf8("Visualizador de Relatórios"));
    SBPreview->setAccessibleName(QString::fromUtf8("Página do relatório"));
    SBPreview->setAlignment(Qt::AlignCenter);
    SBPreview->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget below reparents the label to the scroll area, which then
    // deletes it.
    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("RavPreview1"));
    m_pageView->setAccessibleName(QString::fromUtf8("Página do relatório"));
    // The page texts are read once here, and showPage then picks the shown page's entry by index.
    m_pageTexts = m_document.textPages();
    SBPreview->setWidget(m_pageView);

    SBarPreview = new QStatusBar(this);
    SBarPreview->setObjectName(QStringLiteral("SBarPreview"));
    SBarPreview->setSizeGripEnabled(true);
    // The fixed width keeps the first panel small, and the hint panel's stretch of 1 gives it the
    // rest of the bar.
    auto* company = new QLabel(QString::fromUtf8("Corvane Informática"), SBarPreview);
    company->setAlignment(Qt::AlignCenter);
    company->setFixedWidth(150);
    // This is also the text event() restores when a status tip is empty.
    m_hintPanel = new QLabel(QString::fromUtf8("Visualizador de Relatórios (R)"), SBarPreview);
    m_hintPanel->setAlignment(Qt::AlignCenter);
    SBarPreview->addWidget(company);
    SBarPreview->addWidget(m_hintPanel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(tools);
    layout->addWidget(SBPreview, 1);
    layout->addWidget(SBarPreview);

    // The keys of the menus reach the page, not the page box.
    SBPreview->setFocus();
    // With m_page 1 and m_zoom 100 this paints the first page before the dialog is shown.
    showPage();
}

// Zoom is a percentage, times screen dots per inch over the recording device's dots per inch. For
// example, zoom 150 gives 1.5 × logicalDpiX() / Resolution screen pixels per page dot, and
// scaleAt(1) is the factor for one percent, which the fit actions divide by.
double TForm_Preview::scaleAt(int zoom) const
{
    return zoom / 100.0 * logicalDpiX() / RecordingPaintDevice::Resolution;
}

void TForm_Preview::showPage()
{
    // m_page counts from 1 while pageImage takes a 0-based index. adjustSize then sizes the label
    // to the pixmap, so the scroll area shows scroll bars when the page is larger than the
    // viewport.
    m_pageView->setPixmap(QPixmap::fromImage(m_document.pageImage(m_page - 1, scaleAt(m_zoom))));
    m_pageView->adjustSize();
    // The page is a picture: a reader gets its lines as the description.
    if (m_page <= m_pageTexts.size())
        Accessibility::setDescription(m_pageView,
                                      m_pageTexts.at(m_page - 1).join(QLatin1Char('\n')));
    // Without the blocker, setValue would emit valueChanged and call goToPage again. The blocker
    // ends when the function returns.
    const QSignalBlocker quiet(SEPagina);
    SEPagina->setValue(m_page);
}

bool TForm_Preview::event(QEvent* event)
{
    // Qt sends StatusTip events when the pointer enters or leaves an item with a status tip.
    // Returning true keeps QDialog from handling them, so the tip appears in m_hintPanel. The
    // empty tip sent on leaving restores the default text.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        m_hintPanel->setText(tip.isEmpty() ? QString::fromUtf8("Visualizador de Relatórios (R)")
                                           : tip);
        return true;
    }
    return QDialog::event(event);
}

void TForm_Preview::goToPage(int page)
{
    // For example, with 20 pages, goToPage(25) shows page 20 and goToPage(0) shows page 1. A
    // request for the page already shown returns without rendering again.
    const int bounded = std::clamp(page, 1, std::max(1, pageCount()));
    if (bounded == m_page)
        return;
    m_page = bounded;
    showPage();
}

void TForm_Preview::setZoom(int zoom)
{
    // Only a floor of 1 applies here; ZoomMinimum and ZoomMaximum are checked only by the step
    // actions, so a fit action can give a zoom outside them.
    m_zoom = std::max(zoom, 1);
    showPage();
}

void TForm_Preview::Menu11Click()
{
    // The print dialog runs modally on the stack while the preview, which owns the document it
    // references, stays alive.
    TForm_Print dialog(m_document, this);
    dialog.exec();
}

void TForm_Preview::Menu12Click()
{
    // The toolbar's save button does the same through its default action, exporting straight to
    // PDF.
    SalvaComo(int(ReportExport::Format::Pdf));
}

void TForm_Preview::Menu21Click()
{
    goToPage(1);
}

void TForm_Preview::Menu22Click()
{
    // On the first page this does nothing.
    if (m_page > 1)
        goToPage(m_page - 1);
}

void TForm_Preview::Menu23Click()
{
    if (m_page < pageCount())
        goToPage(m_page + 1);
}

void TForm_Preview::Menu24Click()
{
    // With zero pages goToPage clamps the request to 1.
    goToPage(pageCount());
}

void TForm_Preview::Menu25Click()
{
    // The limit is checked before stepping, so from zoom 195 one step reaches 205. Menu26Click
    // likewise takes 30 down to 20.
    if (m_zoom < ZoomMaximum)
        setZoom(m_zoom + ZoomStep);
}

void TForm_Preview::Menu26Click()
{
    if (m_zoom > ZoomMinimum)
        setZoom(m_zoom - ZoomStep);
}

void TForm_Preview::Menu27Click()
{
    // The whole page fits at the smaller of the zoom percentages that fit its width and its
    // height, floored. For example, a 600x400 viewport and a page of 8x10 pixels at zoom 1 give
    // byWidth 75 and byHeight 40, so the zoom becomes 40.
    const QSize area = SBPreview->viewport()->size();
    const double perZoom = scaleAt(1);
    const double byWidth = area.width() / (m_document.pageSize.width() * perZoom);
    const double byHeight = area.height() / (m_document.pageSize.height() * perZoom);
    setZoom(int(std::floor(std::min(byWidth, byHeight))));
}

void TForm_Preview::Menu28Click()
{
    // Leaves room for the vertical scroll bar that a page taller than the window shows.
    const int width =
        SBPreview->viewport()->width() - SBPreview->verticalScrollBar()->sizeHint().width();
    // Width alone decides. For example, a 620-pixel viewport with a 20-pixel scroll bar and a page
    // 8 pixels wide at zoom 1 gives zoom 75.
    setZoom(int(std::floor(width / (m_document.pageSize.width() * scaleAt(1)))));
}

void TForm_Preview::SalvarFormato(int tag)
{
    SalvaComo(tag);
}

void TForm_Preview::SalvaComo(int format)
{
    // Out-of-range values are clamped into 1 to 4 before the cast, so 0 exports as format 1 and 9
    // as format 4.
    const auto chosen = ReportExport::Format(std::clamp(format, 1, 4));
    // The user's documents folder, not the program's data folder (hidden when installed).
    const QString path = MessageService::instance().saveFileName(
        QStringLiteral("Salvar Como"), UserFiles::documentsFolder(), ReportExport::filter(chosen));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    QString error;
    // On failure save fills error, which is then shown to the user.
    if (ReportExport::save(m_document, chosen, path, &error))
        UserFiles::tellWritten(path);
    else
        MessageService::error(error);
}
