/*
 * Clicks the Source File button with scripted answers and checks what the choice does to the
 * settings, the menu and the picture of the panel. A chosen name travels from ChooseSource through
 * the scripted platform into settings() and shellState(), where the kind of source and the viewing
 * mode at that moment settle the depth mapping. A cancelled choice applies the same rule to the
 * name already held. The later tests read pixels from PanelImage(), either counting them inside
 * fixed rectangles or comparing them with a box that BoxWith paints by itself.
 */
#include <QPainter>

#include "shell/PanelDrawing.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class SourceFileTest : public ShellTest {
protected:
    // Names are taken inside the fixture's own directory and need no file behind them. With no
    // name nothing is queued, and the tests count on the chooser then coming back cancelled. The
    // answer has to be queued before the click, since the click is what opens the chooser.
    void ChooseSource(const std::optional<std::string>& name)
    {
        if (name) platform_.Answer(QString::fromStdString(directory_.Path(*name)));
        Click(CommandId::SourceFileButton);
    }
};

// A cancelled choice is enough here, as the platform records the request either way. The hint and
// the focus are read after the click has been dealt with.
TEST_F(SourceFileTest, OpensTheSourceChooser)
{
    ChooseSource(std::nullopt);
    ASSERT_EQ(platform_.requests.size(), 1u);
    const shell::FileDialogRequest& request = platform_.requests[0];
    EXPECT_EQ(request.kind, shell::FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.title, "Source File");
    EXPECT_EQ(request.defaultExtension, "bmp");
    ASSERT_EQ(request.filters.size(), 5u);
    EXPECT_EQ(request.filters[2].description, "TGA Files (*.TGA)");
    EXPECT_EQ(request.filters[3].description, "Depth maps (*.png *.pgm *.ppm *.pfm *.jpg *.jpeg *.webp)");
    EXPECT_EQ(request.filters[3].patterns, "*.png;*.pgm;*.ppm;*.pfm;*.jpg;*.jpeg;*.webp");
    EXPECT_EQ(HintShown(), "Select source image file. (16 color BMP, Targa, PNG, PGM/PPM or PFM)");
    EXPECT_EQ(Focused(), CommandId::SourceFileButton);
}

TEST_F(SourceFileTest, DepthMappingFollowsTheSourceTypeAndViewingMode)
{
    // For a BMP the expected mapping is MaximizeLevels in both viewing modes; for Targa and depth
    // images it is MaximizeQuality when diverging and MaximizeDepth when converging. `checked` is
    // the menu item of that same mapping.
    struct Case {
        const char* name;
        CommandId viewing;
        DepthMapping mapping;
        CommandId checked;
        bool targa;
        bool depthImage = false;  // PNG, PGM, PPM or PFM: treated as Targa
        const char* content = nullptr;  // the file's first bytes; null: no file, judged by its name
    };
    // Without a file the last extension decides, in upper or lower case: "MAP.Tga" is Targa, but
    // "map.tga.bmp", a bare "tga" and "dir.tga/map" are not. Row order matters, since a file
    // written for one row stays in the directory for the rows after it. The "map.png" row without
    // content must come before the one that writes "BM" under that name, or it would be judged by
    // that content and no longer count as a depth image.
    const Case cases[] = {
        {"map.bmp", CommandId::Diverging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"map.tga", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, true},
        {"map.TGA", CommandId::Converging, DepthMapping::MaximizeDepth, CommandId::MaximizeDepth, true},
        {"MAP.Tga", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, true},
        {"map.bmp", CommandId::Converging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"map.tgax", CommandId::Converging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"map.tga.bmp", CommandId::Converging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"tga", CommandId::Diverging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"dir.tga/map", CommandId::Diverging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"map.png", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, false, true},
        {"map.PGM", CommandId::Converging, DepthMapping::MaximizeDepth, CommandId::MaximizeDepth, false, true},
        {"map.ppm", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, false, true},
        {"map.pfm", CommandId::Converging, DepthMapping::MaximizeDepth, CommandId::MaximizeDepth, false, true},
        {"map.png.bmp", CommandId::Diverging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        // A file there is told by its content, a PNG, PGM/PPM or PFM one
        // whatever its name; BMP and Targa keep the ".TGA" name rule.
        {"depth.pnm", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, false, true,
         "P5\n2 2\n255\n"},
        {"depth.data", CommandId::Converging, DepthMapping::MaximizeDepth, CommandId::MaximizeDepth, false, true,
         "Pf\n2 2\n-1.0\n"},
        {"shot.bmp", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, false, true,
         "\x89PNG\r\n\x1a\n"},
        {"pgm.tga", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, true, true,
         "P2\n2 2\n255\n"},
        {"map.png", CommandId::Diverging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false, false,
         "BM"},
        {"map.pgm", CommandId::Converging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false, false,
         "\x01\x01\x01"},
        {"map.TGA", CommandId::Converging, DepthMapping::MaximizeDepth, CommandId::MaximizeDepth, true, false, "BM"},
    };
    for (const Case& c : cases) {
        Choose(c.viewing);
        // Starts from a mapping other than the expected one, so that a match proves the choice set
        // it: a row expecting MaximizeDepth starts from MaximizeLevels, the others from
        // MaximizeDepth.
        Choose(c.mapping == DepthMapping::MaximizeDepth ? CommandId::MaximizeLevels : CommandId::MaximizeDepth);
        if (c.content != nullptr) {
            // Built from a C string, so a row's content ends at its first zero byte.
            const std::string content(c.content);
            WriteWholeFile(directory_.Path(c.name), Bytes(content.begin(), content.end()));
        }
        ChooseSource(c.name);
        EXPECT_EQ(settings().sourceIsTarga, c.targa) << c.name;
        EXPECT_EQ(settings().depthMapping, c.mapping) << c.name;
        EXPECT_EQ(settings().sourceIsDepthImage, c.depthImage) << c.name;
        // Either flag is enough to make the Depth Factor active; "pgm.tga" sets both, Targa by its
        // name and depth image by its content.
        EXPECT_EQ(shellState().depthFactorActive, c.targa || c.depthImage) << c.name;
        for (CommandId item : {CommandId::MaximizeLevels, CommandId::MaximizeQuality, CommandId::MaximizeDepth}) {
            EXPECT_EQ(ItemChecked(item), item == c.checked) << c.name;
            EXPECT_TRUE(ItemEnabled(item)) << c.name;
        }
    }
}

// The Targa file first gets MaximizeQuality. After the switch to converging, a cancelled choice
// keeps the path but works the mapping out again, which now gives MaximizeDepth.
TEST_F(SourceFileTest, CancelReappliesTheRuleWithTheCurrentViewingMode)
{
    ChooseSource("map.tga");
    EXPECT_EQ(settings().depthMapping, DepthMapping::MaximizeQuality);
    Choose(CommandId::Converging);
    ChooseSource(std::nullopt);
    EXPECT_EQ(settings().sourcePath, directory_.Path("map.tga"));
    EXPECT_EQ(settings().depthMapping, DepthMapping::MaximizeDepth);
    EXPECT_TRUE(ItemChecked(CommandId::MaximizeDepth));
    EXPECT_TRUE(ItemEnabled(CommandId::ViewSource));
}

// The rule runs on a cancel even with no path held: an empty name is no Targa, so the
// MaximizeQuality picked by hand gives way to MaximizeLevels.
TEST_F(SourceFileTest, CancelWithoutASourceKeepsViewGreyedAndLevels)
{
    Choose(CommandId::MaximizeQuality);
    ChooseSource(std::nullopt);
    EXPECT_TRUE(settings().sourcePath.empty());
    EXPECT_FALSE(settings().sourceIsTarga);
    EXPECT_EQ(settings().depthMapping, DepthMapping::MaximizeLevels);
    EXPECT_FALSE(ItemEnabled(CommandId::ViewSource));
}

TEST_F(SourceFileTest, StoresPathNameAndFolderAndEnablesView)
{
    ChooseSource("maps/hills.bmp");
    EXPECT_EQ(settings().sourcePath, directory_.Path("maps/hills.bmp"));
    EXPECT_EQ(shellState().sourceName, "hills.bmp");
    EXPECT_EQ(shellState().settings.sourceDirectory, directory_.Path("maps"));
    EXPECT_TRUE(ItemEnabled(CommandId::ViewSource));
    EXPECT_EQ(Focused(), CommandId::SourceFileButton);
}

TEST_F(SourceFileTest, DepthFactorLabelFollowsTheSourceType)
{
    // Takes a new picture of the panel at each call and counts the pixels of the palette's Dark
    // colour where the label stands. The mask drops the alpha bits, so colours alone are compared.
    // More than 10 such pixels among the 88 x 13 looked at count as greyed text.
    const auto depthLabelIsGreyed = [this] {
        const QImage image = PanelImage();
        const QRgb shadow = panel().palette().color(QPalette::Dark).rgb() & RGB_MASK;
        int greyed = 0;
        for (int y = 197; y < 210; ++y)
            for (int x = 172; x < 260; ++x) greyed += (image.pixel(x, y) & RGB_MASK) == shadow ? 1 : 0;
        return greyed > 10;
    };
    EXPECT_TRUE(depthLabelIsGreyed());
    ChooseSource("map.tga");
    EXPECT_FALSE(depthLabelIsGreyed());
    ChooseSource("map.bmp");
    EXPECT_TRUE(depthLabelIsGreyed());
}

TEST_F(SourceFileTest, NameBoxShowsTheChosenName)
{
    const QImage before = PanelImage();
    ChooseSource("hills.bmp");
    const QImage after = PanelImage();
    // Counts over the inside of the source box, 176 x 21 pixels. Asking for more than 50 changed
    // ones leaves the exact shapes of the letters open; the ellipsis test below compares those.
    int changed = 0;
    for (int y = 21; y < 42; ++y)
        for (int x = 172; x < 348; ++x) changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 50);
}

// The source box (left, top, right, bottom) = (171, 20, 348, 42): the text
// starts at (176, 25), and everything inside the frame ends at x = 347.
constexpr int kBoxLeft = 171, kBoxTop = 20, kBoxRight = 348, kBoxBottom = 42;
constexpr int kTextX = kBoxLeft + 5, kTextY = kBoxTop + 5;

// The inside of the source box as the panel shows it with `text` drawn in
// it, made apart from the panel with the same drawing step.
QImage BoxWith(const QString& text, const QFont& font, const QColor& face, const QImage& like)
{
    // Takes size and format from the panel's picture, because QImage's == finds images of
    // different formats unequal even when they look the same.
    QImage image(like.size(), like.format());
    image.fill(face);
    QPainter painter(&image);
    shell::DrawOpaqueText(painter, {kTextX, kTextY}, text, font, Qt::black, face);
    painter.end();
    // Leaves the frame out: 176 x 21 pixels from (172, 21), the same cut that the ellipsis test
    // takes from the panel.
    return image.copy(kBoxLeft + 1, kBoxTop + 1, kBoxRight - kBoxLeft - 1, kBoxBottom - kBoxTop - 1);
}

// A name too long for its box is cut short with "…" inside the frame; a
// name that fits is shown whole.
TEST_F(SourceFileTest, LongNamesAreCutShortWithAnEllipsisInsideTheBox)
{
    const QString ellipsis(QChar(0x2026));
    const QFont& font = panel().labelFont();
    const QColor face = panel().palette().color(QPalette::Button);
    const QFontMetrics metrics(font);
    // 348 - 1 - 176 = 171 pixels for the text.
    const int room = kBoxRight - 1 - kTextX;  // up to the frame, not over it

    ChooseSource("hills.bmp");
    QImage image = PanelImage();
    // Holds `image` by reference, so after the second choice it cuts from the new picture.
    const auto box = [&] { return image.copy(kBoxLeft + 1, kBoxTop + 1, kBoxRight - kBoxLeft - 1, kBoxBottom - kBoxTop - 1); };
    // A short name comes first to show that BoxWith paints exactly as the panel does; the search
    // below rests on that.
    EXPECT_EQ(box(), BoxWith("hills.bmp", font, face, image));

    const QString name = "a-depth-map-whose-name-goes-on-and-on-far-past-the-end-of-its-box.bmp";
    ASSERT_GT(metrics.horizontalAdvance(name), room);
    // Taken while the short name is still shown, to compare the frame with later.
    const QImage before = PanelImage();
    ChooseSource(name.toStdString());
    image = PanelImage();
    // The number of characters kept is found by painting each possible start of the name with the
    // ellipsis until one equals the box. It stays -1 if none does.
    int kept = -1;
    for (int k = 0; k < name.size() && kept < 0; ++k)
        if (box() == BoxWith(name.left(k) + ellipsis, font, face, image)) kept = k;
    ASSERT_GE(kept, 0) << "the box shows no start of the name followed by an ellipsis";
    // Two bounds hold the cut in place: the kept text with its ellipsis fits the room, and two
    // more characters would not. If 20 were kept, 22 must be too wide, which leaves one character
    // of slack.
    EXPECT_LE(metrics.horizontalAdvance(name.left(kept) + ellipsis), room);
    // Cut where the room ends, not long before.
    EXPECT_GT(metrics.horizontalAdvance(name.left(kept + 2) + ellipsis), room) << kept;
    // The frame and what lies right of it are as they were.
    for (int y = kBoxTop; y <= kBoxBottom; ++y)
        for (int x = kBoxRight; x < kBoxRight + 12; ++x)
            ASSERT_EQ(image.pixel(x, y), before.pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace miragedots::testing
