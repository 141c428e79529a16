#pragma once
// The program's texts: 300 strings indexed by text id 191..490, filled for the
// current language. Ids outside the table read as empty.
#include <QString>
#include <array>

class TextTable {
public:
    static constexpr int kFirstId = 191;
    static constexpr int kLastId = 490;

    QString& operator[](int id);
    const QString& operator[](int id) const;

private:
    std::array<QString, kLastId - kFirstId + 1> texts_{};
    QString outside_;
};
