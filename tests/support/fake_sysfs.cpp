/*
 * Builds a temporary folder laid out like the kernel's /sys for hidraw nodes and points
 * TARQUELL_TEST_SYSFS at it while a FakeSysfs lives. Shared hands every holder the same instance,
 * so the folder and the variable go away with the last holder. AddHidraw writes a node's HID
 * device folder and links it into class/hidraw, and RemoveHidraw deletes both.
 */
#include "support/fake_sysfs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace {
std::mutex sharedLock;
// Weak, so the last holder's release removes the folder; the next Shared call then makes a fresh
// one.
std::weak_ptr<FakeSysfs> shared;

std::string NodeOf(const std::string& devicePath) { return fs::path(devicePath).filename().string(); }

// The HID device folder of a node, named as the kernel names it: bus, vendor, product
// and a sequence number (here the node's name).
fs::path HidFolder(const fs::path& root, const std::string& node) { return root / "devices/virtual/hid" / node; }
}  // namespace

std::shared_ptr<FakeSysfs> FakeSysfs::Shared()
{
    std::lock_guard lock(sharedLock);
    if (auto existing = shared.lock())
        return existing;
    std::string folder = (fs::temp_directory_path() / "tarquell-sysfs-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so folder then holds the unique name.
    if (!mkdtemp(folder.data()))
        std::abort();
    // Not make_shared, because the constructor is private.
    std::shared_ptr<FakeSysfs> made(new FakeSysfs(folder));
    shared = made;
    return made;
}

FakeSysfs::FakeSysfs(fs::path root) : root_(std::move(root))
{
    fs::create_directories(root_ / "class/hidraw");
    // Keeps any earlier value, so the destructor can put it back.
    if (const char* old = std::getenv("TARQUELL_TEST_SYSFS")) {
        hadValue_ = true;
        oldValue_ = old;
    }
    setenv("TARQUELL_TEST_SYSFS", root_.c_str(), 1);
}

FakeSysfs::~FakeSysfs()
{
    if (hadValue_)
        setenv("TARQUELL_TEST_SYSFS", oldValue_.c_str(), 1);
    else
        unsetenv("TARQUELL_TEST_SYSFS");
    std::error_code ignored;
    // Giving the owner full access first lets remove_all get into the root even if its permissions
    // were taken away.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

void FakeSysfs::AddHidraw(const std::string& devicePath, std::uint16_t vendorId, std::uint16_t productId,
                          const Bytes& descriptor)
{
    // Clearing first lets a path be added again without create_directory_symlink failing on an
    // existing link.
    RemoveHidraw(devicePath);
    const std::string node = NodeOf(devicePath);
    const fs::path hid = HidFolder(root_, node);
    fs::create_directories(hid / "hidraw" / node);
    char uevent[128];
    std::snprintf(uevent, sizeof uevent, "DRIVER=hid-generic\nHID_ID=0003:%08X:%08X\nHID_NAME=Test board\n",
                  static_cast<unsigned>(vendorId), static_cast<unsigned>(productId));
    std::ofstream(hid / "uevent") << uevent;
    std::ofstream(hid / "report_descriptor", std::ios::binary)
        .write(reinterpret_cast<const char*>(descriptor.data()), static_cast<std::streamsize>(descriptor.size()));
    // From class/hidraw/hidraw3/device, two levels up is the HID folder holding uevent and
    // report_descriptor.
    fs::create_directory_symlink("../..", hid / "hidraw" / node / "device");
    fs::create_directory_symlink("../../devices/virtual/hid/" + node + "/hidraw/" + node,
                                 root_ / "class/hidraw" / node);
}

void FakeSysfs::RemoveHidraw(const std::string& devicePath)
{
    const std::string node = NodeOf(devicePath);
    std::error_code ignored;
    fs::remove(root_ / "class/hidraw" / node, ignored);
    fs::remove_all(HidFolder(root_, node), ignored);
}

fs::path FakeSysfs::DescriptorPath(const std::string& devicePath) const
{
    return HidFolder(root_, NodeOf(devicePath)) / "report_descriptor";
}
