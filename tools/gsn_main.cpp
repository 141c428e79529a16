// tarquell-gsn: lists, extracts and packs sound library files (.gsn).
//   tarquell-gsn list FILE
//   tarquell-gsn extract FILE INDEX OUT.wav
//   tarquell-gsn pack OUT.gsn [--compress] [--description TEXT] WAV...
//   tarquell-gsn --help
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>
#include <limits>
#include <new>

#include "attraction/wave_list.h"
#include "attraction/wave_list_writer.h"
#include "canonical_wave.h"
#include "netserver/cp1251.h"
#include "platform/sound_service.h"
#include "platform/wave_format.h"

namespace {
// Nothing plays here: releasing a list needs no sound device.
class NoSound : public SoundService {
public:
    // A SoundService that does nothing, installed in main before any library is loaded.
    void PlayWave(const QByteArray&, const std::vector<PlannedLevels>&) override {}
    void StopSound() override {}
    void SetVolume(quint16, quint16) override {}
};

// Thrown by Fail and caught only in main, which prints it after the program name and exits with 2.
struct UsageError {
    QString message;
};

[[noreturn]] void Fail(const QString& message) { throw UsageError{message}; }

// Printed whole on --help. Trimmed, it is also appended to errors caused by a wrong command line.
const char kUsage[] =
    "usage: tarquell-gsn list FILE\n"
    "       tarquell-gsn extract FILE INDEX OUT.wav\n"
    "       tarquell-gsn pack OUT.gsn [--compress] [--description TEXT] WAV...\n"
    "       tarquell-gsn --help\n";

// Turns a loader AppError into a usage error that names the file.
void Load(TWaveList& list, const QString& path)
{
    try {
        LoadWaveList(list, path);
    } catch (const AppError& error) {
        Fail(QStringLiteral("%1: not a readable sound library: %2").arg(path, error.Message()));
    }
}

// Backslashes are escaped first, so the backslashes added for quotes are not doubled: `a"b\`
// becomes `"a\"b\\"`.
QString Quoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// One line per item, with flags as two hex digits and the description turned from Windows-1251
// into UTF-8. Format fields are added only when ParseWaveFormat recognises the wave.
int List(const QStringList& args)
{
    if (args.size() != 1)
        Fail(QString::fromLatin1(kUsage).trimmed());
    TWaveList list;
    Load(list, args[0]);
    for (int i = 0; i < list.Count(); ++i) {
        const TWaveItem& item = list.Items(i);
        QString line = QStringLiteral("%1 flags=0x%2 description=%3 ident=%4 size=%5")
                           .arg(i)
                           .arg(item.Flags, 2, 16, QLatin1Char('0'))
                           .arg(Quoted(FromCp1251(item.Description)))
                           .arg(item.Ident)
                           .arg(item.Wave.size());
        if (const auto pcm = ParseWaveFormat(item.Wave))
            line += QStringLiteral(" format=%1 channels=%2 rate=%3 bits=%4")
                        .arg(pcm->formatTag)
                        .arg(pcm->channels)
                        .arg(pcm->rate)
                        .arg(pcm->bits);
        std::printf("%s\n", line.toUtf8().constData());
    }
    return 0;
}

void WriteWhole(const QString& path, const QByteArray& bytes)
{
    // Written aside and renamed at the end: a failure leaves no half-written file.
    QSaveFile file(path);
    // A failure at any of the open, write or commit steps reports the file's error string.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
}

int Extract(const QStringList& args)
{
    if (args.size() != 3)
        Fail(QString::fromLatin1(kUsage).trimmed());
    TWaveList list;
    Load(list, args[0]);
    bool ok = false;
    // The index must be a whole integer in range: "3x" or "-1" is refused with the library's item
    // count.
    const int index = args[1].toInt(&ok);
    if (!ok || index < 0 || index >= list.Count())
        Fail(QStringLiteral("%1: no item %2 (the library holds %3)").arg(args[0], args[1]).arg(list.Count()));
    const QByteArray& wave = list.Items(index).Wave;
    if (wave.isEmpty())
        Fail(QStringLiteral("%1: item %2 holds no wave").arg(args[0]).arg(index));
    // The stored wave bytes are written unchanged.
    WriteWhole(args[2], wave);
    return 0;
}

// The output goes first, so a forgotten name would make the first wave the output: only
// a new file or an existing sound library may be written, and never one of the inputs.
void RefuseToReplace(const QString& out, const QStringList& waves)
{
    // A missing target is always allowed. Canonical paths catch an input that names the target
    // through another spelling or a link.
    const QFileInfo target(out);
    if (!target.exists())
        return;
    for (const QString& wave : waves) {
        const QFileInfo input(wave);
        if (input.exists() && input.canonicalFilePath() == target.canonicalFilePath())
            Fail(QStringLiteral("%1: the library to write is also one of the waves to pack; nothing written\n%2")
                     .arg(out, QString::fromLatin1(kUsage).trimmed()));
    }
    // An existing target may be replaced only if it loads as a sound library.
    TWaveList existing;
    try {
        LoadWaveList(existing, out);
    } catch (const AppError&) {
        Fail(QStringLiteral("%1: exists and is not a sound library; nothing written (the library to write comes "
                            "first)\n%2")
                 .arg(out, QString::fromLatin1(kUsage).trimmed()));
    }
}

int Pack(QStringList args)
{
    if (args.isEmpty())
        Fail(QString::fromLatin1(kUsage).trimmed());
    const QString out = args.takeFirst();
    bool compress = false;
    QByteArray description;
    // Options are read until the first argument not starting with "--", so a wave named "--x" is
    // taken as an option. A trailing "--description" with no text falls through to "unknown
    // option".
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
        const QString option = args.takeFirst();
        if (option == QStringLiteral("--compress")) {
            compress = true;
        } else if (option == QStringLiteral("--description") && !args.isEmpty()) {
            const std::optional<QByteArray> bytes = ToCp1251(args.takeFirst());
            if (!bytes)
                Fail(QStringLiteral("the description holds characters outside Windows-1251"));
            // The stored description may hold at most 255 bytes after conversion.
            if (bytes->size() > 255)
                Fail(QStringLiteral("the description is longer than 255 bytes"));
            description = *bytes;
        } else {
            Fail(QStringLiteral("unknown option %1").arg(option));
        }
    }
    if (args.isEmpty())
        Fail(QStringLiteral("no wave files to pack"));
    // Checked before any wave is read, so a wrong argument order writes nothing.
    RefuseToReplace(out, args);
    std::vector<TWaveItem> items;
    for (const QString& path : args) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
        const CanonicalWave wave = CanonicalPcmWave(file.readAll());
        if (wave.image.isEmpty())
            Fail(QStringLiteral("%1: %2").arg(path, wave.refusal));
        // `kMaxWaveImage >> 20` turns its byte count into MiB for the message.
        if (wave.image.size() > kMaxWaveImage)
            Fail(QStringLiteral("%1: larger than the %2 MiB a sound library holds").arg(path).arg(kMaxWaveImage >> 20));
        // Every item gets the same description, flags 0 and the compress choice.
        items.push_back(TWaveItem{description, 0, compress, wave.image});
    }
    const QByteArray bytes = WaveListFile(items);
    // The whole library must fit a signed 32-bit size.
    if (bytes.size() > std::numeric_limits<qint32>::max())
        Fail(QStringLiteral("the library would be larger than 2 GB"));
    WriteWhole(out, bytes);
    return 0;
}
}  // namespace

// Exits with 0 on success, 2 on a usage or file error raised through Fail, and 1 when memory runs
// out.
int main(int argc, char** argv)
{
    NoSound quiet;
    // Installed before any command runs, because loading a library goes through the sound service.
    SetSoundService(&quiet);
    QStringList args;
    // Arguments are decoded from the local 8-bit encoding, so non-ASCII paths and descriptions
    // reach the commands intact.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        if (args.isEmpty())
            Fail(QString::fromLatin1(kUsage).trimmed());
        const QString verb = args.takeFirst();
        if (verb == QStringLiteral("--help") || verb == QStringLiteral("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (verb == QStringLiteral("list"))
            return List(args);
        if (verb == QStringLiteral("extract"))
            return Extract(args);
        if (verb == QStringLiteral("pack"))
            return Pack(args);
        Fail(QStringLiteral("unknown command %1\n%2").arg(verb, QString::fromLatin1(kUsage).trimmed()));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tarquell-gsn: %s\n", error.message.toUtf8().constData());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tarquell-gsn: out of memory\n");
        return 1;
    }
}
