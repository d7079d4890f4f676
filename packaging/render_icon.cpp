// Renders the program's SVG icon at one size into a PNG for the icon theme:
//   render_icon <icon.svg> <size> <icon.png>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: render_icon <icone.svg> <tamanho> <icone.png>\n");
        return 2;
    }
    const int size = args[2].toInt();
    QImageReader reader(args[1]);
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull() || !image.save(args[3], "PNG")) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(reader.errorString()));
        return 1;
    }
    return 0;
}
