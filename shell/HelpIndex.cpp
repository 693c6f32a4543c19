/*
 * Builds a searchable list of help pages from their HTML and answers word searches on it.
 * FromFolder reads the files, ParsePage takes the title and keywords from each, and FromPages
 * sorts the result by title. Find walks that sorted list, so its matches come out in the same
 * order without sorting again.
 */
#include "shell/HelpIndex.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace miragedots::shell {
namespace {

// Matches parts of words too: "dep" is found in "Depth factor".
bool Mentions(const HelpPage& page, const QString& word)
{
    if (page.title.contains(word, Qt::CaseInsensitive)) return true;
    return std::any_of(page.keywords.begin(), page.keywords.end(),
                       [&word](const QString& keyword) { return keyword.contains(word, Qt::CaseInsensitive); });
}

}  // namespace

HelpPage HelpIndex::ParsePage(const QString& url, const QString& html)
{
    HelpPage page;
    page.url = url;
    // The lazy match stops at the first closing tag, and the dot also matches line breaks, so a
    // title may span lines; simplified() then joins it with single spaces.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // The name attribute must come directly before content, both in double quotes; a page written
    // otherwise gets no keywords.
    static const QRegularExpression keywords(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = title.match(html); match.hasMatch()) page.title = match.captured(1).simplified();
    if (const auto match = keywords.match(html); match.hasMatch()) {
        for (const QString& keyword : match.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            page.keywords.append(keyword.simplified());
    }
    return page;
}

HelpIndex HelpIndex::FromFolder(const QString& folder)
{
    std::vector<HelpPage> pages;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QStringList{QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        // The folder must be a resource path such as ":/help", which makes "qrc:/help/name.html",
        // the form of URL the browser loads.
        const QString url = QStringLiteral("qrc") + dir.filePath(name);
        pages.push_back(ParsePage(url, QString::fromUtf8(file.readAll())));
    }
    return FromPages(std::move(pages));
}

HelpIndex HelpIndex::FromPages(std::vector<HelpPage> pages)
{
    HelpIndex index;
    index.pages_ = std::move(pages);
    std::sort(index.pages_.begin(), index.pages_.end(),
              [](const HelpPage& a, const HelpPage& b) { return a.title.localeAwareCompare(b.title) < 0; });
    return index;
}

std::vector<HelpPage> HelpIndex::Find(const QString& text) const
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<HelpPage> found;
    for (const HelpPage& page : pages_) {
        // The words may match in different places, one in the title and another in a keyword. With
        // no words all_of is true, which is how an empty text returns every page.
        if (std::all_of(words.begin(), words.end(), [&page](const QString& word) { return Mentions(page, word); }))
            found.push_back(page);
    }
    return found;
}

}  // namespace miragedots::shell
