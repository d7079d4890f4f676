#pragma once
#include <QChar>
#include <QString>

class QLineEdit;
class QWidget;

// Hints are "short|long": the short part is the tooltip, the long part goes to the message
// area when the mouse moves over the control.
namespace Hints {
QString shortPart(const QString& hint);
// The text after "|"; the whole hint when it has none.
QString longPart(const QString& hint);
// Sets the tooltip and the status tip (which the main window forwards to the message area).
void set(QWidget* widget, const QString& hint);
// Shows the typed text of a password edit as the given character.
void setPasswordCharacter(QLineEdit* edit, QChar character);
// Makes an edit turn every typed letter into upper case.
void forceUpperCase(QLineEdit* edit);
// Refuses, with a message, characters the configuration file cannot hold, however they come in
// (typed, pasted, set through the accessibility interface): line breaks and other control
// characters, which would add lines to it, and characters outside Windows-1252, which would be
// stored as "?" (a password holding one would never match again).
void acceptConfigurationText(QLineEdit* edit);
} // namespace Hints
