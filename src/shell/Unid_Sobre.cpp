/*
 * Builds the about dialog: a sunken silver panel stacking the title, the product slogan and the
 * product picture, above a centred row with the Ok and Ajuda buttons. The picture is read from the
 * program folder through picturePath and scaled into the label's fixed 360 by 123 box. Ok closes
 * the dialog as accepted. Ajuda opens the help guide for the same program folder, with this dialog
 * as its parent.
 */
#include "shell/Unid_Sobre.h"

#include "shell/Unid_Ajuda.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Sobre::TForm_Sobre(const QString& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TForm_Sobre"));
    setWindowTitle(QStringLiteral("Sobre o Sistema..."));
    setFixedSize(492, 316);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PAN_Sobre"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // Without autoFillBackground the panel would not paint its palette's Window colour, and the
    // silver would not show.
    panel->setAutoFillBackground(true);
    QPalette silver = panel->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    panel->setPalette(silver);

    LAB_Titulo = new QLabel(QStringLiteral("ZEPHANO"), panel);
    LAB_Titulo->setObjectName(QStringLiteral("LAB_Titulo"));
    // The TypeWriter style hint lets font matching fall back to some monospace family when this
    // one is absent; pixel sizes keep the text sized to the fixed window.
    QFont title(QStringLiteral("Courier New"));
    title.setStyleHint(QFont::TypeWriter);
    title.setPixelSize(37);
    title.setBold(true);
    LAB_Titulo->setFont(title);
    LAB_Titulo->setAlignment(Qt::AlignCenter);
    // A dark green: the plain green on silver reads too faintly.
    LAB_Titulo->setStyleSheet(QStringLiteral("color: #005000;"));

    LAB_Slogan = new QLabel(QString::fromUtf8(Produto::Slogan), panel);
    LAB_Slogan->setObjectName(QStringLiteral("LAB_Slogan"));
    QFont slogan(QStringLiteral("Arial"));
    slogan.setStyleHint(QFont::SansSerif);
    slogan.setPixelSize(24);
    slogan.setBold(true);
    LAB_Slogan->setFont(slogan);
    LAB_Slogan->setAlignment(Qt::AlignCenter);
    LAB_Slogan->setWordWrap(true);
    LAB_Slogan->setStyleSheet(QStringLiteral("color: #000080;"));

    IMG_Produto = new QLabel(panel);
    IMG_Produto->setObjectName(QStringLiteral("IMG_Produto"));
    IMG_Produto->setFixedSize(360, 123);
    IMG_Produto->setAlignment(Qt::AlignCenter);
    IMG_Produto->setAccessibleName(QStringLiteral("Imagem do produto"));
    // A missing or unreadable file gives a null pixmap; the label then stays empty but still takes
    // its 360 by 123 space.
    const QPixmap picture(picturePath(programFolder));
    if (!picture.isNull())
        IMG_Produto->setPixmap(
            picture.scaled(IMG_Produto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    auto* inside = new QVBoxLayout(panel);
    inside->addWidget(LAB_Titulo);
    inside->addWidget(LAB_Slogan);
    inside->addWidget(IMG_Produto, 0, Qt::AlignHCenter);

    BIB_Ok = new QPushButton(QStringLiteral("Ok"), this);
    BIB_Ok->setObjectName(QStringLiteral("BIB_Ok"));
    // As the default button, Ok is pressed by Enter.
    BIB_Ok->setDefault(true);
    connect(BIB_Ok, &QPushButton::clicked, this, &QDialog::accept);

    BIB_Ajuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    BIB_Ajuda->setObjectName(QStringLiteral("BIB_Ajuda"));
    // The folder is captured by value, because the lambda runs long after the constructor's
    // argument is gone.
    connect(BIB_Ajuda, &QPushButton::clicked, this,
            [this, programFolder] { TForm_Ajuda::showGuide(programFolder, this); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BIB_Ok);
    buttons->addWidget(BIB_Ajuda);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the panel all the extra height, leaving the buttons at their natural height.
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
}

QString TForm_Sobre::picturePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("imagens/produto.bmp"));
}
