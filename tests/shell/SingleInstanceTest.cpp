/*
 * Checks how a second copy of the program finds the first and passes its request on. Two
 * SingleInstance objects on one temporary folder play the two copies inside one process: the first
 * claim takes the lock, and a later one sends lines over a local socket. The first copy turns
 * these into signals, so it must stay alive and the event loop must run before a test can count
 * them.
 */
#include <QCoreApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/SingleInstance.h"
#include "tests/support/TestFiles.h"

namespace miragedots::testing {
namespace {

using shell::SingleInstance;

TEST(SingleInstanceTest, SecondCopyAsksTheFirstToComeForward)
{
    TemporaryDirectory folder;
    SingleInstance first(QString::fromStdString(folder.path()));
    ASSERT_EQ(first.claim(), SingleInstance::Outcome::First);
    QSignalSpy forwarded(&first, &SingleInstance::forwardRequested);

    SingleInstance second(QString::fromStdString(folder.path()));
    EXPECT_EQ(second.claim(), SingleInstance::Outcome::Forwarded);
    // wait() succeeds only for a signal that arrives while it runs, so the request must still be
    // pending when the second claim returns.
    EXPECT_TRUE(forwarded.wait(5000));
}

TEST(SingleInstanceTest, ALockWithoutAnAnsweringCopyIsUnreachable)
{
    TemporaryDirectory folder;
    // Takes the lock file directly with nobody listening on the socket, as if the holder could not
    // answer.
    QLockFile lock(QString::fromStdString(folder.Path("miragedots.lock")));
    ASSERT_TRUE(lock.tryLock(0));
    SingleInstance late(QString::fromStdString(folder.path()));
    EXPECT_EQ(late.claim(), SingleInstance::Outcome::Unreachable);
}

TEST(SingleInstanceTest, TheLockIsFreeAgainWhenTheFirstCopyEnds)
{
    TemporaryDirectory folder;
    {
        SingleInstance first(QString::fromStdString(folder.path()));
        ASSERT_EQ(first.claim(), SingleInstance::Outcome::First);
    }
    SingleInstance next(QString::fromStdString(folder.path()));
    EXPECT_EQ(next.claim(), SingleInstance::Outcome::First);
}

TEST(SingleInstanceTest, ASecondCopyStartedWithAFileHandsItOver)
{
    TemporaryDirectory folder;
    SingleInstance first(QString::fromStdString(folder.path()));
    ASSERT_EQ(first.claim(), SingleInstance::Outcome::First);
    QSignalSpy forwarded(&first, &SingleInstance::forwardRequested);
    QSignalSpy handed(&first, &SingleInstance::sourceFileHanded);

    // Requests travel as lines, so the line end in this name must be encoded on the way, and its
    // literal "%20" must not come back as a blank.
    const QString path = QStringLiteral("/maps/a b%20\nc ä.bmp");
    SingleInstance second(QString::fromStdString(folder.path()));
    EXPECT_EQ(second.claim(path), SingleInstance::Outcome::Forwarded);
    ASSERT_TRUE(handed.wait(5000));
    EXPECT_EQ(forwarded.count(), 1);
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed[0][0].toString(), path);
}

// A request may reach the first copy in pieces, and a copy of another
// version may send a line the first does not know: it still comes forward.
TEST(SingleInstanceTest, RequestsAreReadAsWholeLines)
{
    TemporaryDirectory folder;
    SingleInstance first(QString::fromStdString(folder.path()));
    ASSERT_EQ(first.claim(), SingleInstance::Outcome::First);
    QSignalSpy forwarded(&first, &SingleInstance::forwardRequested);
    QSignalSpy handed(&first, &SingleInstance::sourceFileHanded);

    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(folder.Path("miragedots.socket")));
    ASSERT_TRUE(socket.waitForConnected(5000));
    // Joined, the pieces are three lines: "source /x%20y.bmp", "forward" and the unknown "raise
    // please". Each brings the copy forward, so three signals are expected but only one file. One
    // cut falls inside "%20", and the pause after each piece gives the first copy time to read it
    // alone.
    for (const char* piece : {"sou", "rce /x%2", "0y.bmp", "\nforw", "ard\nraise please\n"}) {
        socket.write(piece);
        ASSERT_TRUE(socket.waitForBytesWritten(5000));
        QTest::qWait(20);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return forwarded.count() == 3; }, 5000));
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed[0][0].toString(), "/x y.bmp");
}

}  // namespace
}  // namespace miragedots::testing
