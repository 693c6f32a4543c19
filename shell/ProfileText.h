#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace miragedots::shell {

// A settings file in the usual "[section]" / "key=value" layout, held as
// its lines so that a save changes only the values it sets: comments,
// sections and keys added by hand stay where they were, in their order.
//
// Section and key names match without regard to letter case; the first
// occurrence of a key in the first matching section counts. A value loses
// surrounding blanks and one pair of enclosing quotes.
class ProfileText {
public:
    // Lines split at '\n'; a '\r' before it stays part of the line and is
    // written back as it was.
    static ProfileText Parse(std::string_view text);

    // The value of the key, or the fallback when the section or key is missing.
    std::string Get(std::string_view section, std::string_view key, const std::string& fallback) const;

    // Replaces the key's value in place; a missing key is added after the
    // last setting of its section, a missing section at the end of the file.
    void Set(std::string_view section, std::string_view key, const std::string& value);

    std::string Text() const;

private:
    struct Found {
        bool sectionFound = false;
        size_t lastLineOfSection = 0;  // valid when sectionFound
        bool keyFound = false;
        size_t keyLine = 0;            // valid when keyFound
    };
    Found Find(std::string_view section, std::string_view key) const;

    std::vector<std::string> lines_;
    bool endsWithLineEnd_ = true;
};

}  // namespace miragedots::shell
