/*
 * Sorts a reveal's command line into three heaps: the reveal's own options, the generation options
 * and the operands. The generation options are collected in a list of their own and handed to
 * ParseCommandLine, so their values are checked there and not here. Its answer is then combined
 * with the operands into one RevealArguments, and the first thing found wrong ends the parse as a
 * UsageError with one line of text.
 */
#include "cli/RevealArguments.h"

#include <algorithm>
#include <optional>

#include "cli/CliOptions.h"

namespace miragedots::cli {

namespace {

// Options that say the stereogram's settings are known.
bool NamesASetting(const std::string& option)
{
    // Compared as whole names, so the caller must cut off any "=VALUE" first.
    static const char* const kSettings[] = {"--pattern-width", "--dpi", "--depth-factor", "--mapping",
                                            "--style", "--converging"};
    return std::any_of(std::begin(kSettings), std::end(kSettings), [&](const char* name) { return option == name; });
}

// As the generating run tells them: a "-" alone is a file name.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// Takes the arguments by value, so what was parsed so far goes back with the error.
RevealArguments Refuse(RevealArguments arguments, const std::string& text)
{
    arguments.action = RevealArguments::Action::UsageError;
    arguments.usageError = text;
    return arguments;
}

std::optional<int> ParseThreshold(const std::string& value)
{
    // The limit of three digits comes before std::stoi, which therefore cannot overflow. "007"
    // gives 7; "256" passes here and is refused below; "-1" fails on its sign.
    if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), ::isdigit)) return std::nullopt;
    const int threshold = std::stoi(value);
    if (threshold > 255) return std::nullopt;
    return threshold;
}

}  // namespace

bool AsksToReveal(const std::vector<std::string>& arguments)
{
    // Without a "--" this is the end of the list, and the whole line is searched.
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), end, "--reveal") != end;
}

RevealArguments ParseRevealArguments(const std::vector<std::string>& arguments)
{
    RevealArguments parsed;
    std::vector<std::string> generation;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !IsOption(argument)) {
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--reveal") continue;
        const size_t equals = argument.find('=');
        const std::string option = argument.substr(0, equals);
        // The reveal's own two options are named here because TakesValue answers for the options
        // of ParseCommandLine.
        const bool ownValue = option == "--verify" || option == "--threshold";
        if (!ownValue && !TakesValue(option)) {
            // A flag, or an option the generating run's parser refuses.
            parsed.settingsGiven = parsed.settingsGiven || NamesASetting(option);
            // Passed on whole, with any "=VALUE" still attached, for ParseCommandLine to judge.
            generation.push_back(argument);
            continue;
        }
        // This may move i on to the value, which keeps the loop from taking that value for an
        // operand.
        const std::optional<std::string> taken = TakeOptionValue(arguments, i);
        if (!taken) return Refuse(parsed, option == "--verify" ? "--verify needs SOURCE" : option + " needs a value");
        const std::string& value = *taken;
        if (option == "--verify") {
            // An empty path means no check further on, so "--verify=" has to be refused here or
            // the check would be dropped without a word.
            if (value.empty()) return Refuse(parsed, "--verify needs SOURCE");
            parsed.verifyPath = value;
            parsed.settingsGiven = true;
        } else if (option == "--threshold") {
            const auto threshold = ParseThreshold(value);
            if (!threshold) return Refuse(parsed, "--threshold must be a number from 0 to 255, not '" + value + "'");
            parsed.threshold = *threshold;
        } else {
            parsed.settingsGiven = parsed.settingsGiven || NamesASetting(option);
            // Both spellings end up as two arguments: "--dpi=90" and "--dpi 90" each add "--dpi"
            // and "90".
            generation.push_back(option);
            generation.push_back(value);
        }
    }
    // The generation options are read as for a run, on stand-in operands
    // (a real name could read as a frame sequence's).
    generation.insert(generation.end(), {"--", "source", "destination"});
    const CliRequest request = ParseCommandLine(generation);
    // Judged before the operands are counted, so a request for help or the version needs no file
    // names, and a bad generation option is reported ahead of a missing operand.
    switch (request.action) {
    case CliRequest::Action::Help:
        parsed.action = RevealArguments::Action::Help;
        return parsed;
    case CliRequest::Action::Version:
        parsed.action = RevealArguments::Action::Version;
        return parsed;
    case CliRequest::Action::UsageError:
        return Refuse(parsed, request.usageError);
    case CliRequest::Action::Run:
        break;
    }
    if (operands.size() < 2) return Refuse(parsed, "--reveal needs STEREOGRAM and DEPTHMAP");
    if (operands.size() > 2) {
        return Refuse(parsed, "too many operands: '" + operands[2] + "' (--reveal takes STEREOGRAM and DEPTHMAP)");
    }
    parsed.stereogramPath = operands[0];
    parsed.depthMapPath = operands[1];
    // As the run that made the stereogram: its source decides the default
    // mapping.
    parsed.settings = request.settings;
    // Both paths must be in place before SetFileKinds, which works out the kinds and the default
    // mapping from the files the settings name.
    parsed.settings.sourcePath = parsed.verifyPath.empty() ? parsed.stereogramPath : parsed.verifyPath;
    parsed.settings.destinationPath = parsed.depthMapPath;
    SetFileKinds(parsed.settings, request.mappingGiven);
    return parsed;
}

}  // namespace miragedots::cli
