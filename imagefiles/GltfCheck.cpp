/*
 * Checks that the JSON of a glTF file, plain or inside a binary container, is consistent with
 * itself. The JSON text is located first, then parsed into a tree of values, and the tree is
 * walked to compare accessors with their buffer views and to see that meshes refer to accessors
 * that exist. A failure at any stage gives false, with no reason attached.
 */
#include "GltfCheck.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace miragedots {
namespace {

// A JSON value, as little of it as the check needs.
struct Json {
    // Parsing fills only the field that belongs to the kind; the others stay zero or empty, which
    // the checks rely on when a value has an unexpected kind.
    enum class Kind { Null, Number, String, Array, Object, Other } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // Null also for a value that is not an object, since its map is empty. The pointer lasts as
    // long as the tree.
    const Json* Member(const char* name) const
    {
        const auto found = members.find(name);
        return found == members.end() ? nullptr : &found->second;
    }
};

// Parse calls itself for each nested value, so this limit bounds the stack that deeply nested
// input can use.
constexpr int kMostDepth = 64;

// A cursor over text that need not end in a zero byte: reads are guarded by end_, and p_ only
// moves forward.
class Parser {
public:
    Parser(const char* text, size_t size) : p_(text), end_(text + size) {}

    // On failure the value may be left partly filled, so the result must be tested before the tree
    // is used.
    bool Parse(Json& value, int depth = 0)
    {
        if (depth > kMostDepth) return false;
        Skip();
        if (p_ >= end_) return false;
        if (*p_ == '{') {
            ++p_;
            value.kind = Json::Kind::Object;
            Skip();
            if (p_ < end_ && *p_ == '}') return ++p_, true;
            for (;;) {
                std::string name;
                Skip();
                if (!String(name)) return false;
                Skip();
                if (p_ >= end_ || *p_ != ':') return false;
                ++p_;
                Json member;
                if (!Parse(member, depth + 1)) return false;
                // A repeated name replaces the earlier value.
                value.members[name] = std::move(member);
                Skip();
                if (p_ < end_ && *p_ == ',') { ++p_; continue; }
                if (p_ < end_ && *p_ == '}') return ++p_, true;
                return false;
            }
        }
        if (*p_ == '[') {
            ++p_;
            value.kind = Json::Kind::Array;
            Skip();
            if (p_ < end_ && *p_ == ']') return ++p_, true;
            for (;;) {
                Json item;
                if (!Parse(item, depth + 1)) return false;
                value.items.push_back(std::move(item));
                Skip();
                // After a comma another item must follow: in [1,] the next Parse meets the bracket
                // and fails.
                if (p_ < end_ && *p_ == ',') { ++p_; continue; }
                if (p_ < end_ && *p_ == ']') return ++p_, true;
                return false;
            }
        }
        if (*p_ == '"') {
            value.kind = Json::Kind::String;
            return String(value.text);
        }
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) {
            value.kind = Json::Kind::Number;
            // strtod needs a terminated string, which the input may not be, so the characters are
            // copied first; the cursor then advances by as many as were used.
            const std::string digits(p_, static_cast<size_t>(std::min<ptrdiff_t>(end_ - p_, 64)));
            char* stop = nullptr;
            value.number = std::strtod(digits.c_str(), &stop);
            if (stop == digits.c_str()) return false;
            p_ += stop - digits.c_str();
            return true;
        }
        for (const char* word : {"true", "false", "null"}) {
            const size_t n = std::strlen(word);
            if (static_cast<size_t>(end_ - p_) >= n && std::memcmp(p_, word, n) == 0) {
                // A parsed null is Other too, so it counts as present but fails the tests for a
                // number, array or object.
                value.kind = Json::Kind::Other;
                p_ += n;
                return true;
            }
        }
        return false;
    }

    // Call after a successful Parse: anything left besides blanks and zero bytes means the text
    // was more than one JSON value.
    bool AtEnd()
    {
        Skip();
        while (p_ < end_ && *p_ == '\0') ++p_;  // a .glb's JSON chunk may be padded
        return p_ >= end_;
    }

private:
    void Skip()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    // A string's text, escapes kept as written (names in glTF are plain).
    bool String(std::string& out)
    {
        if (p_ >= end_ || *p_ != '"') return false;
        ++p_;
        while (p_ < end_ && *p_ != '"') {
            // Stepping over the backslash keeps an escaped quote from ending the string; the
            // character after it is added as it stands.
            if (*p_ == '\\') {
                if (++p_ >= end_) return false;
            }
            out += *p_++;
        }
        if (p_ >= end_) return false;
        ++p_;
        return true;
    }

    const char* p_;
    const char* end_;
};

// An unknown type gives 0, which makes the element size 0 and so has the accessor refused.
int ComponentBytes(double type)
{
    if (type == 5120 || type == 5121) return 1;
    if (type == 5122 || type == 5123) return 2;
    if (type == 5125 || type == 5126) return 4;
    return 0;
}

int Components(const std::string& type)
{
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4" || type == "MAT2") return 4;
    if (type == "MAT3") return 9;
    if (type == "MAT4") return 16;
    return 0;
}

// The range is tested before the cast, because converting a double that size_t cannot hold is
// undefined. With a count of 3, 2 passes while 3 and 1.5 fail.
bool IsIndex(const Json* value, size_t count)
{
    return value != nullptr && value->kind == Json::Kind::Number && value->number >= 0 &&
           value->number < static_cast<double>(count) && value->number == static_cast<double>(static_cast<size_t>(value->number));
}

bool Sound(const Json& root)
{
    if (root.kind != Json::Kind::Object) return false;
    // Stands in for a missing or mistyped array: its item list is empty, so loops over it do
    // nothing and no index into it passes. It is static because the lambda returns a reference.
    static const Json kNone;
    const auto array = [&](const char* name) -> const Json& {
        const Json* found = root.Member(name);
        return found != nullptr && found->kind == Json::Kind::Array ? *found : kNone;
    };
    const Json& accessors = array("accessors");
    const Json& views = array("bufferViews");
    for (const Json& accessor : accessors.items) {
        const Json* count = accessor.Member("count");
        const Json* type = accessor.Member("type");
        const Json* component = accessor.Member("componentType");
        if (count == nullptr || count->kind != Json::Kind::Number || count->number < 0) return false;
        const Json* view = accessor.Member("bufferView");
        if (view == nullptr) continue;  // all zeros, as many as it says: assimp makes them
        if (!IsIndex(view, views.items.size()) || type == nullptr || component == nullptr) return false;
        // A VEC3 of component type 5126 takes 3 * 4 = 12 bytes, so 100 of them need a view of at
        // least 1200. The product is kept in doubles, so a huge count cannot wrap round to a small
        // size.
        const double element = Components(type->text) * ComponentBytes(component->number);
        const Json* length = views.items[static_cast<size_t>(view->number)].Member("byteLength");
        if (element <= 0 || length == nullptr || length->kind != Json::Kind::Number) return false;
        if (count->number * element > length->number) return false;
    }
    for (const Json& mesh : array("meshes").items) {
        const Json* primitives = mesh.Member("primitives");
        if (primitives == nullptr || primitives->kind != Json::Kind::Array) return false;
        for (const Json& primitive : primitives->items) {
            const Json* attributes = primitive.Member("attributes");
            if (attributes == nullptr || attributes->kind != Json::Kind::Object) return false;
            // A missing POSITION comes back as null, which IsIndex refuses; indices, by contrast,
            // may be absent.
            if (!IsIndex(attributes->Member("POSITION"), accessors.items.size())) return false;
            const Json* indices = primitive.Member("indices");
            if (indices != nullptr && !IsIndex(indices, accessors.items.size())) return false;
        }
    }
    return true;
}

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

bool GltfIsSound(const uint8_t* bytes, size_t size)
{
    const char* json = reinterpret_cast<const char*>(bytes);
    size_t length = size;
    if (size >= 4 && std::memcmp(bytes, "glTF", 4) == 0) {
        // "glTF", version, length, then the JSON chunk: its length, "JSON".
        if (size < 20 || std::memcmp(bytes + 16, "JSON", 4) != 0) return false;
        length = Le32(bytes + 12);
        // The size is at least 20 here, so the subtraction cannot wrap: a 100-byte file has room
        // for a JSON chunk of up to 80 bytes.
        if (length > size - 20) return false;
        json += 20;
    }
    Parser parser(json, length);
    Json root;
    // The order matters: AtEnd looks at where Parse stopped, and Sound needs the complete tree.
    return parser.Parse(root) && parser.AtEnd() && Sound(root);
}

}  // namespace miragedots
