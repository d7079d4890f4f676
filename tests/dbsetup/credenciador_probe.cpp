// Runs credenciador as its program does and presses "Incluir" with the fields as they start;
// prints "box" once the message box that answers it is open, so that a test can signal the
// process at that moment.
#include "program.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    bool pressed = false;
    bool announced = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!pressed) {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* incluir = window->findChild<QPushButton*>(QStringLiteral("BTN_Incluir"));
                    incluir && window->isVisible()) {
                    pressed = true;
                    QMetaObject::invokeMethod(incluir, &QPushButton::click, Qt::QueuedConnection);
                }
        } else if (!announced && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            announced = true;
            std::printf("box\n");
            std::fflush(stdout);
        }
    });
    watch.start(50);
    return credenciador::runProgram(app);
}
