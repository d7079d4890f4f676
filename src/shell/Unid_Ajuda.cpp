/*
 * Help window that shows a Markdown guide in a QTextBrowser, with back, forward and index buttons.
 * The guide's index is looked for in the program folder and then in the shared data folder.
 * Chapters are files beside the index, chosen by the object name of the window the help is asked
 * from. showGuide keeps a single guide and reparents it to that window with stayBeside; its event
 * filter moves the guide to the window below, or closes it, when that owner is hidden.
 */
#include "shell/Unid_Ajuda.h"

#include "shell/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr const char* IndexFile = "guia/index.md";

// The guide's pictures are taken of whole windows, some wider than the guide's own window:
// each is shown at most as wide as the text, so no page scrolls sideways.
class GuideBrowser final : public QTextBrowser
{
public:
    // The text's width in the window as it opens (860 pixels), less frame and margins.
    static constexpr int PictureWidth = 780;

    using QTextBrowser::QTextBrowser;

    // Every resource goes through the base loader; only images wider than PictureWidth are
    // replaced by a copy scaled to that width with the same ratio, so 1200×900 becomes 780×585.
    QVariant loadResource(int type, const QUrl& name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::ImageResource)
            return resource;
        // The base loader may give either a ready QImage or the file's bytes, so both are
        // accepted.
        QImage picture = resource.typeId() == QMetaType::QImage
                             ? resource.value<QImage>()
                             : QImage::fromData(resource.toByteArray());
        if (picture.isNull() || picture.width() <= PictureWidth)
            return resource;
        return picture.scaledToWidth(PictureWidth, Qt::SmoothTransformation);
    }
};

// The tool tip adds the shortcut as the platform writes it, after the button's name.
QToolButton* navigationButton(QWidget* parent, const char* name, const QString& text,
                              QStyle::StandardPixmap icon, const QKeySequence& key)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setShortcut(key);
    button->setToolTip(text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    button->setAccessibleName(text);
    return button;
}
} // namespace

// The program folder comes first; the shared data folder, found from the executable's folder, is
// added only when it is a different path.
QStringList TForm_Ajuda::indexCandidates(const QString& programFolder)
{
    QStringList candidates{QDir(programFolder).filePath(QString::fromLatin1(IndexFile))};
    const QString shared =
        QDir(ProgramFolder::sharedDataFolder(QCoreApplication::applicationDirPath()))
            .filePath(QString::fromLatin1(IndexFile));
    if (!candidates.contains(shared))
        candidates << shared;
    return candidates;
}

TForm_Ajuda::TForm_Ajuda(const QString& programFolder, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Ajuda"));
    setWindowTitle(QStringLiteral("Guia do Apurador"));
    // 860 pixels wide, the width PictureWidth is reckoned from.
    resize(860, 640);

    SPB_Indice = navigationButton(this, "SPB_Indice", QString::fromUtf8("Índice"),
                                  QStyle::SP_DirHomeIcon, QKeySequence(Qt::ALT | Qt::Key_Home));
    SPB_Voltar = navigationButton(this, "SPB_Voltar", QStringLiteral("Voltar"),
                                  QStyle::SP_ArrowBack, QKeySequence::Back);
    SPB_Avancar = navigationButton(this, "SPB_Avancar", QStringLiteral("Avançar"),
                                   QStyle::SP_ArrowForward, QKeySequence::Forward);
    MEM_Guia = new GuideBrowser(this);
    MEM_Guia->setObjectName(QStringLiteral("MEM_Guia"));
    MEM_Guia->setAccessibleName(QStringLiteral("Guia do Apurador"));
    MEM_Guia->setOpenExternalLinks(true);
    LAB_Falta = new QLabel(this);
    LAB_Falta->setObjectName(QStringLiteral("LAB_Falta"));
    LAB_Falta->setWordWrap(true);
    LAB_Falta->setTextFormat(Qt::PlainText);
    LAB_Falta->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LAB_Falta->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SPB_Voltar);
    buttons->addWidget(SPB_Avancar);
    buttons->addWidget(SPB_Indice);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(LAB_Falta);
    layout->addWidget(MEM_Guia, 1);

    connect(SPB_Voltar, &QToolButton::clicked, MEM_Guia, &QTextBrowser::backward);
    connect(SPB_Avancar, &QToolButton::clicked, MEM_Guia, &QTextBrowser::forward);
    connect(SPB_Indice, &QToolButton::clicked, MEM_Guia, &QTextBrowser::home);
    // The back and forward buttons follow the browser's history; they start disabled below because
    // no page is loaded yet.
    connect(MEM_Guia, &QTextBrowser::backwardAvailable, SPB_Voltar, &QWidget::setEnabled);
    connect(MEM_Guia, &QTextBrowser::forwardAvailable, SPB_Avancar, &QWidget::setEnabled);
    // A chapter's title is its first heading.
    connect(MEM_Guia, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(MEM_Guia->document()->firstBlock().text()); });
    SPB_Voltar->setEnabled(false);
    SPB_Avancar->setEnabled(false);

    const QStringList candidates = indexCandidates(programFolder);
    // The first candidate that is an existing file becomes m_index, whose folder all chapters are
    // resolved in.
    for (const QString& index : candidates) {
        if (QFileInfo(index).isFile()) {
            m_index = index;
            MEM_Guia->setSource(QUrl::fromLocalFile(index), QTextDocument::MarkdownResource);
            MEM_Guia->setFocus();
            return;
        }
    }
    // No guide was found: m_index stays empty, so openChapter does nothing, and every searched
    // path is listed for the user.
    QStringList shown;
    for (const QString& index : candidates)
        shown << QDir::toNativeSeparators(index);
    LAB_Falta->setText(QString::fromUtf8("O guia do usuário não foi encontrado. Procurado em:\n") +
                       shown.join(QLatin1Char('\n')));
    LAB_Falta->setAccessibleName(LAB_Falta->text());
    LAB_Falta->show();
    MEM_Guia->hide();
    SPB_Indice->setEnabled(false);
}

QString TForm_Ajuda::chapterOf(const QString& windowName)
{
    // Matched by prefix in table order, and the first match wins: TForm_Apostas_Cad and
    // TForm_Apostas_Texto must stay ahead of TForm_Apostas, which would otherwise claim them for
    // boloes.md.
    static const std::pair<const char*, const char*> Chapters[] = {
        {"TForm_Configura_Opcoes", "primeiro-inicio.md"},
        {"TForm_Acesso", "primeiro-inicio.md"},
        {"TForm_Sobre", "primeiro-inicio.md"},
        {"TForm_Resultado", "resultados.md"},
        {"TForm_Atualiza_Resultado", "resultados.md"},
        {"TForm_Estatisticas", "estatisticas.md"},
        {"TForm_Apostas_Cad", "geracao.md"},
        {"TForm_Apostas_Texto", "geracao.md"},
        {"TForm_Filtros", "geracao.md"},
        {"TForm_Jogadores", "boloes.md"},
        {"TForm_Jogos", "boloes.md"},
        {"TForm_Participantes", "boloes.md"},
        {"TForm_Apostas", "boloes.md"},
        {"TForm_Conferencia", "conferencia.md"},
        {"TForm_Visualizar_Conferencia", "conferencia.md"},
        {"TForm_Garantia", "conferencia.md"},
        {"TForm_Impressao", "impressao.md"},
        {"TForm_Preview", "impressao.md"},
        {"TForm_Print", "impressao.md"},
    };
    for (const auto& [prefix, chapter] : Chapters)
        if (windowName.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(chapter);
    // Windows not listed, and an empty name, open the index.
    return QStringLiteral("index.md");
}

void TForm_Ajuda::openChapter(const QString& chapter)
{
    if (m_index.isEmpty())
        return;
    const QString path = QFileInfo(m_index).dir().filePath(chapter);
    // A chapter file that does not exist leaves the current page; a chapter already shown is not
    // loaded again.
    if (QFileInfo(path).isFile() && MEM_Guia->source() != QUrl::fromLocalFile(path))
        MEM_Guia->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
}

void TForm_Ajuda::stayBeside(QWidget* window)
{
    // Already beside this window: nothing changes, and the filter is not installed twice.
    if (parentWidget() == window)
        return;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    // setParent hides the widget, so a guide that was shown is put back where it was and shown
    // again.
    const QRect place = geometry();
    const bool shown = isVisible();
    // Keeping the current flags keeps it a dialog window of its own beside the new parent; a null
    // window makes it top-level.
    setParent(window, windowFlags());
    if (shown) {
        setGeometry(place);
        show();
    }
    // Watching the new owner is how the guide learns that the owner has closed.
    if (window)
        window->installEventFilter(this);
}

bool TForm_Ajuda::eventFilter(QObject* watched, QEvent* event)
{
    // The window the guide stands beside closes: the guide goes on beside the window under it.
    if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous()) {
        QWidget* under = parentWidget()->parentWidget();
        // If the owner has a visible parent, the guide moves to that parent's window; otherwise it
        // closes, which also deletes it because showGuide sets WA_DeleteOnClose.
        if (under && under->isVisible())
            stayBeside(under->window());
        else
            close();
    }
    return QDialog::eventFilter(watched, event);
}

TForm_Ajuda* TForm_Ajuda::showGuide(const QString& programFolder, QWidget* over)
{
    // The QPointer becomes null once a closed guide is deleted, so the next call builds a new one.
    static QPointer<TForm_Ajuda> guide;
    QWidget* window = over ? over->window() : nullptr;
    if (!guide) {
        guide = new TForm_Ajuda(programFolder, nullptr);
        guide->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The guide moves beside the calling window first, then opens that window's chapter and comes
    // to the front.
    guide->stayBeside(window);
    guide->openChapter(chapterOf(window ? window->objectName() : QString()));
    guide->show();
    guide->raise();
    guide->activateWindow();
    return guide;
}
