#include <QCoreApplication>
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
    EXPECT_TRUE(forwarded.wait(5000));
}

TEST(SingleInstanceTest, ALockWithoutAnAnsweringCopyIsUnreachable)
{
    TemporaryDirectory folder;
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

}  // namespace
}  // namespace miragedots::testing
