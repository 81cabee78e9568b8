// A preview of the test room as the engine draws it (layers in isometric order, tall
// tiles rising from their cell) with the hero, every monster kind, props, pickups and
// projectiles standing in it, cropped to one 1920 x 1080 screen around the hero.
#include "Art.h"

#include "core/ArmatureSampler.h"
#include "core/DungeonTileset.h"

#include <cmath>
#include <map>

using namespace assetgen;

namespace
{

// Ties the map to the measures needed to place things in the image: W and H in tiles, tw and th in
// pixels. The map is held by reference and must outlive this object.
struct RoomCanvas
{
    const TmxMap& map;
    double W, H, tw, th;
    double top; // extra room above the map for tall tiles
    // Map space (y up, origin bottom-left of the map's box) to image pixels.
    Pt toImage(Pt p) const { return {p.x, top + H * th - p.y}; }
};

// The game's position of a map object (see the isometric grid rules): x, y in Tiled units.
Pt objectPosition(const RoomCanvas& rc, double x, double y, double w, double h)
{
    double ey = rc.H * rc.th - y - h; // the loader's y-up conversion
    // Tiled measures both axes of an isometric object in tile heights, so both are divided by th.
    // With 128 x 64 tiles, H = 10 and a point object at (64, 64), fx is 1 and fy is 9, giving the
    // map position (640, 576).
    double fx = x / rc.th, fy = ey / rc.th;
    return {fx * rc.tw / 2 + fy * rc.tw / 2 + w, rc.th * rc.H * 0.5 - fx * rc.th / 2 + fy * rc.th / 2};
}

void drawLayers(Canvas& c, const RoomCanvas& rc, const std::map<uint32_t, Image>& tiles)
{
    for (const auto& layer : rc.map.layers)
    {
        if (!layer.visible) continue;
        std::vector<int> order;
        // A gid of 0 marks an empty cell in a Tiled map and is left out.
        for (int i = 0; i < layer.width * layer.height; ++i)
            if (layer.gids[i]) order.push_back(i);
        // Cells with a smaller column + row lie further back and are painted first, so tall tiles
        // nearer the viewer overlap them. Within one diagonal the order runs left to right.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b)
                         {
                             int ca = a % layer.width, ra = a / layer.width, cb = b % layer.width,
                                 rb = b / layer.width;
                             if (ca + ra != cb + rb) return ca + ra < cb + rb;
                             return ca < cb;
                         });
        for (int i : order)
        {
            auto it = tiles.find(layer.gids[i]);
            if (it == tiles.end()) continue;
            int col = i % layer.width, row = i / layer.width;
            // The bottom-left corner of the cell's box, with y up. In a 10 x 10 map of 128 x 64
            // tiles, cell (0, 0) gives (576, 576), so its top touches the map's top edge at 640.
            Pt origin{rc.tw / 2 * (rc.W + col - row - 1), rc.th / 2 * (2 * rc.H - col - row - 2)};
            // Cairo places a surface by its top-left corner. Adding the picture's own height keeps
            // the bottom edge on the cell, so taller tiles grow upwards.
            Pt img = rc.toImage({origin.x, origin.y + it->second.height()});
            cairo_set_source_surface(c.cr(), it->second.surface(), img.x, img.y);
            cairo_paint_with_alpha(c.cr(), layer.opacity);
        }
    }
}

struct Actor
{
    std::string armature;
    Pt at; // floor point, map space
    int animation = 0;
    double time = 0;
    // Pairs of bone name and frame that replace the armature's own displays, which gives one
    // skeleton several looks.
    std::vector<std::pair<std::string, std::string>> displays;
};

struct Sprite
{
    std::string frame;
    Pt at; // centre, map space
    double scale = 1, rotation = 0, alpha = 1;
};

} // namespace

// Paints the whole room into one image, crops a screen around the hero, applies the overlay to the
// crop and writes both pictures. Returns false if either write fails.
bool writeRoomPreview(Book& book, const std::string& path, std::string& error)
{
    const TmxMap map = testRoom();
    RoomCanvas rc{map, double(map.width), double(map.height), double(map.tileWidth), double(map.tileHeight),
                  400};
    std::map<uint32_t, Image> tiles;
    for (uint32_t id = 0; id < dungeon::TileCount; ++id)
        tiles[id + 1] = drawDungeonTile(id, "crypt");

    Image room(static_cast<int>(rc.W * rc.tw), static_cast<int>(rc.H * rc.th + rc.top));
    Canvas c(room);
    c.rect(0, 0, room.width(), room.height()).fill(hex(0x0d0714));
    drawLayers(c, rc, tiles);

    auto group = [&](const std::string& name) -> const TmxObjectGroup*
    {
        for (const auto& g : map.groups)
            if (g.name == name) return &g;
        return nullptr;
    };
    auto first = [&](const std::string& name)
    {
        // Relies on the map having a group of this name with at least one object, which holds for
        // StartPoint and Exit as used below.
        const TmxObject& o = group(name)->objects.front();
        return objectPosition(rc, o.x, o.y, o.width, o.height);
    };
    Pt hero = first("StartPoint");
    std::vector<Actor> actors = {
        {"playable_character",
         hero,
         0,
         0.1,
         {{"head", "dino_head"}, {"clothes", "dino_clothes"}, {"weapon", "dino_weapon"}}},
        {"portal", first("Exit"), 0, 0.4, {}},
        {"treasure_chest", {hero.x + 430, hero.y - 170}, 0, 0, {}},
        {"Health_pickup", {hero.x - 330, hero.y - 180}, 0, 0.3, {}},
        {"ghost_enemy", {hero.x + 330, hero.y + 60}, 1, 0.2, {}},
        {"ghost_enemy", {hero.x + 520, hero.y + 160}, 1, 0.6, {{"ghost", "type_2_ghost"}}},
        {"ghost_enemy", {hero.x - 600, hero.y + 220}, 0, 0.5, {{"ghost", "type_3_ghost"}}},
        {"lvl2_ghost_enemy", {hero.x - 420, hero.y + 80}, 0, 0.1, {}},
        {"lvl2_ghost_enemy", {hero.x + 700, hero.y - 20}, 1, 0.5, {{"ghost", "spike_tomb"}}},
        {"lvl2_ghost_enemy", {hero.x - 760, hero.y - 120}, 0, 0.3, {{"ghost", "enemy_present"}}},
        {"wisp", {hero.x + 160, hero.y + 300}, 0, 0.2, {}},
        {"wisp",
         {hero.x - 200, hero.y + 330},
         1,
         0.6,
         {{"body", "lvl3_wisp_body"}, {"glow", "lvl3_wisp_glow"}}},
        {"pumpkin_enemy", {hero.x - 160, hero.y - 330}, 1, 0.3, {}},
        {"pumpkin_enemy", {hero.x + 80, hero.y - 420}, 0, 0.1, {{"pumpkin", "type2_pumpkin"}}},
        {"skull_enemy", {hero.x + 560, hero.y + 320}, 0, 0.1, {}},
        {"Boss2", {hero.x - 20, hero.y + 520}, 1, 0.5, {}},
    };
    std::vector<Sprite> sprites = {
        {"ring.png", {hero.x, hero.y + 100}, 1.75, 20, 0.9},
        {"UI_touch.png", {hero.x + 180, hero.y - 120}, 1, 0, 1},
        {"wisp_fireball.png", {hero.x + 90, hero.y + 200}, 1, 30, 1},
        {"lvl3_wisp_fireball.png", {hero.x - 120, hero.y + 250}, 1, 70, 1},
        {"skullcopter_fireball.png", {hero.x + 420, hero.y + 250}, 1, 10, 1},
        {"boss2_fireball.png", {hero.x + 120, hero.y + 420}, 1, 0, 1},
        {"boss2_fireball.png", {hero.x - 140, hero.y + 440}, 1, 40, 1},
        {"slash.png", {hero.x + 330, hero.y + 130}, 1.6, -25, 1},
        {"slash.png", {hero.x + 345, hero.y + 110}, 1.2, 15, 0.8},
        {"3.png", {hero.x + 310, hero.y + 250}, 1, 0, 1},
        {"2.png", {hero.x + 350, hero.y + 250}, 1, 0, 1},
    };
    // Two rows of three sweets: i % 3 picks the column and the integer division i / 3 the row.
    // Sweet 5 (i = 4) lands 200 left of and 170 below the hero, turned by 160 degrees.
    for (int i = 0; i < 6; ++i)
        sprites.push_back({"sweet_" + std::to_string(i + 1) + ".png",
                           {hero.x - 60 + (i % 3) * 60.0 - 200, hero.y - 120 - (i / 3) * 50.0},
                           1,
                           i * 40.0,
                           1});

    // Floor objects draw back to front (lower on screen in front), sprites on top.
    std::stable_sort(actors.begin(), actors.end(),
                     [](const Actor& a, const Actor& b) { return a.at.y > b.at.y; });
    FrameLookup lookup = [&book](const std::string& f) { return book.find(f); };
    for (const auto& actor : actors)
    {
        const ArmArmature* arm = nullptr;
        for (const auto& [file, list] : book.armatureFiles())
            for (const auto& a : list)
                if (a.name == actor.armature) arm = &a;
        // An actor whose armature is not in the book is skipped, so the preview still comes out
        // without it.
        if (!arm) continue;
        ArmatureSampler s(*arm, lookup);
        for (const auto& [boneName, frame] : actor.displays)
            s.setDisplay(boneName, frame);
        Pt p = rc.toImage(actor.at);
        s.draw(c.cr(), s.pose(actor.animation, actor.time), p.x, p.y);
    }
    for (const auto& sp : sprites)
    {
        const Picture* pic = book.find(sp.frame);
        if (!pic) continue;
        Pt p = rc.toImage(sp.at);
        c.save();
        // Moving to the centre first and drawing the picture at minus half its size makes rotation
        // and scale act about the sprite's middle.
        c.translate(p.x, p.y);
        c.rotate(sp.rotation);
        c.scale(sp.scale, sp.scale);
        cairo_set_source_surface(c.cr(), pic->image.surface(), -pic->width() / 2.0, -pic->height() / 2.0);
        cairo_paint_with_alpha(c.cr(), sp.alpha);
        c.restore();
    }

    // One screen around the hero, with the room overlay multiplied on as the game does.
    Pt centre = rc.toImage({hero.x, hero.y + 60});
    Image screen(1920, 1080);
    Canvas sc(screen);
    // Shifts the room so that the chosen centre lands on the middle of the screen, (960, 540).
    cairo_set_source_surface(sc.cr(), room.surface(), 960 - centre.x, 540 - centre.y);
    cairo_paint(sc.cr());
    // The loop below reads it pixel for pixel, so the overlay must cover at least 1920 x 1080.
    const Picture& overlay = book.get("environment_overlay.png");
    // dst * src_colour + dst * (1 - src_alpha)
    Image tinted = overlay.image.clone();
    // Cairo may hold pending drawing, so surfaces are flushed before their pixels are touched
    // directly.
    cairo_surface_flush(tinted.surface());
    cairo_surface_flush(screen.surface());
    unsigned char* dst = cairo_image_surface_get_data(screen.surface());
    const unsigned char* src = cairo_image_surface_get_data(tinted.surface());
    // Rows are stepped by stride, not by width * 4, because cairo may pad them.
    int ds = cairo_image_surface_get_stride(screen.surface()),
        ss = cairo_image_surface_get_stride(tinted.surface());
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
        {
            uint32_t& d = reinterpret_cast<uint32_t*>(dst + y * ds)[x];
            uint32_t s = reinterpret_cast<const uint32_t*>(src + y * ss)[x];
            double a = (s >> 24) / 255.0;
            uint32_t out = 0xff000000u;
            for (int k = 0; k < 3; ++k)
            {
                double sc2 = ((s >> (k * 8)) & 255) / 255.0, dc = ((d >> (k * 8)) & 255) / 255.0;
                // Cairo's colour channels are already multiplied by alpha. With dc = 0.5, sc2 =
                // 0.2 and a = 0.4 this gives 0.1 + 0.3 = 0.4, and a fully transparent overlay
                // pixel leaves the room unchanged.
                double v = dc * sc2 + dc * (1 - a);
                out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)) << (k * 8);
            }
            d = out;
        }
    // Tells cairo that the pixels were changed behind its back, before the surface is used again.
    cairo_surface_mark_dirty(screen.surface());
    // The path must end in a four-character extension: "room.png" also yields "room.full.png", the
    // whole room without the overlay. That second file is written only if the first succeeds.
    return screen.writePng(path, error) &&
           room.writePng(path.substr(0, path.size() - 4) + ".full.png", error);
}
