#pragma once
#include <QImage>
#include <QWidget>

class QLabel;

// Splash window: no border, 448 by 336, the picture "imagens\splash.bmp" of the
// program folder when it exists, and the label over it.
class TForm_Splash : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Splash(const QString& programFolder, QWidget* parent = nullptr);

    QLabel* LAB_Aguarde;
    bool hasPicture() const { return !m_picture.isNull(); }

    static QString picturePath(const QString& programFolder);

    // Start-up step 2: show, paint at once, wait the given time, hide.
    void showFor(int milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
