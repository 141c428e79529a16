#include "netserver/strtok.h"

QByteArray ExtractToken(char Delim, qint32 N, const QByteArray& S)
{
    if (N < 1)
        return QByteArray();
    // Skip N - 1 delimiters, then take the bytes up to the next one.
    qsizetype start = 0;
    for (qint32 k = 1; k < N; ++k) {
        const qsizetype next = S.indexOf(Delim, start);
        if (next < 0)
            return QByteArray();
        start = next + 1;
    }
    qsizetype end = S.indexOf(Delim, start);
    if (end < 0)
        end = S.size();
    return S.mid(start, end - start);
}
