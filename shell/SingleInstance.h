#pragma once

#include <memory>

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace miragedots::shell {

// Lets one copy of the program run per user. The first copy holds a lock
// file and listens on a local socket beside it; a later copy finds the lock
// taken and asks the first, through the socket, to come forward, handing
// over the file it was started with, if any.
//
// The socket carries one request a line: "forward", or "source " and the
// file's absolute path, its bytes percent-encoded.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        First,        // this copy runs the window
        Forwarded,    // another copy runs and was asked to come forward
        Unreachable,  // another copy holds the lock but did not answer
    };

    // Lock and socket live in this folder (the user's runtime folder).
    explicit SingleInstance(const QString& folder);

    static QString DefaultFolder();

    // `sourceFile`, an absolute path or empty, goes to the first copy when
    // this one is not the first.
    Outcome claim(const QString& sourceFile = QString());

signals:
    void forwardRequested();
    // Follows the forward request of a copy started with a file.
    void sourceFileHanded(const QString& path);

private:
    void answerConnection();
    void answerRequest(const QByteArray& line);

    QString socketPath_;
    QLockFile lock_;
    QLocalServer server_;
};

}  // namespace miragedots::shell
