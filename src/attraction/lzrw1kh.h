#pragma once
// The LZRW1-KH block codec of the sound library files, one chunk at a time.
// A chunk starts with its kind byte: 0x80 stored, anything else an LZRW1-KH block.
#include <QByteArray>
#include <cstdint>

namespace lzrw1kh {

// The most image bytes one chunk yields, and so the size of a writer's pieces.
inline constexpr int kMaxChunkOutput = 32781;
// The most bytes a chunk holds: the kind byte and a full stored piece.
inline constexpr int kMaxChunkSize = kMaxChunkOutput + 1;
// Extra room the decoder may scribble past the output it reports (wide copies).
inline constexpr int kOutputSlack = 64;
inline constexpr int kOutputBufferSize = kMaxChunkOutput + kOutputSlack;

inline constexpr uint8_t kStoredKind = 0x80;
inline constexpr uint8_t kCompressedKind = 0x40;

// Why a chunk does not decode.
enum class ChunkFailure { None, BadSize, CopyBeforeStart, OutputTooLong, ItemCutOff };
const char* FailureText(ChunkFailure failure);

// Decodes one chunk of `size` bytes into `out`, which must hold kOutputBufferSize
// bytes. Returns the number of image bytes, or -1 when the chunk breaks a limit
// (no kind byte, too large, more than kMaxChunkOutput bytes of output, a copy
// reaching before the chunk's output, an item cut off by the chunk's end); then
// `why`, when given, says which.
// Never reads outside [chunk, chunk + size) nor writes outside `out`.
int DecodeChunk(const uint8_t* chunk, int size, uint8_t* out, ChunkFailure* why = nullptr);

// Encodes one piece (at most kMaxChunkOutput bytes) as a compressed chunk,
// kind byte included. The result may be longer than the piece.
QByteArray EncodePiece(const uint8_t* piece, int size);

}  // namespace lzrw1kh
