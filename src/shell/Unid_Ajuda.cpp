#include "shell/Unid_Ajuda.h"

#include "shell/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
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

    QVariant loadResource(int type, const QUrl& name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::ImageResource)
            return resource;
        QImage picture = resource.typeId() == QMetaType::QImage
                             ? resource.value<QImage>()
                             : QImage::fromData(resource.toByteArray());
        if (picture.isNull() || picture.width() <= PictureWidth)
            return resource;
        return picture.scaledToWidth(PictureWidth, Qt::SmoothTransformation);
    }
};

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
    connect(MEM_Guia, &QTextBrowser::backwardAvailable, SPB_Voltar, &QWidget::setEnabled);
    connect(MEM_Guia, &QTextBrowser::forwardAvailable, SPB_Avancar, &QWidget::setEnabled);
    // A chapter's title is its first heading.
    connect(MEM_Guia, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(MEM_Guia->document()->firstBlock().text()); });
    SPB_Voltar->setEnabled(false);
    SPB_Avancar->setEnabled(false);

    const QStringList candidates = indexCandidates(programFolder);
    for (const QString& index : candidates) {
        if (QFileInfo(index).isFile()) {
            MEM_Guia->setSource(QUrl::fromLocalFile(index), QTextDocument::MarkdownResource);
            MEM_Guia->setFocus();
            return;
        }
    }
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

void TForm_Ajuda::showGuide(const QString& programFolder, QWidget* parent)
{
    TForm_Ajuda window(programFolder, parent);
    window.exec();
}
