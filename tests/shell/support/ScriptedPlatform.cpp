#include "tests/shell/support/ScriptedPlatform.h"

#include <utility>

namespace miragedots::testing {

void ScriptedPlatform::ShowStopMessage(QWidget* owner, const QString& caption, const QString& text)
{
    messages.push_back({owner, caption, text});
    if (whileShown) whileShown(messages.back());
}

std::optional<shell::ChosenFile> ScriptedPlatform::ChooseFile(QWidget*, const shell::FileDialogRequest& request)
{
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    // Swapped out rather than copied: GCC misreads a copied optional<QString>
    // as possibly uninitialized.
    std::optional<shell::ChosenFile> answer;
    answer.swap(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace miragedots::testing
