#pragma once
#include <functional>

// For a long run on the user-interface thread (an import, a recount, a transfer): called between
// its batches, the returned function lets the windows repaint and answer the accessibility
// interface, at most every 50 ms, and says whether it did: the moment to show progress too.
// User input waits until the run ends, so that nothing else starts meanwhile. Engines take it
// as a plain callback and know nothing of windows.
std::function<bool()> keepWindowsAlive();
