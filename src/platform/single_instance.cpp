#include "platform/single_instance.h"

#include "platform/private_folder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>

namespace {
constexpr int kAnswerWaitMs = 2000;
// Sent by the running program once its window has come forward.
constexpr char kAnswer = '+';

// One name per store folder, so that runs with their own stores (tests) do not meet.
QString NameFor(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("tarquell");  // no settings folder: one name whatever the working folder
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("tarquell-%1").arg(QString::fromLatin1(hash.toHex().left(16)));
}

bool PeerIsThisUser(qintptr fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool IsSocketOfThisUser(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::getuid();
}

void Report(const QString& message) { std::fprintf(stderr, "tarquell: %s\n", message.toLocal8Bit().constData()); }
}  // namespace

SingleInstance::SingleInstance(const QString& folder) : folder_(folder), private_(PrivateFolder(&why_))
{
    if (private_)
        socketPath_ = HandOverPath(*private_, folder);
}

QString SingleInstance::HandOverPath(const QString& privateFolder, const QString& storeFolder)
{
    return privateFolder + QLatin1Char('/') + NameFor(storeFolder) + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance() = default;

// True when the lock at path decided the start (held: it is ours now); false when no
// lock can be made there.
bool SingleInstance::TryLock(const QString& path, bool& held)
{
    auto lock = std::make_unique<QLockFile>(path);
    // Only a live process holds the lock, however old it is.
    lock->setStaleLockTime(0);
    held = lock->tryLock(0);
    if (held)
        lock_ = std::move(lock);
    return held || lock->error() == QLockFile::LockFailedError;
}

SingleInstance::Start SingleInstance::Acquire()
{
    bool held = false;
    // Without a settings folder the lock goes straight to the private folder.
    if (!folder_.isEmpty()) {
        if (!QFileInfo(folder_).isDir()) {
            QDir().mkpath(QFileInfo(folder_).absolutePath());
            ::mkdir(QFile::encodeName(folder_).constData(), S_IRWXU);
        }
        if (TryLock(folder_ + QStringLiteral("/tarquell.lock"), held))
            return held ? Start::First : Start::Second;
    }
    // A folder where no lock can be made (read-only, say) must not let a second run in.
    if (private_ && TryLock(*private_ + QLatin1Char('/') + NameFor(folder_) + QStringLiteral(".lock"), held))
        return held ? Start::First : Start::Second;
    why_ = private_ ? QStringLiteral("no lock can be made in %1 nor in %2").arg(folder_, *private_)
                    : QStringLiteral("no lock can be made in %1, and %2").arg(folder_, why_);
    return Start::NoLock;
}

bool SingleInstance::AskRunningToComeForward()
{
    if (!private_)
        return false;
    // Only a socket of this user's is asked: a file or socket of anyone else's is never
    // trusted.
    if (!IsSocketOfThisUser(socketPath_)) {
        why_ = QStringLiteral("it has no socket of this user's at %1").arg(socketPath_);
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kAnswerWaitMs)) {
        why_ = socket.errorString();
        return false;
    }
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        why_ = QStringLiteral("the socket at %1 is another user's").arg(socketPath_);
        return false;
    }
    while (socket.bytesAvailable() == 0 && socket.waitForReadyRead(kAnswerWaitMs)) {
    }
    char answer = 0;
    if (socket.read(&answer, 1) != 1 || answer != kAnswer) {
        why_ = QStringLiteral("it did not answer");
        return false;
    }
    return true;
}

void SingleInstance::OnAnotherStart(std::function<void()> handler)
{
    if (!lock_)
        return;
    if (!private_) {
        Report(QStringLiteral("a later start cannot bring this window forward: %1").arg(why_));
        return;
    }
    // Bound where it stays: the folder is the user's alone, and Qt's access options would
    // bind it in the shared temporary folder first.
    server_ = std::make_unique<QLocalServer>();
    // What is at the name is a socket left by a run that crashed, or nobody's to trust:
    // the lock says the name is this run's now.
    ::unlink(QFile::encodeName(socketPath_).constData());
    if (!server_->listen(socketPath_)) {
        Report(QStringLiteral("a later start cannot bring this window forward: %1 (%2)")
                   .arg(socketPath_, server_->errorString()));
        server_.reset();
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, handler = std::move(handler)] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (PeerIsThisUser(socket->socketDescriptor())) {
                handler();
                socket->write(&kAnswer, 1);
            }
            socket->disconnectFromServer();
        }
    });
}
