#include "shell/SingleInstance.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

namespace miragedots::shell {
namespace {

constexpr int kAnswerWaitMs = 2000;
constexpr char kForwardRequest[] = "forward";
constexpr char kSourceRequest[] = "source ";

QByteArray RequestFor(const QString& sourceFile)
{
    if (sourceFile.isEmpty()) return QByteArray(kForwardRequest) + '\n';
    return QByteArray(kSourceRequest) + QFile::encodeName(sourceFile).toPercentEncoding() + '\n';
}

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

SingleInstance::Outcome SingleInstance::claim(const QString& sourceFile)
{
    if (lock_.tryLock(0)) {
        QLocalServer::removeServer(socketPath_);  // left by a copy that died
        server_.listen(socketPath_);
        return Outcome::First;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kAnswerWaitMs)) return Outcome::Unreachable;
    socket.write(RequestFor(sourceFile));
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) return Outcome::Unreachable;
    socket.disconnectFromServer();
    return Outcome::Forwarded;
}

// A request may arrive in pieces; each socket keeps what it has read until
// a line is complete.
void SingleInstance::answerConnection()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto pending = std::make_shared<QByteArray>();
        const auto readLines = [this, socket, pending] {
            pending->append(socket->readAll());
            for (qsizetype end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
                const QByteArray line = pending->left(end);
                pending->remove(0, end + 1);
                answerRequest(line);
            }
        };
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, readLines);
        if (socket->bytesAvailable() > 0) readLines();
    }
}

// Any line asks the window forward, so a copy of another version is still
// heard; a source line then names the file. The signals leave from the
// event loop, not from inside the socket's handler: what they start may
// open a message box, whose loop could end the socket meanwhile.
void SingleInstance::answerRequest(const QByteArray& line)
{
    QString path;
    const bool hasSource = line.startsWith(kSourceRequest);
    if (hasSource) path = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(sizeof kSourceRequest - 1)));
    QMetaObject::invokeMethod(
        this,
        [this, hasSource, path] {
            emit forwardRequested();
            if (hasSource) emit sourceFileHanded(path);
        },
        Qt::QueuedConnection);
}

}  // namespace miragedots::shell
