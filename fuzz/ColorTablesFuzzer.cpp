// Fuzz target: LoadColorTables over arbitrary text. Input: the style, the
// destination kind, the source's row order, the favoured background colour,
// the tables to start from, a read to fail and a seed; then the colour file.

#include "colorfiles/ColorTableLoader.h"
#include "fuzz/FuzzSupport.h"
#include "imagefiles/TargaFormat.h"
#include "io/MemoryFile.h"

using namespace miragedots;

namespace {

OutputStyle StyleOf(uint8_t byte)
{
    switch (byte % 8) {
    case 6:
        return OutputStyle::RandomColorRds;
    case 7:
        return byte & 8 ? OutputStyle::BlackWhiteRds : OutputStyle::DualImageStereogram;
    default:
        return OutputStyle::CustomColorRds;  // mostly: the style that reads the file
    }
}

bool AllLevels(const ColorTables& tables)
{
    for (const auto* table : {&tables.red, &tables.green, &tables.blue})
        for (uint16_t entry : *table)
            if (entry > 255) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputBytes input(data, size);
    const uint8_t styleByte = input.Byte();
    const uint8_t flags = input.Byte();
    const uint8_t fault = input.Byte();
    const uint16_t seed = input.U16();

    SourceImageInfo source;
    source.kind = flags & 2 ? SourceKind::Targa : SourceKind::Bmp;
    source.targaHeader[targa::header::imageDescriptor] = flags & 4 ? targa::kTopDown : 0;
    ColorLoadContext context;
    context.style = StyleOf(styleByte);
    context.destinationIsTarga = (flags & 1) != 0;
    context.source = &source;
    context.backgroundChoice = static_cast<BaseColor>(flags >> 4);
    context.backgroundChoiceActive = (flags & 8) != 0;

    MemoryFileSystem files;
    files.Put("colors.mdc", input.Rest());
    files.FailReadCall(fault >= 240 ? fault - 239 : 0);
    RandomGenerator random;
    random.SeedRandom(seed);
    ColorTables tables;
    if (styleByte & 0x80) ResetColorTables(tables);  // as a run leaves them

    const Status loaded = LoadColorTables(files, "colors.mdc", context, random, tables);
    if (!loaded) FUZZ_CHECK(loaded.message().caption == "Color File Error" && !loaded.message().text.empty());
    FUZZ_CHECK(AllLevels(tables));
    return 0;
}
