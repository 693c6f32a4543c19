#include "ModelCompleteness.h"

#include <algorithm>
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
};

struct Element {
    unsigned long long count = 0;
    std::vector<Property> properties;
};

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

bool BinaryHolds(const std::vector<Element>& elements, const uint8_t* data, size_t size, bool littleEndian)
{
    size_t at = 0;
    for (const Element& element : elements) {
        for (unsigned long long i = 0; i < element.count; ++i) {
            for (const Property& p : element.properties) {
                if (!p.list) {
                    if (size - at < static_cast<size_t>(p.size)) return false;
                    at += static_cast<size_t>(p.size);
                    continue;
                }
                unsigned long long items = 0;
                if (size - at < static_cast<size_t>(p.countSize) || !ReadCount(data + at, p.countSize, littleEndian, items))
                    return false;
                at += static_cast<size_t>(p.countSize);
                if (items > (size - at) / static_cast<size_t>(p.size)) return false;
                at += static_cast<size_t>(items) * static_cast<size_t>(p.size);
            }
        }
    }
    return true;
}

bool AsciiHolds(const std::vector<Element>& elements, const uint8_t* data, size_t size)
{
    size_t at = 0;
    const auto nextToken = [&](std::string& token) {
        while (at < size && std::strchr(" \t\r\n", data[at]) != nullptr) ++at;
        if (at >= size) return false;
        const size_t start = at;
        while (at < size && std::strchr(" \t\r\n", data[at]) == nullptr) ++at;
        token.assign(reinterpret_cast<const char*>(data) + start, at - start);
        return true;
    };
    std::string token;
    for (const Element& element : elements) {
        for (unsigned long long i = 0; i < element.count; ++i) {
            for (const Property& p : element.properties) {
                if (!nextToken(token)) return false;
                if (!p.list) continue;
                unsigned long long items = 0;
                try {
                    items = std::stoull(token);
                } catch (...) {
                    return true;  // not a count: assimp judges it
                }
                for (unsigned long long k = 0; k < items; ++k)
                    if (!nextToken(token)) return false;
            }
        }
    }
    return true;
}

}  // namespace

bool PlyHoldsItsElements(const uint8_t* bytes, size_t size, bool namedPly)
{
    const bool startsPly = size >= 3 && std::memcmp(bytes, "ply", 3) == 0;
    if (!startsPly && !namedPly) return true;
    if (size < 4 || !startsPly || (bytes[3] != '\n' && bytes[3] != '\r')) return false;
    // From here on the file claims to be PLY: a header that is not one is
    // refused here (assimp's reader can loop for ever on some).
    const std::string start(reinterpret_cast<const char*>(bytes), std::min<size_t>(size, 65536));
    const size_t end = start.find("\nend_header");
    if (end == std::string::npos) return false;
    size_t data = start.find('\n', end + 1);
    if (data == std::string::npos) return false;
    ++data;

    // Plain text: printable characters, spaces and line ends.
    for (size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(start[i]);
        if ((c < 32 || c > 126) && c != '\n' && c != '\r' && c != '\t') return false;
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
        if (!(words >> word)) return false;
        if (word == "comment" || word == "obj_info") continue;
        // Every other line holds its words and no more.
        const auto ends = [&words] {
            std::string more;
            return !(words >> more);
        };
        if (word == "format") {
            std::string version;
            if (!format.empty() || !(words >> format >> version) || !ends()) return false;
        } else if (word == "element") {
            Element element;
            std::string name;
            if (!(words >> name >> element.count) || !ends()) return false;
            elements.push_back(element);
        } else if (word == "property") {
            if (elements.empty()) return false;
            Property p;
            std::string type;
            words >> type;
            if (type == "list") {
                std::string countType, itemType;
                words >> countType >> itemType;
                p.list = true;
                p.countSize = SizeOf(countType);
                p.size = SizeOf(itemType);
                if (p.countSize == 0 || p.size == 0) return false;
            } else {
                p.size = SizeOf(type);
                if (p.size == 0) return false;
            }
            std::string name;
            if (!(words >> name) || !ends()) return false;
            elements.back().properties.push_back(p);
        } else {
            return false;
        }
    }
    if (format == "ascii") return AsciiHolds(elements, bytes + data, size - data);
    if (format == "binary_little_endian") return BinaryHolds(elements, bytes + data, size - data, true);
    if (format == "binary_big_endian") return BinaryHolds(elements, bytes + data, size - data, false);
    return false;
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
