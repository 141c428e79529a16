// The packer and the shipped sound libraries, as the build made them.
#include "attraction/fm_sound.h"
#include "attraction/wave_list.h"
#include "platform/program_folder.h"
#include "platform/wave_format.h"
#include "support/sound_fakes.h"
#include "ui/fm_ghost.h"
#include "ui/fm_main.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kBuild = QStringLiteral(TARQUELL_BUILD_DIR);
const QString kShipped = kBuild + QStringLiteral("/Res/Snd/");

struct ToolRun {
    int code;
    QString out;
    QString err;
};

ToolRun Tool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
ToolRun Gsn(const QStringList& args) { return Tool(kBuild + QStringLiteral("/tarquell-gsn"), args); }

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

TEST(ShippedLibraries, TwelveGhostLibrariesOfTenSoundsAndTheSystemLibrary)
{
    SoundRecorder quiet;
    bool sawCompressed = false;
    bool sawStored = false;
    for (int special = 0; special <= 6; ++special) {
        for (const char* kind : {"b", "m"}) {
            const bool system = special == 6;
            if (system && QByteArray(kind) == "m")
                continue;
            const QString name = system ? QStringLiteral("0s.gsn") : QString::number(special) + kind + ".gsn";
            SCOPED_TRACE(name.toStdString());
            TWaveList list;
            ASSERT_NO_THROW(LoadWaveList(list, kShipped + name));
            if (system)
                EXPECT_GE(list.Count(), 4);
            else
                EXPECT_EQ(list.Count(), 10);
            QSet<QByteArray> distinct;
            for (int i = 0; i < list.Count(); ++i) {
                const TWaveItem& item = list.Items(i);
                (item.Compressed ? sawCompressed : sawStored) = true;
                const auto format = ParseWaveFormat(item.Wave);
                ASSERT_TRUE(format && format->dataOffset > 0) << i;
                EXPECT_EQ((std::array{format->formatTag, format->bits}), (std::array{1, 16}));
                const double seconds = double(format->dataSize) / (format->rate * format->channels * 2);
                const bool longSound = !system && QByteArray(kind) == "b";
                EXPECT_GE(seconds, longSound ? 3.0 : 0.3) << i;
                EXPECT_LE(seconds, longSound ? 8.0 : 2.0) << i;
                distinct.insert(item.Wave);
            }
            EXPECT_EQ(distinct.size(), list.Count());
        }
    }
    EXPECT_TRUE(sawCompressed && sawStored);
}

TEST(ShippedLibraries, AreTheSameOnEveryBuild)
{
    QTemporaryDir dir;
    ASSERT_EQ(Tool(kBuild + QStringLiteral("/tools/tarquell-sndgen"), {dir.path()}).code, 0);
    const QStringList names = QDir(kShipped).entryList({QStringLiteral("*.gsn")}, QDir::Files);
    EXPECT_EQ(names.size(), 13);
    for (const QString& name : names)
        EXPECT_EQ(ReadAll(dir.filePath(name)), ReadAll(kShipped + name)) << name.toStdString();
}

TEST(Packer, PacksListsAndExtractsRealFiles)
{
    QTemporaryDir dir;
    // Two real waves out of a shipped library.
    for (int i : {0, 3})
        ASSERT_EQ(Gsn({QStringLiteral("extract"), kShipped + "2m.gsn", QString::number(i), dir.filePath(QString::number(i) + ".wav")}).code, 0);
    SoundRecorder quiet;
    TWaveList shipped;
    LoadWaveList(shipped, kShipped + "2m.gsn");
    EXPECT_EQ(ReadAll(dir.filePath("0.wav")), shipped.Items(0).Wave);

    const QString out = dir.filePath(QStringLiteral("mine.gsn"));
    ToolRun packed = Gsn({QStringLiteral("pack"), out, QStringLiteral("--compress"), QStringLiteral("--description"),
                      QStringLiteral("Скрип двери"), dir.filePath("0.wav"), dir.filePath("3.wav")});
    ASSERT_EQ(packed.code, 0) << packed.err.toStdString();
    TWaveList mine;
    LoadWaveList(mine, out);
    ASSERT_EQ(mine.Count(), 2);
    EXPECT_EQ(mine.Items(1).Wave, shipped.Items(3).Wave);
    EXPECT_TRUE(mine.Items(1).Compressed);
    EXPECT_EQ(mine.Items(1).Description, QByteArray("\xD1\xEA\xF0\xE8\xEF \xE4\xE2\xE5\xF0\xE8"));

    const ToolRun listed = Gsn({QStringLiteral("list"), out});
    ASSERT_EQ(listed.code, 0);
    const QString size = QString::number(shipped.Items(0).Wave.size());
    EXPECT_EQ(listed.out.split('\n', Qt::SkipEmptyParts).first(),
              QStringLiteral("0 flags=0x0b description=\"Скрип двери\" ident=0 size=%1 format=1 channels=1 "
                             "rate=22050 bits=16").arg(size));
    EXPECT_EQ(listed.out.count('\n'), 2);

    const ToolRun extracted = Gsn({QStringLiteral("extract"), out, QStringLiteral("1"), dir.filePath("back.wav")});
    ASSERT_EQ(extracted.code, 0);
    EXPECT_EQ(ReadAll(dir.filePath("back.wav")), shipped.Items(3).Wave);
}

TEST(Packer, BadInputGetsOneLineErrorAndLeavesNoOutput)
{
    QTemporaryDir dir;
    const QString wave = dir.filePath(QStringLiteral("ok.wav"));
    ASSERT_EQ(Gsn({QStringLiteral("extract"), kShipped + "0s.gsn", QStringLiteral("0"), wave}).code, 0);
    WriteAll(dir.filePath("text.wav"), "just some text, not a wave at all.....");
    WriteAll(dir.filePath("broken.gsn"), QByteArray("\x08LMDWVL30\x05\0\0\0", 13));
    const QString out = dir.filePath(QStringLiteral("out.gsn"));
    WriteAll(out, "old");

    const QStringList cases[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("list")},
        {QStringLiteral("list"), dir.filePath("missing.gsn")},
        {QStringLiteral("list"), dir.filePath("broken.gsn")},
        {QStringLiteral("list"), wave},
        {QStringLiteral("extract"), kShipped + "0s.gsn", QStringLiteral("4"), out},
        {QStringLiteral("extract"), kShipped + "0s.gsn", QStringLiteral("-1"), out},
        {QStringLiteral("extract"), kShipped + "0s.gsn", QStringLiteral("x"), out},
        {QStringLiteral("extract"), kShipped + "0s.gsn", QStringLiteral("0"), dir.filePath("no/such/dir/x.wav")},
        {QStringLiteral("pack"), out},
        {QStringLiteral("pack"), out, wave, dir.filePath("missing.wav")},
        {QStringLiteral("pack"), out, wave, dir.filePath("text.wav")},
        {QStringLiteral("pack"), out, QStringLiteral("--loud"), wave},
        {QStringLiteral("pack"), out, QStringLiteral("--description"), QStringLiteral("★"), wave},
        {QStringLiteral("pack"), out, QStringLiteral("--description"), QString(256, 'd'), wave},
        {QStringLiteral("pack"), out, QStringLiteral("--description")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = Gsn(args);
        EXPECT_NE(run.code, 0);
        EXPECT_FALSE(run.err.trimmed().isEmpty());
        EXPECT_EQ(ReadAll(out), QByteArray("old")) << "the output is untouched";
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4) << "no stray files";
}

TEST(GhostTurnEndToEnd, PlaysTheDrawnWaveOfAShippedLibraryAtTheDrawnPosition)
{
    OverrideProgramFolder(kBuild);
    SoundRecorder sound;
    MixerRecorder mixer;
    // Wait 300; then ghost pick 1 of 2, short sound, wave 6, right channel.
    ScriptedRandom random({0, 0, 1, 6, 2});
    FixedClock clock(QTime(21, 0));
    fmGhost = new TfmGhost;
    fmSound = new TfmSound;
    fmMain = new TfmMain;
    fmSound->SetActiveGhost(fmGhost);
    fmSound->Value_Max = 100;
    fmGhost->Ghosts[4] = {QStringLiteral("Ghost_4"), true, 1, 1, 1, 1, 2, 3, 0, 0, 0};  // plumber, nights
    fmGhost->Ghosts[6] = {QStringLiteral("Ghost_6"), true, 1, 1, 1, 1, 1, 5, 0, 0, 0};

    for (int tick = 1; tick < 300; ++tick)
        fmMain->Timer_GhostTimer();
    EXPECT_TRUE(sound.played.empty());
    fmMain->Timer_GhostTimer();
    EXPECT_EQ(fmMain->GhostTick, 0);
    EXPECT_EQ(fmGhost->ActiveGhost, 4);

    TWaveList library;
    LoadWaveList(library, kShipped + "3m.gsn");
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0], library.Items(6).Wave);
    EXPECT_EQ(fmSound->Lbl1->text(), kShipped + "3m.gsn");

    QSignalSpy ticks(&fmSound->Timer_Effect, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_EQ(mixer.updates.back(), std::make_pair(quint16(0), quint16(32767)));

    delete fmMain;
    delete fmSound;
    delete fmGhost;
    fmMain = nullptr;
    fmSound = nullptr;
    fmGhost = nullptr;
    OverrideProgramFolder(QString());
}

TEST(GhostTurnEndToEnd, ARandomRegimeGhostShowsUnknownHoursInTheGhostWindow)
{
    OverrideProgramFolder(kBuild);
    SoundRecorder sound;
    MixerRecorder mixer;
    // Wait 300; ghost 2, long sound, wave 0, both channels; the random regime draws 0.
    ScriptedRandom random({0, 0, 0, 0, 0, 0});
    fmGhost = new TfmGhost;
    fmSound = new TfmSound;
    fmMain = new TfmMain;
    fmSound->SetActiveGhost(fmGhost);
    // The ghost settings window's hour fields, found by their names.
    QLineEdit* from = fmGhost->findChild<QLineEdit*>(QStringLiteral("Edit_Regime_Dop_1"));
    QLineEdit* to = fmGhost->findChild<QLineEdit*>(QStringLiteral("Edit_Regime_Dop_1a"));
    if (!from) {
        from = new QLineEdit(fmGhost);
        from->setObjectName(QStringLiteral("Edit_Regime_Dop_1"));
    }
    if (!to) {
        to = new QLineEdit(fmGhost);
        to->setObjectName(QStringLiteral("Edit_Regime_Dop_1a"));
    }
    from->setText(QStringLiteral("07"));
    to->setText(QStringLiteral("09"));
    fmGhost->Ghosts[2] = {QStringLiteral("Ghost_2"), true, 1, 1, 1, 1, 5, 1, 7, 9, 0};

    for (int tick = 1; tick <= 300; ++tick)
        fmMain->Timer_GhostTimer();
    EXPECT_EQ(fmGhost->ActiveGhost, 2);
    EXPECT_EQ((std::pair{from->text(), to->text()}), (std::pair{QStringLiteral("??"), QStringLiteral("??")}));
    EXPECT_TRUE(sound.played.empty()) << "the extra draw gave 0";
    EXPECT_EQ(random.calls.back(), "R2");

    delete fmMain;
    delete fmSound;
    delete fmGhost;
    fmMain = nullptr;
    fmSound = nullptr;
    fmGhost = nullptr;
    OverrideProgramFolder(QString());
}
