#include "ModelCompleteness.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace miragedots {
namespace {

struct Property {
    bool list = false;
    int countSize = 0;  // bytes of a list's count
    int size = 0;       // bytes of a scalar or a list item
    bool isSigned = false;
    bool vertexIndices = false;  // a face's list of vertex indices
};

struct Element {
    std::string name;
    unsigned long long count = 0;
    std::vector<Property> properties;
};

// What the walk over the elements found.
struct Walk {
    bool whole = true;
    bool indexPast = false;
    unsigned long long vertices = 0;

    void Index(long long index)
    {
        if (index < 0 || static_cast<unsigned long long>(index) >= vertices) indexPast = true;
    }
};

bool IsSigned(const std::string& type)
{
    return type == "char" || type == "int8" || type == "short" || type == "int16" || type == "int" || type == "int32";
}

// An item of 1, 2 or 4 bytes as an integer.
long long ItemOf(const uint8_t* p, int size, bool littleEndian, bool isSigned)
{
    uint32_t bits = 0;
    for (int i = 0; i < size; ++i) bits = bits << 8 | p[littleEndian ? size - 1 - i : i];
    if (!isSigned) return bits;
    const int shift = 32 - 8 * size;
    return static_cast<int32_t>(bits << shift) >> shift;
}

int SizeOf(const std::string& type)
{
    if (type == "char" || type == "uchar" || type == "int8" || type == "uint8") return 1;
    if (type == "short" || type == "ushort" || type == "int16" || type == "uint16") return 2;
    if (type == "int" || type == "uint" || type == "float" || type == "int32" || type == "uint32" || type == "float32")
        return 4;
    if (type == "double" || type == "float64") return 8;
    return 0;
}

// A list's count in binary, of 1, 2 or 4 bytes (an 8-byte count is no
// count a file holds).
bool ReadCount(const uint8_t* p, int size, bool littleEndian, unsigned long long& count)
{
    if (size > 4) return false;
    count = 0;
    for (int i = 0; i < size; ++i) {
        const int byte = littleEndian ? size - 1 - i : i;
        count = count << 8 | p[byte];
    }
    return true;
}

void BinaryWalk(const std::vector<Element>& elements, const uint8_t* data, size_t size, bool littleEndian, Walk& walk)
{
    size_t at = 0;
    for (const Element& element : elements) {
        for (unsigned long long i = 0; i < element.count; ++i) {
            for (const Property& p : element.properties) {
                if (!p.list) {
                    if (size - at < static_cast<size_t>(p.size)) return void(walk.whole = false);
                    at += static_cast<size_t>(p.size);
                    continue;
                }
                unsigned long long items = 0;
                if (size - at < static_cast<size_t>(p.countSize) || !ReadCount(data + at, p.countSize, littleEndian, items))
                    return void(walk.whole = false);
                at += static_cast<size_t>(p.countSize);
                if (items > (size - at) / static_cast<size_t>(p.size)) return void(walk.whole = false);
                if (p.vertexIndices && p.size <= 4) {
                    for (unsigned long long k = 0; k < items; ++k)
                        walk.Index(ItemOf(data + at + k * static_cast<size_t>(p.size), p.size, littleEndian, p.isSigned));
                }
                at += static_cast<size_t>(items) * static_cast<size_t>(p.size);
            }
        }
    }
}

// Whether `word` is a number as a PLY file writes one: a decimal with an
// optional sign, point and exponent, or nan, inf or infinity. By hand, as
// strtod reads by the locale, which the window sets.
bool IsNumber(const std::string& word)
{
    size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
    std::string rest = word.substr(i);
    for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (rest == "nan" || rest == "inf" || rest == "infinity") return true;
    const auto digits = [&] {
        const size_t from = i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
        return i - from;
    };
    size_t mantissa = digits();
    if (i < word.size() && word[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == word.size();
}

// Whether `word` is an integer, with a sign when `sign`: `value` then holds
// it (as far as it goes).
bool IsInteger(const std::string& word, bool sign, long long& value)
{
    const size_t from = sign && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    if (from == word.size() || word.find_first_not_of("0123456789", from) != std::string::npos) return false;
    value = std::strtoll(word.c_str(), nullptr, 10);
    return true;
}

// assimp reads ASCII data a line for each instance of an element, and takes
// the memory for a list's count as it reads the count, before it looks for
// the items: a line out of step with the header (a vertex line short of a
// coordinate) had it read a later number as a face's count, and ask for
// gigabytes. So each instance must be a line of its own holding its words
// and no more (separated by spaces or tabs, the line ended by "\n" or
// "\r\n"), each a number as a whole, a list's count and a face's vertex
// indices integers: then assimp reads every line as its words say, and no
// count asks for more than its line holds.
void AsciiWalk(const std::vector<Element>& elements, const uint8_t* data, size_t size, Walk& walk)
{
    size_t at = 0;
    std::vector<std::string> words;
    const auto nextLine = [&] {
        if (at >= size) return false;
        size_t end = at;
        while (end < size && data[end] != '\n') ++end;
        const size_t stop = end > at && data[end - 1] == '\r' ? end - 1 : end;
        words.clear();
        for (size_t i = at; i < stop;) {
            if (data[i] == ' ' || data[i] == '\t') {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < stop && data[i] != ' ' && data[i] != '\t') ++i;
            words.emplace_back(reinterpret_cast<const char*>(data) + start, i - start);
        }
        at = end + 1;
        return true;
    };
    for (const Element& element : elements) {
        for (unsigned long long i = 0; i < element.count; ++i) {
            if (!nextLine()) return void(walk.whole = false);
            size_t w = 0;
            for (const Property& p : element.properties) {
                if (w == words.size()) return void(walk.whole = false);
                const std::string& word = words[w++];
                if (!p.list) {
                    if (!IsNumber(word)) return void(walk.whole = false);
                    continue;
                }
                long long items = 0;
                if (!IsInteger(word, false, items) || items < 0 || static_cast<unsigned long long>(items) > words.size() - w)
                    return void(walk.whole = false);
                for (long long k = 0; k < items; ++k) {
                    const std::string& item = words[w++];
                    long long index = 0;
                    if (p.vertexIndices ? !IsInteger(item, true, index) : !IsNumber(item)) return void(walk.whole = false);
                    if (p.vertexIndices) walk.Index(index);
                }
            }
            if (w != words.size()) return void(walk.whole = false);
        }
    }
}

}  // namespace

ModelFileVerdict CheckPly(const uint8_t* bytes, size_t size, bool namedPly)
{
    const bool startsPly = size >= 3 && std::memcmp(bytes, "ply", 3) == 0;
    if (!startsPly && !namedPly) return ModelFileVerdict::Sound;
    if (size < 4 || !startsPly || (bytes[3] != '\n' && bytes[3] != '\r')) return ModelFileVerdict::Damaged;
    // From here on the file claims to be PLY: a header that is not one is
    // refused here (assimp's reader can loop for ever on some).
    const std::string start(reinterpret_cast<const char*>(bytes), std::min<size_t>(size, 65536));
    const size_t end = start.find("\nend_header");
    if (end == std::string::npos) return ModelFileVerdict::Damaged;
    // "end_header" ends its line: the data start right after it.
    size_t data = end + std::strlen("\nend_header");
    if (start.compare(data, 2, "\r\n") == 0) data += 2;
    else if (start.compare(data, 1, "\n") == 0) data += 1;
    else return ModelFileVerdict::Damaged;

    // Plain text: printable characters, spaces and line ends.
    for (size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(start[i]);
        if ((c < 32 || c > 126) && c != '\n' && c != '\r' && c != '\t') return ModelFileVerdict::Damaged;
    }
    std::istringstream header(start.substr(0, end));
    std::string line;
    std::getline(header, line);  // "ply"
    std::string format;
    std::vector<Element> elements;
    while (std::getline(header, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) return ModelFileVerdict::Damaged;
        if (word == "comment" || word == "obj_info") continue;
        // Every other line holds its words and no more.
        const auto ends = [&words] {
            std::string more;
            return !(words >> more);
        };
        if (word == "format") {
            std::string version;
            if (!format.empty() || !(words >> format >> version) || !ends()) return ModelFileVerdict::Damaged;
        } else if (word == "element") {
            Element element;
            std::string name;
            if (!(words >> name >> element.count) || !ends()) return ModelFileVerdict::Damaged;
            element.name = name;
            elements.push_back(element);
        } else if (word == "property") {
            if (elements.empty()) return ModelFileVerdict::Damaged;
            Property p;
            std::string type;
            words >> type;
            if (type == "list") {
                std::string countType, itemType;
                words >> countType >> itemType;
                p.list = true;
                p.countSize = SizeOf(countType);
                p.size = SizeOf(itemType);
                p.isSigned = IsSigned(itemType);
                if (p.countSize == 0 || p.size == 0) return ModelFileVerdict::Damaged;
            } else {
                p.size = SizeOf(type);
                if (p.size == 0) return ModelFileVerdict::Damaged;
            }
            std::string name;
            if (!(words >> name) || !ends()) return ModelFileVerdict::Damaged;
            p.vertexIndices = p.list && elements.back().name == "face" && (name == "vertex_indices" || name == "vertex_index");
            elements.back().properties.push_back(p);
        } else {
            return ModelFileVerdict::Damaged;
        }
    }
    Walk walk;
    for (const Element& element : elements)
        if (element.name == "vertex") walk.vertices = element.count;
    if (format == "ascii") AsciiWalk(elements, bytes + data, size - data, walk);
    else if (format == "binary_little_endian") BinaryWalk(elements, bytes + data, size - data, true, walk);
    else if (format == "binary_big_endian") BinaryWalk(elements, bytes + data, size - data, false, walk);
    else return ModelFileVerdict::Damaged;
    if (!walk.whole) return ModelFileVerdict::Damaged;
    return walk.indexPast ? ModelFileVerdict::IndexPastVertices : ModelFileVerdict::Sound;
}

bool AsciiStlIsWhole(const uint8_t* bytes, size_t size)
{
    if (size < 5 || std::memcmp(bytes, "solid", 5) != 0) return true;
    if (size >= 84) {
        const uint64_t count = uint64_t(bytes[80]) | uint64_t(bytes[81]) << 8 | uint64_t(bytes[82]) << 16 |
                               uint64_t(bytes[83]) << 24;
        if (size == 84 + 50 * count) return true;  // binary
    }
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const size_t end = text.rfind("endsolid");
    if (end == std::string::npos) return false;
    return text.find("facet", end) == std::string::npos && text.find("vertex", end) == std::string::npos;
}

}  // namespace miragedots
