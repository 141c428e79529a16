// The program at rest beside the least a Qt program with one window and one 100-ms
// cursor poll costs, both on the same Xvfb at the same time, the cursor away from
// both: the share of one core each process uses and its wake-ups (voluntary context
// switches) per second. The program's second start is measured, past its splash, with
// its main window shown (its first start runs the presentation). For the one-minute figure:
//   bench_idle_processes --benchmark_min_time=60
#include "support/event_wait.h"
#include "support/program_process.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <map>

namespace {
// Figures for one thread or summed over several: seconds on a processor and voluntary context
// switches, both running totals from /proc until UsedSince takes differences.
struct Usage {
    double cpuSeconds = 0;
    double wakeups = 0;
};

// By thread, from the scheduler's own accounting.
std::map<QString, Usage> ThreadUsage(qint64 pid)
{
    // Keyed by the thread id that /proc lists. A thread whose files cannot be opened keeps zeros,
    // and a process that has ended gives an empty map.
    std::map<QString, Usage> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Usage& usage = threads[task];
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        // The first field of schedstat is nanoseconds run on a processor, so "2500000000 ..."
        // gives 2.5 seconds.
        if (stat.open(QIODevice::ReadOnly))
            usage.cpuSeconds = stat.readAll().split(' ').value(0).toDouble() / 1e9;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        // mid(24) skips the 24-character key and leaves the count that follows it.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                usage.wakeups = line.mid(24).trimmed().toDouble();
    }
    return threads;
}

// What the threads alive at the end used since before (a thread that ended meanwhile
// takes its share with it).
Usage UsedSince(const std::map<QString, Usage>& before, const std::map<QString, Usage>& after)
{
    // A thread in both maps adds after minus before, so 1.5 s against 1.2 s gives 0.3 s. A thread
    // that started meanwhile adds its whole count.
    Usage used;
    for (const auto& [thread, usage] : after) {
        const auto was = before.find(thread);
        used.cpuSeconds += usage.cpuSeconds - (was == before.end() ? 0 : was->second.cpuSeconds);
        used.wakeups += usage.wakeups - (was == before.end() ? 0 : was->second.wakeups);
    }
    return used;
}

QString Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Whether the program's 800 x 600 main window is on the X server's screen.
bool MainWindowShown(const QString& display)
{
    const QString tree = Output(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display,
                                                             QStringLiteral("-root"), QStringLiteral("-tree")});
    // The tree lists one window per line with its id as the first word. Only lines with that class
    // text and the 800x600 size are candidates, and a second query on each one checks whether it
    // is viewable.
    for (const QString& line : tree.split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("(\"tarquell\"")) || !line.contains(QLatin1String("800x600")))
            continue;
        const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (Output(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display, QStringLiteral("-id"), id})
                .contains(QLatin1String("Map State: IsViewable")))
            return true;
    }
    return false;
}

// Starts a private X server on the first free display from :150 to :179 and stops it when
// destroyed. Display() stays empty when none could be started, and the benchmark then skips.
class Xvfb {
public:
    Xvfb()
    {
        for (int n = 150; n < 180 && display_.isEmpty(); ++n) {
            // A lock file or socket for a number means another server holds it, so that display is
            // passed over without starting anything.
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            process_.start(QStringLiteral("Xvfb"),
                           {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-noreset")});
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            // Waits up to twenty seconds for the socket to appear or the process to exit. The
            // running check afterwards tells those two apart, so only a live server sets the
            // display and ends the loop.
            if (WaitUntil([&] { return QFileInfo::exists(socket) || process_.state() == QProcess::NotRunning; },
                          20000) &&
                process_.state() == QProcess::Running)
                display_ = QStringLiteral(":%1").arg(n);
            else
                StopProcess();
        }
    }
    ~Xvfb() { StopProcess(); }
    QString Display() const { return display_; }

private:
    void StopProcess()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(2000);
    }

    QProcess process_;
    QString display_;
};

void MoveCursorAway(const QString& display)
{
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(env);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    xdotool.waitForFinished(10000);
}

void BM_IdleBesideMinimalProgram(benchmark::State& state)
{
    Xvfb x;
    if (x.Display().isEmpty()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    // Set in this process before the minimal program is started, so its environment, read from the
    // system environment below, carries this display too.
    qputenv("DISPLAY", x.Display().toLocal8Bit());
    ProgramProcess program(QStringLiteral("xcb"));
    program.Start();
    if (!program.WaitUntilRunning()) {
        state.SkipWithError("the program did not start");
        return;
    }
    // The first start's splash and presentation get five seconds. That run is then ended and the
    // program started again, so the measured run is a second start.
    Settle(5000);  // splash and first-start presentation
    program.Terminate();
    program.Start();
    QProcess minimal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    minimal.setProcessEnvironment(env);
    minimal.start(QStringLiteral(TARQUELL_MINIMAL_POLL_WINDOW), {});
    // Both processes must be up, and the main window must then be viewable within thirty seconds,
    // before anything is measured. Any failure skips the benchmark with its reason.
    if (!program.WaitUntilRunning() || !minimal.waitForStarted()) {
        state.SkipWithError("a process did not start");
        return;
    }
    MoveCursorAway(x.Display());
    if (!WaitUntil([&] { return MainWindowShown(x.Display()); }, 30000)) {
        state.SkipWithError("the main window did not show");
        return;
    }
    Settle(2000);

    const qint64 programPid = program.process().processId();
    const qint64 minimalPid = minimal.processId();
    double wall = 0;
    Usage programUsed, minimalUsed;
    for (auto _ : state) {
        // Both processes are sampled before and after the same one-second sleep, so their figures
        // cover one interval. The manual iteration time is that measured interval, not the nominal
        // second.
        const auto p0 = ThreadUsage(programPid), m0 = ThreadUsage(minimalPid);
        QElapsedTimer elapsed;
        elapsed.start();
        QThread::msleep(1000);
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        const Usage p = UsedSince(p0, ThreadUsage(programPid)), m = UsedSince(m0, ThreadUsage(minimalPid));
        state.SetIterationTime(seconds);
        wall += seconds;
        programUsed.cpuSeconds += p.cpuSeconds;
        programUsed.wakeups += p.wakeups;
        minimalUsed.cpuSeconds += m.cpuSeconds;
        minimalUsed.wakeups += m.wakeups;
    }
    program.Terminate();
    minimal.kill();
    minimal.waitForFinished(5000);
    // Wall time stays zero only when no iteration ran, and the counters would then divide by zero,
    // so none are reported.
    if (wall <= 0)
        return;
    state.counters["program_core_percent"] = 100.0 * programUsed.cpuSeconds / wall;
    state.counters["minimal_core_percent"] = 100.0 * minimalUsed.cpuSeconds / wall;
    // This is negative when the minimal program used more. For example, 0.30 s against 0.10 s over
    // 10 s of wall time gives 2 percent.
    state.counters["extra_core_percent"] = 100.0 * (programUsed.cpuSeconds - minimalUsed.cpuSeconds) / wall;
    state.counters["program_wakeups_per_s"] = programUsed.wakeups / wall;
    state.counters["minimal_wakeups_per_s"] = minimalUsed.wakeups / wall;
}

BENCHMARK(BM_IdleBesideMinimalProgram)->UseManualTime()->Unit(benchmark::kSecond);
}  // namespace
