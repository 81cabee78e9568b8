/*
 * Shows one room file scaled to fit the screen, with its name and objective as a title. With the
 * collision option it also tints the special cells and marks the map's objects with outlines, dots
 * and labels. Map and markings share one scaled node, so they are placed in map coordinates; sizes
 * meant to stay constant on screen are multiplied by the inverse scale. init() must load the map
 * and create that node before the marking methods run, as they use both unchecked. A room that
 * fails to load still gives a working scene, whose title says so.
 */
#include "game/devscenes/RoomViewer.h"

#include "game/world/IsoHelper.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <algorithm>

using engine::Color4F;
using engine::Vec2;

namespace
{

// Tall wall pictures rise above the map's diamond by up to this much.
constexpr float kWallHeadroom = 256;
constexpr float kLabelPoints = 20; // on screen, whatever the room's scale

// The tints are about half transparent, so the floor stays visible under them.
const Color4F kWallTint(0.9f, 0.1f, 0.1f, 0.45f);
const Color4F kSpikeTint(1.0f, 0.55f, 0.0f, 0.5f);
const Color4F kSlowTint(0.2f, 0.6f, 1.0f, 0.45f);
const Color4F kPlate(0.06f, 0.04f, 0.1f, 0.82f);

Color4F groupColour(const std::string& group)
{
    if (group == "Teleporter") return {0.3f, 1.0f, 0.4f, 1};
    if (group == "Exit") return {1.0f, 1.0f, 0.2f, 1};
    if (group == "Enemy") return {1.0f, 0.3f, 0.3f, 1};
    if (group == "Sweets") return {1.0f, 0.5f, 0.9f, 1};
    if (group == "Health") return {1.0f, 0.2f, 0.5f, 1};
    if (group == "Chest") return {1.0f, 0.75f, 0.2f, 1};
    if (group == "Boss" || group == "Ghosts") return {0.7f, 0.4f, 1.0f, 1};
    // Groups not listed above are still drawn, in a neutral light grey.
    return {0.9f, 0.9f, 0.9f, 1};
}

// What the game reads of an object, in a few words.
std::string describe(const std::string& group, const engine::ValueMap& object)
{
    auto attr = [&](const char* key) { return Helper::GetMapObjectAttribute(object, key); };
    std::string text = group + ": " + attr("name");
    if (group == "Enemy")
    {
        // The object numbers its kinds from 1: with `types` 2 it is read through type1, count1,
        // type2 and count2. If these hold 0, 3, 4 and 1, the text ends in " 0 x3, 4 x1".
        const int types = engine::valueAt(object, "types").asInt();
        for (int t = 1; t <= types; ++t)
        {
            const std::string n = std::to_string(t);
            text += (t == 1 ? " " : ", ") + attr(("type" + n).c_str()) + " x" + attr(("count" + n).c_str());
        }
    }
    else if (group == "Sweets")
        text += " x" + attr("count");
    else if (group == "Health")
        text += " " + attr("rate") + "%";
    else if (group == "Chest")
        text += " tier " + attr("type") + ", " + attr("rate") + "%";
    return text;
}

} // namespace

engine::Scene* RoomViewer::scene(const std::string& file, bool showCollision)
{
    RoomViewer* viewer = create(file, showCollision);
    if (!viewer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(viewer);
    return scene;
}

RoomViewer* RoomViewer::create(const std::string& file, bool showCollision)
{
    return engine::createAutoreleased<RoomViewer>(file, showCollision);
}

bool RoomViewer::init(const std::string& file, bool showCollision)
{
    if (!engine::Layer::init()) return false;
    engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();
    // Far below the room, which is added at 0, so it serves as the backdrop.
    addChild(engine::LayerColor::create(engine::Color4B{24, 16, 36, 255}), -10);

    const std::string shown = file.empty() ? std::string("(no room named)") : file;
    mMap = file.empty() ? nullptr : engine::TMXTiledMap::create(file);
    std::string title = shown;
    if (!mMap)
    {
        // The loader has logged why; the viewer says so on screen too.
        title += ": cannot be loaded";
    }
    else
    {
        // Hiding affects the picture alone; tintCells() still reads the layer's tiles and shows
        // them as a tint.
        if (engine::TMXLayer* collision = mMap->getLayer("collision")) collision->setVisible(false);
        if (engine::TMXObjectGroup* info = mMap->getObjectGroup("Level info");
            info && !info->getObjects().empty())
        {
            const engine::ValueMap& first = info->getObjects().front().asValueMap();
            title += "   " + Helper::GetMapObjectAttribute(first, "Objective") + ": " +
                     Helper::GetMapObjectAttribute(first, "Type");
        }
        else
        {
            title += "   (no \"Level info\")";
        }

        // Fit the room (and the walls rising above it) into the view below the title.
        const engine::Size content = mMap->getContentSize();
        const float titleBand = 70;
        // At least 1, so an empty map does not cause a division by zero below.
        const float boxW = std::max(content.width, 1.f), boxH = std::max(content.height + kWallHeadroom, 1.f);
        // The tighter direction decides, less a small margin. A 2048 x 1024 map in a 1920 x 1080
        // view has a box of 2048 x 1280; the ratios are 0.94 and 0.79, so the scale is 0.79 *
        // 0.96, about 0.76.
        const float scale = std::min(visible.width / boxW, (visible.height - titleBand) / boxH) * 0.96f;
        mRoom = engine::Node::create();
        mRoom->setScale(scale);
        const Vec2 viewCentre = origin + Vec2(visible.width * 0.5f, (visible.height - titleBand) * 0.5f);
        // Moves from the centre of the view back by half the scaled box, which gives the room's
        // lower left corner. The headroom is part of the box, so the map sits low and its walls
        // rise into the space above. In the example above, with the origin at 0, the corner lands
        // near (184, 20).
        mRoom->setPosition(viewCentre - Vec2(boxW * 0.5f, boxH * 0.5f) * scale);
        addChild(mRoom.get());
        mRoom->addChild(mMap.get());

        if (showCollision)
        {
            engine::DrawNode* canvas = engine::DrawNode::create();
            mRoom->addChild(canvas, 1);
            tintCells(canvas);
            // The inverse cancels the node's scale: at 0.76 a label is made about 26 points high
            // and appears as 20.
            markObjects(canvas, 1 / scale);
        }
    }

    // A label that cannot be made costs the title, not the viewer.
    if (engine::Label* label = engine::Label::createWithTTF(title, "Arial", 40))
    {
        label->setAnchorPoint(Vec2(0.5f, 1));
        label->setPosition(origin + Vec2(visible.width * 0.5f, visible.height - 12));
        label->setColor(engine::Color3B{236, 228, 210});
        addChild(label, 5);
    }
    return true;
}

void RoomViewer::tintCells(engine::DrawNode* canvas)
{
    const engine::Size mapSize = mMap->getMapSize();
    const engine::Size tile = mMap->getTileSize();
    const Vec2 halfW(tile.width * 0.5f, 0), halfH(0, tile.height * 0.5f);
    const std::pair<const char*, Color4F> layers[] = {
        {"collision", kWallTint}, {"spike", kSpikeTint}, {"time", kSlowTint}};
    // Drawn in this order, so on a cell found in several layers the later tint blends over the
    // earlier one.
    for (const auto& [name, colour] : layers)
    {
        const engine::TMXLayer* layer = mMap->getLayer(name);
        if (!layer) continue;
        for (int r = 0; r < static_cast<int>(mapSize.height); ++r)
            for (int c = 0; c < static_cast<int>(mapSize.width); ++c)
            {
                // A tile id of 0 marks an empty cell in a TMX layer.
                if (!layer->getTileGIDAt(c, r)) continue;
                const Vec2 centre =
                    Helper::GridIndexToPos(Vec2(static_cast<float>(c), static_cast<float>(r)), mMap.get());
                // Left, bottom, right and top of the cell's diamond, going round so the polygon
                // does not cross itself.
                const Vec2 corners[4] = {centre - halfW, centre - halfH, centre + halfW, centre + halfH};
                canvas->drawPolygon(corners, 4, colour, 0, colour);
            }
    }
}

void RoomViewer::markObjects(engine::DrawNode* canvas, float labelScale)
{
    const engine::Size mapSize = mMap->getMapSize();
    const engine::Size tile = mMap->getTileSize();
    const float th = tile.height;
    const Vec2 top(mapSize.width * tile.width * 0.5f, mapSize.height * th);
    // One column further goes right and down, one row further goes left and down. Object
    // coordinates count a tile's height as one cell along both axes, so with 128 x 64 tiles x 128
    // and y 64 mean two columns and one row: 2 * (64, -32) + (-64, -32) = (64, -96) from the top.
    const Vec2 column(tile.width * 0.5f, -th * 0.5f), row(-tile.width * 0.5f, -th * 0.5f);
    // Objects arrive with y flipped into the map's y-up space; undo that to find the
    // cells an object covers.
    auto corner = [&](float x, float yDown) { return top + column * (x / th) + row * (yDown / th); };

    // Labels stand on dark plates in a light shade of their group's colour: straight on
    // the tints (red walls, orange spikes) a red label could not be read.
    engine::DrawNode* plates = engine::DrawNode::create();
    // Plates and labels share this z, and the plates are added first, so they lie under the text.
    mRoom->addChild(plates, 2);
    for (const auto& group : mMap->getObjectGroups())
    {
        const std::string& groupName = group->getGroupName();
        if (groupName == "Level info") continue; // shown in the title
        const Color4F colour = groupColour(groupName);
        for (const engine::Value& value : group->getObjects())
        {
            const engine::ValueMap& object = value.asValueMap();
            const float x = engine::valueAt(object, "x").asFloat();
            const float w = engine::valueAt(object, "width").asFloat();
            const float h = engine::valueAt(object, "height").asFloat();
            // The height is subtracted as well, because the flipped y belongs to the object's
            // lower edge. In a map 640 high, a stored y of 480 with height 64 gives 96 from the
            // top.
            const float yDown = mapSize.height * th - engine::valueAt(object, "y").asFloat() - h;
            // A rectangle in the map file becomes a slanted parallelogram along the tile axes.
            const Vec2 outline[4] = {corner(x, yDown), corner(x + w, yDown), corner(x + w, yDown + h),
                                     corner(x, yDown + h)};
            canvas->drawPolygon(outline, 4, Color4F(colour.r, colour.g, colour.b, 0.12f), 3 * labelScale,
                                colour);
            // The dot's place comes from the shared helper, not from corner(), so it need not be
            // the middle of the outline.
            const Vec2 at = Helper::GetIsoGridPos(object, mMap.get());
            canvas->drawDot(at, 6 * labelScale, colour);

            engine::Label* label =
                engine::Label::createWithTTF(describe(groupName, object), "Arial", kLabelPoints * labelScale);
            // The outline and the dot are already drawn and stay without a label.
            if (!label) continue;
            // Mixes the channel with white: 0 becomes 140 and 1 becomes 255, so even a dark
            // channel stays readable on the plate.
            auto light = [](float c)
            { return static_cast<uint8_t>(std::min(255.0f, (c * 0.45f + 0.55f) * 255)); };
            label->setColor(engine::Color3B{light(colour.r), light(colour.g), light(colour.b)});
            label->setAnchorPoint(Vec2(0.5f, 0));
            label->setPosition(at + Vec2(0, 8 * labelScale));
            const engine::Size size = label->getContentSize();
            const float pad = 4 * labelScale;
            // The label's position is its bottom centre, so half the width leads to its left edge.
            // The plate reaches a full pad beyond the text at the sides and half a pad above and
            // below.
            const Vec2 low = label->getPosition() - Vec2(size.width * 0.5f + pad, pad * 0.5f);
            plates->drawSolidRect(low, low + Vec2(size.width + 2 * pad, size.height + pad), kPlate);
            mRoom->addChild(label, 2);
        }
    }
}
