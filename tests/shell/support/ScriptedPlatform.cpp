#include "tests/shell/support/ScriptedPlatform.h"

namespace miragedots::testing {

void ScriptedPlatform::ShowStopMessage(QWidget* owner, const QString& caption, const QString& text)
{
    messages.push_back({owner, caption, text});
    if (whileShown) whileShown(messages.back());
}

std::optional<QString> ScriptedPlatform::ChooseFile(QWidget*, const shell::FileDialogRequest& request)
{
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    const bool chosen = answers.front().has_value();
    const QString path = chosen ? *answers.front() : QString();
    answers.pop_front();
    if (!chosen) return std::nullopt;
    return path;
}

}  // namespace miragedots::testing
