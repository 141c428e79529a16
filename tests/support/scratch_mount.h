#pragma once
// A small tmpfs mounted over a folder for one test, so that a test can give the store a
// full or a read-only filesystem. Mounting needs root; Mounted() tells whether it worked.
#include <QString>

class ScratchMount {
public:
    // Mounts sizeBytes of tmpfs over folder, keeping the files the folder held.
    ScratchMount(const QString& folder, qint64 sizeBytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool Mounted() const { return mounted_; }
    bool MakeReadOnly();
    // Fills the filesystem to the last byte with one file, and frees it again.
    void Fill();
    void Free();

private:
    QString folder_;
    bool mounted_ = false;
};
