#pragma once
#include <QByteArray>

// The prize sound is a WAV file beside the program. Qt's sound player waits without end for
// the samples a damaged file promises, so a file is only handed to it when it holds them.
namespace Som {
// True for RIFF WAVE bytes with a PCM or float format chunk (1 to 8 channels, 8 to 32 bits
// per sample) and a data chunk that is as long as it says.
bool tocavel(const QByteArray& wav);
} // namespace Som
