#include <gtest/gtest.h>

#include <unistd.h>

#include "io/FileNames.h"
#include "job/GenerateRequest.h"
#include "job/SourceKinds.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

const Message kMustDiffer{"MIRAGEDOTS", "Source, Destination, and Background files must be different"};
const Message kLikeSource{"MIRAGEDOTS",
                          "Destination file must be same type as Source.\n"
                          "A BMP source makes BMP, PNG or WebP files, a Targa source Targa, PNG or WebP files, "
                          "a PNG, PGM, PPM, PFM, JPEG or WebP source PNG, WebP or Targa files."};
const Message kLikeBackground{"MIRAGEDOTS",
                              "Destination file must be same type as Background.\n"
                              "A BMP background goes with BMP, PNG or WebP files, a Targa background with Targa, "
                              "PNG or WebP files, a PNG background with PNG or WebP files."};

GenerationSettings Paths(const std::string& source, const std::string& destination,
                         const std::string& background = "", OutputStyle style = OutputStyle::BlackWhiteRds)
{
    GenerationSettings settings;
    settings.outputStyle = style;
    settings.sourcePath = source;
    settings.destinationPath = destination;
    settings.backgroundPath = background;
    settings.sourceIsTarga = IsTargaName(source);
    settings.destinationIsTarga = IsTargaName(destination);
    settings.backgroundIsTarga = IsTargaName(background);
    settings.sourceIsDepthImage = IsDepthImageName(source);
    settings.destinationIsPng = IsPngName(destination);
    settings.backgroundIsPng = IsPngName(background);
    settings.destinationIsWebp = IsWebpName(destination);
    return settings;
}

TEST(GenerateRequestTest, NamesAndKindsAreChecked)
{
    struct Case {
        GenerationSettings settings;
        std::optional<Message> refusal;
    };
    const Case cases[] = {
        {Paths("", ""), kMustDiffer},  // nothing chosen yet
        {Paths("/d/a.bmp", "/d/a.bmp"), kMustDiffer},
        {Paths("/d/a.bmp", "/d/b.bmp", "/d/a.bmp"), kMustDiffer},
        {Paths("/d/a.bmp", "/d/b.bmp", "/d/b.bmp"), kMustDiffer},
        {Paths("/d/a.bmp", "/d/A.bmp"), std::nullopt},  // names are case-sensitive here
        {Paths("/d/a.bmp", "/d/b.tga"), kLikeSource},
        {Paths("/d/a.tga", "/d/b.bmp"), kLikeSource},
        {Paths("/d/a.TGA", "/d/b.tga"), std::nullopt},
        {Paths("/d/a.bmp", "/d/b.tga", "/d/c.tga", OutputStyle::DualImageStereogram), std::nullopt},
        {Paths("/d/a.bmp", "/d/b.bmp", "/d/c.tga", OutputStyle::DualImageStereogram), kLikeBackground},
        // Any source makes a PNG; the new sources make PNG or Targa files.
        {Paths("/d/a.bmp", "/d/b.PNG"), std::nullopt},
        {Paths("/d/a.tga", "/d/b.png"), std::nullopt},
        {Paths("/d/a.png", "/d/b.png"), std::nullopt},
        {Paths("/d/a.pgm", "/d/b.tga"), std::nullopt},
        {Paths("/d/a.Ppm", "/d/b.tga"), std::nullopt},
        {Paths("/d/a.pfm", "/d/b.png"), std::nullopt},
        {Paths("/d/a.png", "/d/b.bmp"), kLikeSource},
        {Paths("/d/a.pfm", "/d/b.bmp"), kLikeSource},
        {Paths("/d/a.png.bmp", "/d/b.tga"), kLikeSource},
        {Paths("/d/a.jpg", "/d/b.tga"), std::nullopt},
        {Paths("/d/a.JPEG", "/d/b.png"), std::nullopt},
        {Paths("/d/a.jpeg", "/d/b.bmp"), kLikeSource},
        // A PNG background goes with a PNG destination only; BMP and Targa
        // backgrounds as ever, or with a PNG destination.
        {Paths("/d/a.png", "/d/b.png", "/d/c.png", OutputStyle::DualImageStereogram), std::nullopt},
        {Paths("/d/a.png", "/d/b.tga", "/d/c.png", OutputStyle::DualImageStereogram), kLikeBackground},
        {Paths("/d/a.png", "/d/b.bmp", "/d/c.png", OutputStyle::DualImageStereogram), kLikeBackground},
        {Paths("/d/a.bmp", "/d/b.png", "/d/c.tga", OutputStyle::DualImageStereogram), std::nullopt},
        // Any source makes a WebP, as it makes a PNG, and any background
        // goes with it; a name that merely holds "webp" is none.
        {Paths("/d/a.bmp", "/d/b.webp"), std::nullopt},
        {Paths("/d/a.TGA", "/d/b.WebP"), std::nullopt},
        {Paths("/d/a.pfm", "/d/b.webp"), std::nullopt},
        {Paths("/d/a.png", "/d/b.webp.bmp"), kLikeSource},
        {Paths("/d/a.png", "/d/b.webp", "/d/c.png", OutputStyle::DualImageStereogram), std::nullopt},
        {Paths("/d/a.bmp", "/d/b.webp", "/d/c.tga", OutputStyle::DualImageStereogram), std::nullopt},
        {Paths("/d/a.tga", "/d/b.webp", "/d/c.bmp", OutputStyle::DualImageStereogram), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckGenerateRequest(c.settings), c.refusal)
            << c.settings.sourcePath << " -> " << c.settings.destinationPath;
    }
}

// A PNG, PGM/PPM or PFM depth map is told by its content whatever its
// name: the destinations it goes with, its default mapping and whether the
// Depth Factor applies follow from that. BMP and Targa files keep the name
// rule: a source named ".TGA" goes with Targa destinations. A file that
// cannot be read is judged by its name.
TEST(GenerateRequestTest, SourcesOfTodaysKindsAreToldByTheirContent)
{
    const auto text = [](const std::string& t) { return testing::Bytes(t.begin(), t.end()); };
    const testing::Bytes pgm = text("P5\n2 2\n255\n\1\2\3\4");
    const testing::Bytes pfm = text("Pf\n1 1\n-1.0\n\0\0\0\0");
    const testing::Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'};
    const testing::Bytes bmp = text("BM\0\0\0\0\0\0\0\0\0\0\0\0");
    const testing::Bytes targa = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0};
    struct Case {
        const char* source;
        const testing::Bytes* content;  // null: no such file
        bool depthImage;
        // Expected sourceIsTarga, which follows the name even when the content is of another kind.
        bool targaName;
        const char* accepted;  // destination that goes with it
        const char* refused;   // one that does not
    };
    // The rows set name against content. depth.tga holding PFM data is both a depth image and
    // Targa by name; depth.png holding BMP data is neither, so it goes with out.bmp. Targa data
    // named depth.pgm also goes with out.bmp, since only the name makes a source Targa. The two
    // missing files differ by name alone: .pgm still counts as a depth image, a bare name does
    // not.
    const Case cases[] = {
        {"depth.pnm", &pgm, true, false, "out.tga", "out.bmp"},
        {"depth", &pgm, true, false, "out.tga", "out.bmp"},
        {"depth.bmp", &pgm, true, false, "out.tga", "out.bmp"},
        {"depth.tga", &pfm, true, true, "out.tga", "out.bmp"},
        {"depth.dat", &png, true, false, "out.tga", "out.bmp"},
        {"depth.png", &bmp, false, false, "out.bmp", "out.tga"},
        {"depth.pgm", &targa, false, false, "out.bmp", "out.tga"},
        {"depth.bmp", &targa, false, false, "out.bmp", "out.tga"},
        {"depth.TGA", &bmp, false, true, "out.tga", "out.bmp"},
        {"missing.pgm", nullptr, true, false, "out.tga", "out.bmp"},
        {"missing", nullptr, false, false, "out.bmp", "out.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A new file system for each row, since names such as depth.bmp come back with other
        // content and the missing rows must find nothing.
        MemoryFileSystem files;
        if (c.content != nullptr) files.Put(c.source, *c.content);
        for (const ViewingMode viewing : {ViewingMode::Diverging, ViewingMode::Converging}) {
            GenerationSettings settings = Paths(c.source, c.accepted);
            // Starting from the opposite of the expected value makes the check below pass only if
            // SetSourceKinds really writes the flag.
            settings.sourceIsDepthImage = !c.depthImage;  // whatever the name said
            settings.viewingMode = viewing;
            SetSourceKinds(settings, files);
            EXPECT_EQ(settings.sourceIsDepthImage, c.depthImage);
            EXPECT_EQ(settings.sourceIsTarga, c.targaName);
            EXPECT_EQ(CheckGenerateRequest(settings), std::nullopt);
            // Either flag is enough: PNG data in depth.dat counts as Targa-like through its
            // content, BMP data in depth.TGA through its name.
            const bool targaLike = c.depthImage || c.targaName;
            EXPECT_EQ(TreatedAsTarga(settings), targaLike);
            // Viewing mode matters only for Targa-like sources: depth.dat gets MaximizeQuality
            // when diverging and MaximizeDepth when converging, while depth.png holding BMP data
            // gets MaximizeLevels both times.
            const DepthMapping expected = !targaLike                           ? DepthMapping::MaximizeLevels
                                          : viewing == ViewingMode::Converging ? DepthMapping::MaximizeDepth
                                                                               : DepthMapping::MaximizeQuality;
            EXPECT_EQ(DefaultDepthMappingFor(settings), expected);
            // Path and Targa flag change together. The PNG flag can stay, as both destinations in
            // the table end in .bmp or .tga.
            settings.destinationPath = c.refused;
            settings.destinationIsTarga = IsTargaName(c.refused);
            EXPECT_EQ(CheckGenerateRequest(settings), kLikeSource);
        }
    }
}

// Another spelling of the source, or a link to it, is the same file: writing
// the stereogram there would destroy the depth map.
TEST(GenerateRequestTest, TheSourceIsNeverTheDestinationUnderAnotherName)
{
    testing::TemporaryDirectory dir;
    const std::string source = dir.Path("depth.bmp");
    // The file must exist before the hard link to it can be made.
    testing::WriteWholeFile(source, {'B', 'M'});
    // ASSERT stops the test here if a link cannot be made; otherwise the loop would compare names
    // that lead to no file.
    ASSERT_EQ(::symlink(source.c_str(), dir.Path("symbolic.bmp").c_str()), 0);
    ASSERT_EQ(::link(source.c_str(), dir.Path("hard.bmp").c_str()), 0);

    // All four differ from the source as strings. The hard link is the hardest case: it is an
    // equal directory entry for the same file, so tidying the path or following symbolic links
    // would not reveal it.
    for (const std::string& other : {dir.path() + "/./depth.bmp", dir.path() + "//depth.bmp",
                                     dir.Path("symbolic.bmp"), dir.Path("hard.bmp")}) {
        EXPECT_EQ(CheckGenerateRequest(Paths(source, other)), kMustDiffer) << other;
        // The same file now serves as background, with a source that does not exist. Every name
        // ends in .bmp, so the refusal cannot come from the kind rules.
        EXPECT_EQ(CheckGenerateRequest(Paths(dir.Path("x.bmp"), other, source, OutputStyle::DualImageStereogram)),
                  kMustDiffer)
            << other;
    }
    EXPECT_EQ(CheckGenerateRequest(Paths(source, dir.Path("new.bmp"))), std::nullopt);
}

// The colour file is read before the destination is created: a custom-colour
// run into it would replace it with the stereogram.
TEST(GenerateRequestTest, TheColourFileIsNeverTheDestinationOfACustomColourRun)
{
    const Message kColorFile{"MIRAGEDOTS", "Destination and Color files must be different"};
    testing::TemporaryDirectory dir;
    const std::string colors = dir.Path("colors.mdc");
    testing::WriteWholeFile(colors, {'R', 'E', 'D'});
    ASSERT_EQ(::link(colors.c_str(), dir.Path("hard.bmp").c_str()), 0);

    // depth.bmp is never created: the check does not need the source to exist.
    GenerationSettings settings = Paths(dir.Path("depth.bmp"), colors, "", OutputStyle::CustomColorRds);
    settings.colorFilePath = colors;
    EXPECT_EQ(CheckGenerateRequest(settings), kColorFile);
    // The flags from Paths still hold, as neither colors.mdc nor hard.bmp ends in .tga or .png.
    settings.destinationPath = dir.Path("hard.bmp");
    EXPECT_EQ(CheckGenerateRequest(settings), kColorFile);
    settings.destinationPath = dir.Path("new.bmp");
    EXPECT_EQ(CheckGenerateRequest(settings), std::nullopt);
    // Only the custom-colour style reads the colour file.
    settings.destinationPath = colors;
    // The destination is the colour file again, so the style alone turns the refusal into
    // acceptance.
    settings.outputStyle = OutputStyle::RandomColorRds;
    EXPECT_EQ(CheckGenerateRequest(settings), std::nullopt);
}

TEST(FileNamesTest, TargaNamesAreThoseWhoseExtensionIsTga)
{
    struct Case {
        const char* path;
        bool targa;
    };
    // The extension is what follows the last dot of the last path component, in any case of
    // letters. So x.tga.bmp and /dir.tga/f are not Targa names, a bare .tga is one, and tga
    // without a dot is not.
    for (const Case& c : {Case{"a.tga", true}, Case{"A.TGA", true}, Case{"/x/y.Tga", true}, Case{"x.TGA", true},
                          Case{"x.tgax", false}, Case{"x.tga.bmp", false}, Case{"c.tg", false}, Case{"d.bmp", false},
                          Case{"/dir.tga/f", false}, Case{"", false}, Case{".tga", true}, Case{"tga", false}}) {
        EXPECT_EQ(IsTargaName(c.path), c.targa) << c.path;
    }
    // The display name is the part after the last slash, or the whole name if there is none.
    EXPECT_EQ(DisplayNameOf("/home/me/pictures/depth.bmp"), "depth.bmp");
    EXPECT_EQ(DisplayNameOf("depth.bmp"), "depth.bmp");
}

}  // namespace
}  // namespace miragedots
