/*
 * Shows the help pages in a browser beside a search field and a list of found topics. Each change
 * of the search text refills the list from the HelpIndex, and choosing an entry loads the URL
 * stored with it. The window is entered through showContents or showSearch, which both end up in
 * bringUp to put it in front of the user. The child widgets belong to the window through Qt's
 * parent ownership.
 */
#include "shell/HelpWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace miragedots::shell {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      index_(HelpIndex::FromFolder(QStringLiteral(":/help"))),
      browser_(new QTextBrowser(this)),
      searchField_(new QLineEdit(this)),
      results_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("MIRAGEDOTS Help"));
    resize(820, 600);

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    // Both start disabled because there is no history yet; the browser's availability signals
    // switch them from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();

    searchField_->setPlaceholderText(QStringLiteral("Type a word to find"));
    searchField_->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
    searchLabel->setBuddy(searchField_);
    auto* searchPane = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchPane);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(searchField_);
    searchLayout->addWidget(results_);
    connect(searchField_, &QLineEdit::textChanged, this, &HelpWindow::searchPages);
    // Enter opens the first match, so a search can be finished without leaving the field.
    connect(searchField_, &QLineEdit::returnPressed, this, [this] {
        if (results_->count() > 0) openFoundPage(results_->item(0));
    });
    // Activation covers the keyboard, and the click signal lets a single click open a page where
    // the platform's style activates only on a double click.
    connect(results_, &QListWidget::itemActivated, this, &HelpWindow::openFoundPage);
    connect(results_, &QListWidget::itemClicked, this, &HelpWindow::openFoundPage);

    browser_->setOpenExternalLinks(true);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(searchPane);
    splitter->addWidget(browser_);
    // Extra width goes to the browser, while the search pane keeps its size.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 500});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);
    // Fills the list before it is measured below, since the size hints come from its rows.
    searchPages(QString());
    // The list starts with every topic; all of them are in sight without scrolling.
    const int frame = 2 * results_->frameWidth();
    // The scroll bar's width is reserved as well, so the longest title still fits if the bar
    // appears. The height takes the first row's as that of every row.
    results_->setMinimumSize(results_->sizeHintForColumn(0) + frame + results_->verticalScrollBar()->sizeHint().width(),
                             results_->count() * results_->sizeHintForRow(0) + frame);
    splitter->setSizes({results_->minimumWidth(), 500});
    // The larger minimum list may need more than the initial 820 x 600; expandedTo only ever
    // enlarges.
    resize(size().expandedTo(sizeHint()));
}

void HelpWindow::showContents()
{
    browser_->setSource(QUrl(QString::fromLatin1(kContentsUrl)));
    bringUp();
}

void HelpWindow::showSearch()
{
    // A page already being read stays open; only a browser that has loaded nothing gets the
    // contents page.
    if (browser_->source().isEmpty()) browser_->setSource(QUrl(QString::fromLatin1(kContentsUrl)));
    // Clearing a text emits textChanged, which runs searchPages and brings back the full topic
    // list.
    searchField_->clear();
    bringUp();
    searchField_->setFocus(Qt::OtherFocusReason);
}

void HelpWindow::bringUp()
{
    show();
    // show() leaves a minimised window minimised, so it has to be restored separately.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void HelpWindow::searchPages(const QString& text)
{
    results_->clear();
    for (const HelpPage& page : index_.Find(text)) {
        // Passing the list to the constructor appends the item and hands it over; clear() above
        // deletes the items of the previous search.
        auto* item = new QListWidgetItem(page.title, results_);
        item->setData(Qt::UserRole, page.url);
    }
}

void HelpWindow::openFoundPage(QListWidgetItem* item)
{
    if (item != nullptr) browser_->setSource(QUrl(item->data(Qt::UserRole).toString()));
}

}  // namespace miragedots::shell
