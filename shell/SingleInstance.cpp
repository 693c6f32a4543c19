#include "shell/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace miragedots::shell {
namespace {

constexpr int kAnswerWaitMs = 2000;
constexpr char kForwardRequest[] = "forward\n";

}  // namespace

SingleInstance::SingleInstance(const QString& folder)
    : socketPath_(QDir(folder).filePath(QStringLiteral("miragedots.socket"))),
      lock_(QDir(folder).filePath(QStringLiteral("miragedots.lock")))
{
    // A lock is stale only when its owner has died, never by age.
    lock_.setStaleLockTime(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::answerConnection);
}

QString SingleInstance::DefaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

SingleInstance::Outcome SingleInstance::claim()
{
    if (lock_.tryLock(0)) {
        QLocalServer::removeServer(socketPath_);  // left by a copy that died
        server_.listen(socketPath_);
        return Outcome::First;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kAnswerWaitMs)) return Outcome::Unreachable;
    socket.write(kForwardRequest);
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) return Outcome::Unreachable;
    socket.disconnectFromServer();
    return Outcome::Forwarded;
}

void SingleInstance::answerConnection()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains('\n')) emit forwardRequested();
        });
        if (socket->bytesAvailable() > 0 && socket->readAll().contains('\n')) emit forwardRequested();
    }
}

}  // namespace miragedots::shell
