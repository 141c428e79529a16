#pragma once
// Rewrites an ordinary WAV file in the one layout the program reads: "RIFF", "WAVE",
// a 16-byte PCM "fmt " chunk at byte 12 and the "data" chunk after it. Every other
// chunk (LIST, fact, cue ...) is dropped, whatever order the file had them in.
#include <QByteArray>
#include <QString>

struct CanonicalWave {
    QByteArray image;  // empty when refused
    QString refusal;   // why the program could not play the file
};

CanonicalWave CanonicalPcmWave(const QByteArray& file);
