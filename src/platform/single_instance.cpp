#include "platform/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int kAnswerWaitMs = 2000;

QString ServerName(const QString& folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("tarquell-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash.toHex().left(16)));
}
}  // namespace

SingleInstance::SingleInstance(const QString& folder)
    : folder_(folder), lock_(folder + QStringLiteral("/tarquell.lock")), serverName_(ServerName(folder))
{
    // Only a live process holds the lock, however old it is.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Acquire()
{
    if (!QFileInfo(folder_).isDir()) {
        QDir().mkpath(QFileInfo(folder_).absolutePath());
        ::mkdir(QFile::encodeName(folder_).constData(), S_IRWXU);
    }
    if (lock_.tryLock(0))
        return true;
    return lock_.error() != QLockFile::LockFailedError;
}

bool SingleInstance::AskRunningToComeForward()
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    // The connection is the request; the running program closes it once it has seen it.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kAnswerWaitMs);
    return true;
}

void SingleInstance::OnAnotherStart(std::function<void()> handler)
{
    if (!lock_.isLocked())
        return;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a run that crashed: the lock says it is nobody's now.
    QLocalServer::removeServer(serverName_);
    server_->listen(serverName_);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, handler = std::move(handler)] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            handler();
        }
    });
}
