/*
 * Maps text id to slot id-191, so id 194 is slot 3. Reading an id outside the table gives an empty
 * string; a write to one lands in a scratch string that is cleared on the next such access.
 */
#include "windows/text/text_table.h"

QString& TextTable::operator[](int id)
{
    if (id < kFirstId || id > kLastId) {
        outside_.clear();
        return outside_;
    }
    return texts_[size_t(id - kFirstId)];
}

const QString& TextTable::operator[](int id) const
{
    static const QString empty;
    return id < kFirstId || id > kLastId ? empty : texts_[size_t(id - kFirstId)];
}
