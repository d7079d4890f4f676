#pragma once
#include <QString>

class QLabel;

namespace Accessibility {
// A label or panel that shows data or status: the accessibility interface reads the text it
// shows (and hears of every change) and describes it with `meaning`.
void showsData(QLabel* label, const QString& meaning);
} // namespace Accessibility
