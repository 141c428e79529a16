#pragma once
// The wave list: the sounds of one sound library file (".gsn") in memory.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/app_error.h"

struct TWaveItem {
    QByteArray Description;  // single-byte text as the file holds it
    quint16 Ident = 0;
    bool Compressed = false;  // the form the file stored the wave in
    QByteArray Wave;          // a whole RIFF/WAVE image, or empty
    quint8 Flags = 0;         // the flags byte as the file gave it (the writer makes its own)
};

// The largest wave image a library may hold; a larger one marks the library damaged
// (a few bytes of compressed data can claim gigabytes).
inline constexpr qsizetype kMaxWaveImage = qsizetype(256) << 20;

// A load that failed; the program shows none of it, the packer says why.
class EWaveListError : public AppError {
public:
    using AppError::AppError;
};

class TWaveList {
public:
    TWaveList() = default;
    ~TWaveList();
    TWaveList(const TWaveList&) = delete;
    TWaveList& operator=(const TWaveList&) = delete;

    int Count() const { return int(items_.size()); }
    // Throws AppError "List index out of bounds (%d)" outside 0..Count()-1.
    const TWaveItem& Items(int index) const;

    // Releases every item; stops the sound first when a wave goes, since playback
    // reads the image in place.
    void Clear();
    TWaveItem& Append();

private:
    std::vector<TWaveItem> items_;
};

// Replaces the list's contents with the items of the file at path (throws
// EWaveListError, saying what is wrong and where). A file that cannot be opened or has no signature leaves the list
// as it was; a later failure leaves the items read so far, the failing one last with
// an empty wave.
void LoadWaveList(TWaveList& list, const QString& path);
// The same from bytes already in memory.
void LoadWaveListFromBytes(TWaveList& list, const QByteArray& file);
