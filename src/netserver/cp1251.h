#pragma once
// The single-byte code page of the client records and the protocol (Windows-1251):
// conversion at the edge where a widget shows or takes a text, and the letter-case
// folding used by the comparisons that ignore case.
#include <QByteArray>
#include <QString>
#include <optional>

QString FromCp1251(const QByteArray& bytes);
// Empty when some character has no byte in the code page (nothing is replaced).
std::optional<QByteArray> ToCp1251(const QString& text);
// The first character of text that the code page cannot hold (empty if none).
QString FirstUnencodable(const QString& text);

// Latin and Cyrillic letters compare without regard to case; other bytes exactly.
bool SameTextCp1251(const QByteArray& a, const QByteArray& b);
