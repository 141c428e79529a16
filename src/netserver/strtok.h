#pragma once
// Field N (counted from 1) of a byte string split at one delimiter byte. Empty fields
// count; N of 0 or below, or past the last field, gives an empty result.
#include <QByteArray>

QByteArray ExtractToken(char Delim, qint32 N, const QByteArray& S);
