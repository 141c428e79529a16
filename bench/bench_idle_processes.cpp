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

namespace {
struct Usage {
    double cpuSeconds = 0;
    double wakeups = 0;
};

// Summed over the process's threads, from the scheduler's own accounting.
Usage ProcessUsage(qint64 pid)
{
    Usage usage;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            usage.cpuSeconds += stat.readAll().split(' ').value(0).toDouble() / 1e9;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                usage.wakeups += line.mid(24).trimmed().toDouble();
    }
    return usage;
}

class Xvfb {
public:
    Xvfb()
    {
        for (int n = 150; n < 180 && display_.isEmpty(); ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            process_.start(QStringLiteral("Xvfb"),
                           {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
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
    qputenv("DISPLAY", x.Display().toLocal8Bit());
    ProgramProcess program(QStringLiteral("xcb"));
    program.Start();
    if (!program.WaitUntilRunning()) {
        state.SkipWithError("the program did not start");
        return;
    }
    Settle(5000);  // splash and first-start presentation
    program.Terminate();
    program.Start();
    QProcess minimal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    minimal.setProcessEnvironment(env);
    minimal.start(QStringLiteral(TARQUELL_MINIMAL_POLL_WINDOW), {});
    if (!program.WaitUntilRunning() || !minimal.waitForStarted()) {
        state.SkipWithError("a process did not start");
        return;
    }
    MoveCursorAway(x.Display());
    Settle(5000);  // past the splash

    const qint64 programPid = program.process().processId();
    const qint64 minimalPid = minimal.processId();
    double wall = 0;
    Usage programUsed, minimalUsed;
    for (auto _ : state) {
        const Usage p0 = ProcessUsage(programPid), m0 = ProcessUsage(minimalPid);
        QElapsedTimer elapsed;
        elapsed.start();
        QThread::msleep(1000);
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        const Usage p1 = ProcessUsage(programPid), m1 = ProcessUsage(minimalPid);
        state.SetIterationTime(seconds);
        wall += seconds;
        programUsed.cpuSeconds += p1.cpuSeconds - p0.cpuSeconds;
        programUsed.wakeups += p1.wakeups - p0.wakeups;
        minimalUsed.cpuSeconds += m1.cpuSeconds - m0.cpuSeconds;
        minimalUsed.wakeups += m1.wakeups - m0.wakeups;
    }
    program.Terminate();
    minimal.kill();
    minimal.waitForFinished(5000);
    if (wall <= 0)
        return;
    state.counters["program_core_percent"] = 100.0 * programUsed.cpuSeconds / wall;
    state.counters["minimal_core_percent"] = 100.0 * minimalUsed.cpuSeconds / wall;
    state.counters["extra_core_percent"] = 100.0 * (programUsed.cpuSeconds - minimalUsed.cpuSeconds) / wall;
    state.counters["program_wakeups_per_s"] = programUsed.wakeups / wall;
    state.counters["minimal_wakeups_per_s"] = minimalUsed.wakeups / wall;
}

BENCHMARK(BM_IdleBesideMinimalProgram)->UseManualTime()->Unit(benchmark::kSecond);
}  // namespace
