#pragma once

// A focused field offers some keys to itself before the window's shortcuts: a read-only edit
// takes Ctrl+Insert (copy) and Ctrl+A (select all), so a window whose first field is its
// read-only code could not be driven by its own keys. Once installed (any number of calls,
// one filter), a key held by one of the focused window's enabled actions reaches the action
// wherever the focus is, except in a field where text is typed, which keeps its editing keys.
namespace WindowShortcuts {
void install();
}
