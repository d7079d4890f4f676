#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The product's slogan, shown in the about box and in the main window's hint.
namespace Produto {
inline constexpr const char* Nome = "Zephano";
inline constexpr const char* Slogan = "A sorte bem organizada!";
} // namespace Produto

// About box "Sobre o Sistema...".
class TForm_Sobre : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Sobre(const QString& programFolder, QWidget* parent = nullptr);

    QLabel* LAB_Titulo;
    QLabel* LAB_Slogan;
    QLabel* IMG_Produto;
    QPushButton* BIB_Ok;
    QPushButton* BIB_Ajuda;

    static QString picturePath(const QString& programFolder);
};
