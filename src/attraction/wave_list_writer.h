#pragma once
// Writes sound library files: the signature, the item count, the offset table and
// the items, each field present exactly when it holds something.
#include <QByteArray>
#include <vector>

#include "attraction/wave_list.h"

// The wave data of one image in the compressed form: pieces of 32781 bytes, each an
// LZRW1-KH chunk, or a stored chunk where the encoding would be longer.
QByteArray CompressedWaveData(const QByteArray& image);

// The whole file. An item's Compressed flag picks the form of its wave.
// Descriptions longer than 255 bytes are cut to 255.
QByteArray WaveListFile(const std::vector<TWaveItem>& items);
