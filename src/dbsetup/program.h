#pragma once

class QApplication;

namespace credenciador {

// The whole run of credenciador on an application object: Portuguese Qt texts, the one
// window, and SIGTERM/SIGINT ending it cleanly (even while a message box is open: the window
// and every box close, the service attachment is detached). Returns the exit code, 0.
int runProgram(QApplication& app);

} // namespace credenciador
