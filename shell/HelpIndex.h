#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace miragedots::shell {

// One page of the help compiled into the program.
struct HelpPage {
    QString url;          // qrc:/help/name.html
    QString title;        // from the page's <title>
    QStringList keywords; // from <meta name="keywords" content="a, b, c">
};

// The pages and their keywords, for the help window's search.
class HelpIndex {
public:
    // Reads every .html page of a resource folder.
    static HelpIndex FromFolder(const QString& folder);
    static HelpIndex FromPages(std::vector<HelpPage> pages);

    // Pages with a title or keyword that contains every word of the text,
    // in any letter case, sorted by title; every page for an empty text.
    std::vector<HelpPage> Find(const QString& text) const;
    const std::vector<HelpPage>& pages() const { return pages_; }

    // Title and keywords of one page's HTML.
    static HelpPage ParsePage(const QString& url, const QString& html);

private:
    std::vector<HelpPage> pages_;
};

}  // namespace miragedots::shell
