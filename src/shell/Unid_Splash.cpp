/*
 * Makes a borderless splash window centred on the primary screen, which paints the program
 * folder's picture at its top-left corner with a status label over it. The picture is loaded once,
 * in the constructor, and paintEvent draws it. showFor shows the window, paints it at once, keeps
 * non-input events flowing for the given time, then hides the window.
 */
#include "shell/Unid_Splash.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>

TForm_Splash::TForm_Splash(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TForm_Splash"));
    setFixedSize(448, 336);
    const QString path = picturePath(programFolder);
    // When the file is absent, m_picture stays null, so paintEvent draws nothing and hasPicture is
    // false.
    if (QFile::exists(path))
        m_picture.load(path);

    LAB_Aguarde = new QLabel(QString::fromUtf8("Aguarde a Inicialização do Sistema..."), this);
    LAB_Aguarde->setObjectName(QStringLiteral("LAB_Aguarde"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    LAB_Aguarde->setFont(font);
    LAB_Aguarde->setAlignment(Qt::AlignCenter);
    LAB_Aguarde->setAttribute(Qt::WA_TranslucentBackground);
    LAB_Aguarde->setAutoFillBackground(false);
    // 74 + 300 + 74 = 448, so the label is centred across the window's width.
    LAB_Aguarde->setGeometry(74, 134, 300, 20);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TForm_Splash::picturePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("imagens/splash.bmp"));
}

void TForm_Splash::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // Drawn at natural size, without scaling; a larger picture is cut off at the window's edges.
    painter.drawImage(QPoint(0, 0), m_picture);
}

void TForm_Splash::showFor(int milliseconds)
{
    show();
    raise();
    // repaint paints synchronously, unlike update, so the picture appears before the pause starts.
    repaint();
    // The pause blocks the user-interface thread; only the window system's own painting runs.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The short sleep keeps the wait from spinning the processor.
        QThread::msleep(10);
    }
    hide();
}
