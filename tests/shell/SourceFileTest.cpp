#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class SourceFileTest : public ShellTest {
protected:
    void ChooseSource(const std::optional<std::string>& name)
    {
        if (name) platform_.Answer(QString::fromStdString(directory_.Path(*name)));
        Click(CommandId::SourceFileButton);
    }
};

TEST_F(SourceFileTest, OpensTheSourceChooser)
{
    ChooseSource(std::nullopt);
    ASSERT_EQ(platform_.requests.size(), 1u);
    const shell::FileDialogRequest& request = platform_.requests[0];
    EXPECT_EQ(request.kind, shell::FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.title, "Source File");
    EXPECT_EQ(request.defaultExtension, "bmp");
    EXPECT_EQ(request.filters.size(), 3u);
    EXPECT_EQ(HintShown(), "Select source image file. (Must be Targa or 16 color BMP)");
    EXPECT_EQ(Focused(), CommandId::SourceFileButton);
}

TEST_F(SourceFileTest, DepthMappingFollowsTheSourceTypeAndViewingMode)
{
    struct Case {
        const char* name;
        CommandId viewing;
        DepthMapping mapping;
        CommandId checked;
        bool targa;
    };
    const Case cases[] = {
        {"map.bmp", CommandId::Diverging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"map.tga", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, true},
        {"map.TGA", CommandId::Converging, DepthMapping::MaximizeDepth, CommandId::MaximizeDepth, true},
        {"MAP.Tga", CommandId::Diverging, DepthMapping::MaximizeQuality, CommandId::MaximizeQuality, true},
        {"map.bmp", CommandId::Converging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"map.tgax", CommandId::Converging, DepthMapping::MaximizeDepth, CommandId::MaximizeDepth, true},
        {"tga", CommandId::Diverging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
        {"dir.tga/map", CommandId::Diverging, DepthMapping::MaximizeLevels, CommandId::MaximizeLevels, false},
    };
    for (const Case& c : cases) {
        Choose(c.viewing);
        Choose(c.mapping == DepthMapping::MaximizeDepth ? CommandId::MaximizeLevels : CommandId::MaximizeDepth);
        ChooseSource(c.name);
        EXPECT_EQ(settings().sourceIsTarga, c.targa) << c.name;
        EXPECT_EQ(settings().depthMapping, c.mapping) << c.name;
        EXPECT_EQ(shellState().depthFactorActive, c.targa) << c.name;
        for (CommandId item : {CommandId::MaximizeLevels, CommandId::MaximizeQuality, CommandId::MaximizeDepth}) {
            EXPECT_EQ(ItemChecked(item), item == c.checked) << c.name;
            EXPECT_TRUE(ItemEnabled(item)) << c.name;
        }
    }
}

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
    int changed = 0;
    for (int y = 21; y < 42; ++y)
        for (int x = 172; x < 348; ++x) changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 50);
}

}  // namespace
}  // namespace miragedots::testing
