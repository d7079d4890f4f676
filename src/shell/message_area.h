#pragma once
#include <QString>

// The message area of the main window (panel 1 of its status bar), where long tasks write
// their progress. The main window installs the sink; without one the text is only kept.
namespace MessageArea {
using Sink = void (*)(const QString& text, void* context);
void install(Sink sink, void* context);
// Sets the text and repaints it at once.
void set(const QString& text);
QString text();
} // namespace MessageArea
