#pragma once

class QLineEdit;
class QWidget;

// Sizes windows for the fonts of this platform rather than for fixed pixel counts: a caption
// shows whole in the title bar, an edit shows as many capitals as it accepts.
namespace WindowSize {
// The window icon and the title bar's buttons beside the caption.
constexpr int TitleBarExtra = 140;
// Edits with a longer limit take the width their layout gives them.
constexpr int LongestEditShownWhole = 60;

// The width a window needs to show its caption whole at the default font.
int captionWidth(const QWidget* window);
// The width an edit needs to show the given number of its font's widest capitals.
int editWidth(const QLineEdit* edit, int characters);
// Makes the window at least as wide as its caption, and every edit of it whose limit is up to
// LongestEditShownWhole characters wide enough for that many capitals. Call after the layout
// is built.
void fit(QWidget* window);
} // namespace WindowSize
