/* A tiny ALSA control plugin for the mixer adapter's tests: one card with one stereo
 * "Master" element (volume 0..100 and a switch). What the program writes lands in the
 * exported variables, which the tests read back through dlsym. */
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Exported so the tests can read and set the element values through dlsym, with one entry per
   channel of the stereo element; the volume starts at 10 and the switch starts off. */
long tarquell_master_volume[2] = {10, 10};
long tarquell_master_switch[2] = {0, 0};
/* Counts write_integer calls, so a test can tell whether the program wrote anything at all. */
int tarquell_master_writes = 0;

static const char kVolume[] = "Master Playback Volume";
static const char kSwitch[] = "Master Playback Switch";

/* Holds a pipe whose read end is the control's poll descriptor; nothing here writes to it, so a
   poll never reports an event. */
struct master {
    snd_ctl_ext_t ext;
    int fds[2];
};

static void master_close(snd_ctl_ext_t* ext)
{
    struct master* m = ext->private_data;
    close(m->fds[0]);
    close(m->fds[1]);
    free(m);
}

/* Key 0 is the volume and key 1 is the switch, matching the offsets that elem_list and find_elem
   use. */
static int master_elem_count(snd_ctl_ext_t* ext) { return 2; }

static int master_elem_list(snd_ctl_ext_t* ext, unsigned int offset, snd_ctl_elem_id_t* id)
{
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    /* Any offset other than 0 names the switch, which is correct as long as offsets stay below
       elem_count. */
    snd_ctl_elem_id_set_name(id, offset == 0 ? kVolume : kSwitch);
    return 0;
}

static snd_ctl_ext_key_t master_find_elem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id)
{
    const char* name = snd_ctl_elem_id_get_name(id);
    if (strcmp(name, kVolume) == 0)
        return 0;
    if (strcmp(name, kSwitch) == 0)
        return 1;
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

/* Both elements have two channels; the switch is boolean but still goes through the integer read
   and write callbacks. */
static int master_get_attribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned int* acc,
                                unsigned int* count)
{
    *type = key == 0 ? SND_CTL_ELEM_TYPE_INTEGER : SND_CTL_ELEM_TYPE_BOOLEAN;
    *acc = SND_CTL_EXT_ACCESS_READWRITE;
    *count = 2;
    return 0;
}

static int master_get_integer_info(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* imin, long* imax, long* istep)
{
    *imin = 0;
    *imax = key == 0 ? 100 : 1;
    *istep = 0;
    return 0;
}

static int master_read_integer(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value)
{
    const long* from = key == 0 ? tarquell_master_volume : tarquell_master_switch;
    value[0] = from[0];
    value[1] = from[1];
    return 0;
}

static int master_write_integer(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value)
{
    long* to = key == 0 ? tarquell_master_volume : tarquell_master_switch;
    to[0] = value[0];
    to[1] = value[1];
    ++tarquell_master_writes;
    /* Returning 1 reports a change to ALSA, even when the same values are written again. */
    return 1;
}

/* -EAGAIN reports that no event is pending. */
static int master_read_event(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned int* event_mask) { return -EAGAIN; }

static const snd_ctl_ext_callback_t master_callbacks = {
    .close = master_close,
    .elem_count = master_elem_count,
    .elem_list = master_elem_list,
    .find_elem = master_find_elem,
    .get_attribute = master_get_attribute,
    .get_integer_info = master_get_integer_info,
    .read_integer = master_read_integer,
    .write_integer = master_write_integer,
    .read_event = master_read_event,
};

/* The entry point for a control of this plugin type; name and mode come from the macro's
   parameters, and handlep receives the new control. */
SND_CTL_PLUGIN_DEFINE_FUNC(tarquell_master)
{
    struct master* m = calloc(1, sizeof(*m));
    if (!m)
        return -ENOMEM;
    /* The pipe exists only to give the control a pollable descriptor. */
    if (pipe(m->fds) < 0) {
        free(m);
        return -errno;
    }
    m->ext.version = SND_CTL_EXT_VERSION;
    m->ext.card_idx = 0;
    strcpy(m->ext.id, "Tarquell");
    strcpy(m->ext.driver, "Tarquell");
    strcpy(m->ext.name, "Tarquell test card");
    strcpy(m->ext.longname, "Tarquell test card");
    strcpy(m->ext.mixername, "Tarquell test mixer");
    m->ext.poll_fd = m->fds[0];
    m->ext.callback = &master_callbacks;
    m->ext.private_data = m;
    const int err = snd_ctl_ext_create(&m->ext, name, mode);
    if (err < 0) {
        /* master_close closes both pipe ends and frees m, undoing every step above. */
        master_close(&m->ext);
        return err;
    }
    *handlep = m->ext.handle;
    return 0;
}
/* The symbol macro brings its own semicolon. */
#ifdef __clang__
#pragma clang diagnostic ignored "-Wextra-semi"
#endif
#pragma GCC diagnostic ignored "-Wpedantic"
SND_CTL_PLUGIN_SYMBOL(tarquell_master)
