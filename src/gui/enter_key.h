#pragma once

// Enter, in every window: on a focused push or tool button it presses that button; anywhere
// else it goes on to the window, where a dialog presses its default button. Without this a
// focused button that is not the dialog's default would hand Enter to the default one, and
// the user would start another action than the one the focus shows. Once installed (any
// number of calls, one filter) it holds for every window of the program.
namespace EnterKey {
void install();
}
