#pragma once
// Library descriptions are single-byte Windows-1251 text; the command line speaks UTF-8.
#include <QByteArray>
#include <QString>
#include <optional>

QString FromCp1251(const QByteArray& bytes);
// Empty when a character has no Windows-1251 byte.
std::optional<QByteArray> ToCp1251(const QString& text);
