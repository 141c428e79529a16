// Preloaded into the real program in place of hidapi, for tests with boards on the
// desk: it lists the hidraw nodes of the fake sysfs that TARQUELL_TEST_SYSFS names, as
// the library finds them in the kernel's, and each node it opens answers every output
// report with one 8-byte input report of the maker's boards (page 0, analog inputs
// 11 22 33). Every output report written is appended, in hex, to the file that
// TARQUELL_TEST_HIDAPI_LOG names. A plain library: it goes into a program built either way.
#define _POSIX_C_SOURCE 200809L
#include <hidapi/hidapi.h>

#include <dirent.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct hid_device_ {
    pthread_mutex_t lock;
    int answerPending;
};

static const unsigned char kAnswer[8] = {0x00, 0x00, 0x11, 0x22, 0x33, 0x00, 0x00, 0x00};

static const char* SysfsRoot(void)
{
    const char* root = getenv("TARQUELL_TEST_SYSFS");
    return root && *root ? root : "/sys";
}

// The ids of a node from its HID device's uevent ("HID_ID=0003:0000ABCC:00000001").
static int ReadIds(const char* node, unsigned* vendor, unsigned* product)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/class/hidraw/%s/device/uevent", SysfsRoot(), node);
    FILE* file = fopen(path, "r");
    if (!file)
        return 0;
    char line[256];
    int found = 0;
    while (!found && fgets(line, sizeof line, file)) {
        unsigned bus = 0;
        found = sscanf(line, "HID_ID=%x:%x:%x", &bus, vendor, product) == 3;
    }
    fclose(file);
    return found;
}

int hid_init(void) { return 0; }
int hid_exit(void) { return 0; }

struct hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    char folder[4096];
    snprintf(folder, sizeof folder, "%s/class/hidraw", SysfsRoot());
    DIR* dir = opendir(folder);
    if (!dir)
        return NULL;
    struct hid_device_info* first = NULL;
    struct hid_device_info** next = &first;
    for (struct dirent* entry = readdir(dir); entry; entry = readdir(dir)) {
        unsigned vendor = 0, product = 0;
        if (entry->d_name[0] == '.' || !ReadIds(entry->d_name, &vendor, &product))
            continue;
        if ((vendor_id && vendor != vendor_id) || (product_id && product != product_id))
            continue;
        struct hid_device_info* info = calloc(1, sizeof *info);
        char path[512];
        snprintf(path, sizeof path, "/dev/%s", entry->d_name);
        info->path = strdup(path);
        info->vendor_id = (unsigned short)vendor;
        info->product_id = (unsigned short)product;
        info->bus_type = HID_API_BUS_USB;
        *next = info;
        next = &info->next;
    }
    closedir(dir);
    return first;
}

void hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        struct hid_device_info* next = devs->next;
        free(devs->path);
        free(devs);
        devs = next;
    }
}

hid_device* hid_open_path(const char* path)
{
    const char* node = strrchr(path, '/');
    unsigned vendor = 0, product = 0;
    if (!node || !ReadIds(node + 1, &vendor, &product))
        return NULL;
    hid_device* device = calloc(1, sizeof *device);
    pthread_mutex_init(&device->lock, NULL);
    return device;
}

void hid_close(hid_device* dev)
{
    if (!dev)
        return;
    pthread_mutex_destroy(&dev->lock);
    free(dev);
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    const char* logPath = getenv("TARQUELL_TEST_HIDAPI_LOG");
    pthread_mutex_lock(&dev->lock);
    if (logPath && *logPath) {
        FILE* log = fopen(logPath, "a");
        if (log) {
            for (size_t i = 0; i < length; ++i)
                fprintf(log, "%02X", data[i]);
            fputc('\n', log);
            fclose(log);
        }
    }
    dev->answerPending = 1;
    pthread_mutex_unlock(&dev->lock);
    return (int)length;
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    pthread_mutex_lock(&dev->lock);
    const int pending = dev->answerPending;
    dev->answerPending = 0;
    pthread_mutex_unlock(&dev->lock);
    if (!pending) {
        const struct timespec wait = {milliseconds / 1000, (long)(milliseconds % 1000) * 1000000L};
        nanosleep(&wait, NULL);
        return 0;
    }
    const size_t n = length < sizeof kAnswer ? length : sizeof kAnswer;
    memcpy(data, kAnswer, n);
    return (int)n;
}
