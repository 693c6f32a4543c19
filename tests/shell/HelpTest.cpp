/*
 * Checks the help from its pages up to its window. The pages are read from the program's resources
 * under :/help, where titles, keywords, links and the explanations of messages must be complete.
 * The index is tried on three made-up pages, so its results do not hang on the real texts, while
 * the window is tried on the real ones. New pages and new message texts are picked up without a
 * change here.
 */
#include <set>
#include <string_view>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "engine/MessageTexts.h"
#include "shell/HelpIndex.h"
#include "shell/HelpWindow.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::HelpIndex;

// A page that cannot be opened fails the test but still returns, as an empty string, so the
// caller's own checks fail after it.
QString ReadPage(const QString& name)
{
    QFile file(QStringLiteral(":/help/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

QStringList PageNames() { return QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}); }

TEST(HelpPagesTest, EveryPageHasATitleAndKeywordsAndEveryLinkArrives)
{
    const QStringList names = PageNames();
    // Keeps the loop from passing over an empty list when the resources are not in the program.
    ASSERT_GE(names.size(), 10);
    const std::set<QString> known(names.begin(), names.end());
    // Captures the target up to the closing quote or a '#': "settings.html#viewer" gives
    // settings.html, and "#top" does not match at all. Any other target must be one of the pages.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& name : names) {
        const QString html = ReadPage(name);
        const shell::HelpPage page = HelpIndex::ParsePage(name, html);
        EXPECT_FALSE(page.title.isEmpty()) << name.toStdString();
        EXPECT_FALSE(page.keywords.isEmpty()) << name.toStdString();
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            EXPECT_TRUE(known.count(target)) << name.toStdString() << " links to " << target.toStdString();
        }
    }
}

TEST(HelpPagesTest, ContentsLeadsToEveryPage)
{
    const QString contents = ReadPage(QStringLiteral("contents.html"));
    for (const QString& name : PageNames()) {
        if (name == "contents.html") continue;
        // The closing quote is left out of the search, so a link to a section of the page counts
        // as well.
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"") + name)) << name.toStdString();
    }
}

TEST(HelpIndexTest, FindsPagesByTitleOrKeywordInAnyCase)
{
    const HelpIndex index = HelpIndex::FromPages({
        {"qrc:/help/a.html", "Colour definition files", {"MDC", "gradient"}},
        {"qrc:/help/b.html", "The settings file", {"MIRAGE.INI", "viewer"}},
        {"qrc:/help/c.html", "Options", {"guide dots", "viewer position"}},
    });
    const auto titles = [&index](const QString& text) {
        QStringList found;
        for (const auto& page : index.Find(text)) found << page.title;
        return found;
    };
    EXPECT_EQ(titles("mdc"), QStringList{"Colour definition files"});
    EXPECT_EQ(titles("mirage.ini"), QStringList{"The settings file"});
    // Part of a keyword is enough, and the results come sorted by title, not in the order the
    // pages were given. The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(titles("view"), (QStringList{"Options", "The settings file"}));
    EXPECT_EQ(titles("viewer position"), QStringList{"Options"});
    EXPECT_EQ(titles("nothing like this"), QStringList{});
    // Empty text finds all three pages; the search window relies on this to list everything at
    // first.
    EXPECT_EQ(titles("").size(), 3);
}

class HelpWindowTest : public ::testing::Test {
protected:
    shell::HelpWindow help_;
};

TEST_F(HelpWindowTest, ContentsOpensTheContentsPage)
{
    help_.showContents();
    EXPECT_TRUE(help_.isVisible());
    EXPECT_EQ(help_.browser()->source().toString(), "qrc:/help/contents.html");
    EXPECT_TRUE(help_.browser()->toPlainText().contains("MIRAGEDOTS Help"));
}

TEST_F(HelpWindowTest, SearchFocusesTheFieldAndFindsPagesByKeyword)
{
    help_.showSearch();
    // The application has no focus widget until the window is active, so the wait must come before
    // the focus is read.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help_));
    EXPECT_EQ(QApplication::focusWidget(), help_.searchField());
    EXPECT_EQ(help_.results()->count(), PageNames().size());
    QTest::keyClicks(help_.searchField(), "MIRAGE.INI");
    ASSERT_EQ(help_.results()->count(), 1);
    EXPECT_EQ(help_.results()->item(0)->text(), "The settings file and the image viewer");
    // Return in the field opens the one page left in the list.
    QTest::keyClick(help_.searchField(), Qt::Key_Return);
    EXPECT_EQ(help_.browser()->source().toString(), "qrc:/help/settings.html");
}

// Every caption and every text the program can show in a message box, from
// the list the code reports them from, line by line.
TEST(HelpPagesTest, EveryMessageIsExplained)
{
    // Line breaks of the page's source count as spaces.
    const QString messages = ReadPage(QStringLiteral("messages.html")).simplified();
    int lines = 0;
    for (const std::string_view caption : messages::kCaptions) {
        ASSERT_FALSE(caption.empty());
        // The length is passed along because a string_view need not end in a null character.
        EXPECT_TRUE(messages.contains(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))))
            << "caption " << caption;
    }
    // Each line of a text is looked up by itself, so the page may put markup between them: "A\nB"
    // makes two lookups and adds 2 to the count.
    for (const std::string_view text : messages::kTexts) {
        ASSERT_FALSE(text.empty());
        for (const QString& line :
             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split(QLatin1Char('\n'))) {
            EXPECT_TRUE(messages.contains(line)) << line.toStdString();
            ++lines;
        }
    }
    // A lower bound, so that a list that lost its entries does not pass unnoticed.
    EXPECT_GT(lines, 60);
}

}  // namespace
}  // namespace miragedots::testing
