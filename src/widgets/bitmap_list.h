#pragma once
// A numbered list of pictures, as the windows' image controls draw them.
#include <QPixmap>
#include <vector>

class TBitmapList {
public:
    void Add(const QPixmap& picture) { pictures_.push_back(picture); }
    int Count() const { return int(pictures_.size()); }
    // Null past the end of the list (or for a negative index).
    const QPixmap* At(int index) const { return index >= 0 && index < Count() ? &pictures_[size_t(index)] : nullptr; }
    void Clear() { pictures_.clear(); }

private:
    std::vector<QPixmap> pictures_;
};
