/*
 * Follows a label from its string, font and box to the texture the renderer makes and the quad it
 * draws. Creating, measuring or drawing a label leads to a text request with a face resolved
 * through the font table; the tests count renders, read the newest request or inspect the
 * submission. The fixture redirects the global resource root, font table and log output, so its
 * tear-down has to put them back for other tests.
 */
#include "engine/assets/FileUtils.h"
#include "engine/assets/FontTable.h"
#include "engine/base/Log.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// The size test must come first: for a shorter string the unsigned subtraction would wrap and
// compare() would throw. Only the tail is compared because resolved paths begin with a root that
// differs between machines.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class LabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Director::get().reset();
        renderer = dynamic_cast<NullRenderer*>(&Director::get().getRenderer());
        ASSERT_NE(renderer, nullptr);
        savedRoot = FileUtils::get().getResourceRoot();
        FileUtils::get().setResourceRoot(TARVOLIN_SOURCE_ASSETS);
        // Reloaded after the root changes, so that faces found under the previous root are not
        // reused.
        FontTable::get().reload();
        // Each line is copied into a string, since the view need not outlive the call. The lambda
        // holds this fixture's address, so it must be unhooked before the fixture is destroyed.
        previousSink = setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override
    {
        // Undone first, so that nothing logged during the rest of the tear-down ends up in this
        // fixture.
        setLogSink(previousSink);
        setLogToStderr(true);
        FileUtils::get().setResourceRoot(savedRoot);
        FontTable::get().reload();
        AutoreleasePool::get().clear();
    }

    // Visits the tree as a frame would, which gives changed labels their chance to render again.
    // The returned span is a view of the renderer's own list, so use it before the next draw.
    std::span<const NullRenderer::Submission> drawTree(Node* root)
    {
        renderer->beginFrame(Color4B::BLACK);
        root->visit(*renderer, AffineTransform::IDENTITY);
        renderer->flush();
        return renderer->getSubmissions();
    }

    NullRenderer* renderer = nullptr;
    std::string savedRoot;
    std::vector<std::string> logLines;
    LogSink previousSink;
};

TEST_F(LabelTest, RendersAgainOnlyWhenTextFontSizeOrBoxChange)
{
    Label* label = Label::create("12", "ChelaOne-Regular.ttf", 48);
    EXPECT_EQ(label->getRenderCount(), 1u);
    Texture* first = label->getTexture();
    ASSERT_NE(first, nullptr);

    // Frames, colour, opacity and the same text again cost nothing.
    for (int i = 0; i < 3; ++i)
        drawTree(label);
    label->setString("12");
    label->setTextColor(Color4B(0, 0, 0, 255));
    label->setColor(Color3B::RED);
    label->setOpacity(10);
    drawTree(label);
    EXPECT_EQ(label->getRenderCount(), 1u);
    EXPECT_EQ(label->getTexture(), first);

    struct Change
    {
        const char* what;
        void (*apply)(Label*);
    };
    // Applied one after another to the same label, so each entry must differ from the state left
    // by those before it, or no new render would be due.
    const Change changes[] = {
        {"text", [](Label* l) { l->setString("13"); }},
        {"size", [](Label* l) { l->setFontSize(64); }},
        {"font", [](Label* l) { l->setFontName("Arial"); }},
        {"box", [](Label* l) { l->setDimensions(300, 0); }},
        {"alignment", [](Label* l) { l->setHorizontalAlignment(TextHAlignment::RIGHT); }},
    };
    unsigned expected = 1;
    for (const Change& c : changes)
    {
        c.apply(label);
        drawTree(label);
        // The second draw finds nothing changed. Only one render per entry may be counted, so the
        // count climbs from 2 to 6.
        drawTree(label);
        EXPECT_EQ(label->getRenderCount(), ++expected) << c.what;
    }
}

TEST_F(LabelTest, ContentSizeIsMeasuredTextOrTheBox)
{
    // The null renderer measures 0.55 x size per character, 1.2 x size per line.
    Label* line = Label::create("abcd", "Arial", 20);
    // Four characters at 0.55 x 20 = 11 each make 44; one line is 1.2 x 20 = 24 high.
    EXPECT_NEAR(line->getContentSize().width, 44, 0.5f);
    EXPECT_NEAR(line->getContentSize().height, 24, 0.5f);
    line->setString("ab\nabcdef");
    // The longest line decides the width: 6 x 11 = 66, and two lines make 48. No draw happens in
    // between, so asking for the size must bring it up to date.
    EXPECT_NEAR(line->getContentSize().width, 66, 0.5f) << "measured at once for layout code";
    EXPECT_NEAR(line->getContentSize().height, 48, 0.5f);

    Label* boxed = Label::create("reward", "ChelaOne-Regular.ttf", 65, Size(300, 80), TextHAlignment::RIGHT);
    EXPECT_EQ(boxed->getContentSize(), Size(300, 80));
    // Takes the newest request, so no other label may render between creating this one and reading
    // it.
    const TextRequest& request = renderer->getTextRequests().back();
    EXPECT_EQ(request.dimensions, Size(300, 80));
    EXPECT_EQ(request.hAlign, TextHAlignment::RIGHT);
    EXPECT_EQ(request.text, "reward");

    // A box with no height takes the text's height.
    Label* wide = Label::create("x", "Arial", 10, Size(200, 0));
    EXPECT_EQ(wide->getContentSize().width, 200);
    EXPECT_NEAR(wide->getContentSize().height, 12, 0.5f);

    // Empty text draws nothing but keeps its box.
    Label* empty = Label::create("", "Arial", 45, Size(100, 40));
    EXPECT_EQ(empty->getContentSize(), Size(100, 40));
    EXPECT_TRUE(drawTree(empty).empty());
}

TEST_F(LabelTest, FontNamesResolveToShippedFaces)
{
    struct Case
    {
        const char* asked;
        const char* face;
    };
    const Case cases[] = {
        {"ChelaOne-Regular.ttf", "fonts/LeckerliOne-Regular.ttf"},
        {"Arial", "fonts/LiberationSans-Regular.ttf"},
        {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans.ttf"}, // a shipped file by its own name
        {"NoSuchFace.ttf", "fonts/LiberationSans-Regular.ttf"},
    };
    for (const Case& c : cases)
    {
        // The text goes beyond ASCII, and every request must name the DejaVu fallback, even when
        // the face asked for is DejaVu itself.
        Label::create("Ça coûte ∞", c.asked, 30);
        const TextRequest& request = renderer->getTextRequests().back();
        EXPECT_TRUE(endsWith(request.fontPath, c.face)) << c.asked << " -> " << request.fontPath;
        EXPECT_TRUE(std::filesystem::exists(request.fontPath)) << request.fontPath;
        EXPECT_TRUE(endsWith(request.fallbackPath, "fonts/DejaVuSans.ttf")) << request.fallbackPath;
    }
    // The unknown name is reported once, however often it is asked for.
    Label::create("again", "NoSuchFace.ttf", 30);
    // The loop above asked for the unknown face once and the line before asks again, so a report
    // per request would give 2.
    size_t reports = 0;
    for (const auto& line : logLines)
        reports += line.find("NoSuchFace.ttf") != std::string::npos;
    EXPECT_EQ(reports, 1u);
}

TEST_F(LabelTest, MalformedFontTableFallsBackToBuiltInFaces)
{
    const std::filesystem::path dir =
        std::filesystem::path(TARVOLIN_BINARY_DIR) / "test_label_fonts" / "fonts";
    std::filesystem::create_directories(dir);
    // The file goes into a fonts folder and the root is set to its parent, because the table is
    // looked up as fonts/fonts.json below the root.
    ASSERT_TRUE(FileUtils::writeStringToFile((dir / "fonts.json").string(), "{\"faces\": [broken"));
    FileUtils::get().setResourceRoot(dir.parent_path().string());

    std::string path = FontTable::get().resolve("Arial");
    // The built-in table still knows a face for Arial, but no such file exists here, so the result
    // is empty and not a path that cannot be opened.
    EXPECT_EQ(path, "") << "no face files under this root";
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines[0].find("fonts/fonts.json"), std::string::npos) << logLines[0];
    // Labels still work: the backend uses its default face.
    Label* label = Label::create("still here", "Arial", 24);
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelTest, DrawsTextColourTimesNodeColourAndCascadedOpacity)
{
    Node* parent = Node::create();
    // Without this the parent's 128 would stay on the parent and the label would draw at full
    // opacity.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Label* label = Label::create("Hi", "Arial", 24);
    parent->addChild(label);
    label->setTextColor(Color4B(200, 100, 255, 255));
    label->setColor(Color3B(255, 255, 0));
    label->setPosition(100, 100);

    auto subs = drawTree(parent);
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].command.texture, label->getTexture());
    const Vertex& v = subs[0].vertices[0];
    // Each channel is text colour x node colour / 255: red 200 x 255 / 255 = 200, and blue 255 x 0
    // / 255 = 0.
    EXPECT_EQ(v.color.r, 200);
    EXPECT_EQ(v.color.g, 100);
    EXPECT_EQ(v.color.b, 0);
    EXPECT_NEAR(v.color.a, 128, 1);
    // Anchored in the middle: the quad is centred on the position.
    const Size size = label->getContentSize();
    // Vertex 0 lies on the left edge and vertex 3 on the top one. "Hi" measures about 26.4 by
    // 28.8, which puts them near x = 86.8 and y = 114.4.
    EXPECT_NEAR(subs[0].vertices[0].position.x, 100 - size.width / 2, 1e-3f);
    EXPECT_NEAR(subs[0].vertices[3].position.y, 100 + size.height / 2, 1e-3f);
}

} // namespace
