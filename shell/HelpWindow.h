#pragma once

#include <QWidget>

#include "shell/HelpIndex.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;

namespace miragedots::shell {

// The program's help: the pages compiled into it, a contents page to start
// from, and a search that finds pages by keyword.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    static constexpr const char* kContentsUrl = "qrc:/help/contents.html";

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return searchField_; }
    QListWidget* results() const { return results_; }

public slots:
    void showContents();
    void showSearch();

private slots:
    void searchPages(const QString& text);
    void openFoundPage(QListWidgetItem* item);

private:
    void bringUp();

    HelpIndex index_;
    QTextBrowser* browser_;
    QLineEdit* searchField_;
    QListWidget* results_;
};

}  // namespace miragedots::shell
