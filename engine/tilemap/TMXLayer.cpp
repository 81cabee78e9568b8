/*
 * Turns one tile layer of a parsed map into textured quads and draws the ones on screen. init does
 * the costly work once: it sorts the filled cells into draw order, resolves each gid through the
 * map's tilesets to a picture and a rectangle, and stores the corners in the layer's own space.
 * draw then only culls, transforms and batches those quads, reusing one vertex buffer between
 * frames. The raw gids are kept beside the quads for lookups by cell.
 */
#include "engine/tilemap/TMXLayer.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXMapInfo.h"

#include <algorithm>
#include <set>

namespace engine
{

TMXLayer* TMXLayer::create(const TMXMapInfo& map, const TMXLayerInfo& layer)
{
    return createAutoreleased<TMXLayer>(map, layer);
}

bool TMXLayer::init(const TMXMapInfo& map, const TMXLayerInfo& layer)
{
    if (!Node::init()) return false;
    mLayerName = layer.name;
    mCols = layer.width;
    mRows = layer.height;
    mGids = layer.gids;
    mProperties = layer.properties;
    setVisible(layer.visible);
    setOpacity(static_cast<uint8_t>(std::clamp(layer.opacity, 0.f, 1.f) * 255.f));
    setCascadeOpacityEnabled(true);

    const Size ts = map.getTileSize();
    const bool iso = map.getOrientation() == "isometric";
    const int W = map.getWidth(), H = map.getHeight();
    setContentSize(Size(W * ts.width, H * ts.height));

    // Draw order: isometric maps back to front by diagonal, then by column.
    std::vector<int> order;
    order.reserve(mGids.size());
    for (int i = 0; i < static_cast<int>(mGids.size()); ++i)
        if (mGids[i] & TMXMapInfo::GID_MASK) order.push_back(i);
    if (iso)
    {
        // Cells on one diagonal share column + row, so (0,2), (1,1) and (2,0) follow each other in
        // that order, after the cells of diagonal 1.
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b)
                         {
                             int ca = a % mCols, ra = a / mCols, cb = b % mCols, rb = b / mCols;
                             if (ca + ra != cb + rb) return ca + ra < cb + rb;
                             return ca < cb;
                         });
    }

    std::set<std::string> reportedMissing;
    mQuads.reserve(order.size());
    for (int index : order)
    {
        uint32_t raw = mGids[index];
        uint32_t gid = raw & TMXMapInfo::GID_MASK;
        const TMXTilesetInfo* tileset = map.tilesetForGid(gid);
        TMXTileInfo tile;
        // A gid that resolves to no tile gets no quad, but it stays in mGids and getTileGIDAt
        // still reports it.
        if (!tileset || !tileset->tileFor(gid - tileset->firstGid, tile)) continue;
        Texture* texture = Director::get().getTextureCache().addImage(tile.image);
        if (!texture)
        {
            if (reportedMissing.insert(tile.image).second)
                log("tile map layer \"%s\": tile picture %s is missing", mLayerName.c_str(),
                    tile.image.c_str());
            continue;
        }
        // TileQuad holds a bare pointer; this RefPtr list keeps the texture alive as long as the
        // layer.
        if (std::find(mTextures.begin(), mTextures.end(), texture) == mTextures.end())
            mTextures.emplace_back(texture);

        int c = index % mCols, r = index / mCols;
        // Row 0 is the top of the map while y grows upwards here, hence the flip by H. On a 10 x
        // 10 isometric map with 64 x 32 tiles, cell (0,0) lands at (288, 288) and cell (9,9) at
        // (288, 0).
        Vec2 origin;
        if (iso)
            origin = Vec2(ts.width / 2 * (W + c - r - 1), ts.height / 2 * (2 * H - c - r - 2));
        else
            origin = Vec2(c * ts.width, (H - r - 1) * ts.height);
        origin += Vec2(tileset->tileOffset.x + layer.offset.x, -tileset->tileOffset.y - layer.offset.y);

        float w = tile.rect.size.width, h = tile.rect.size.height;
        float tw = static_cast<float>(texture->getPixelsWide()),
              th = static_cast<float>(texture->getPixelsHigh());
        float u0 = tile.rect.getMinX() / tw, u1 = tile.rect.getMaxX() / tw;
        float v0 = tile.rect.getMinY() / th, v1 = tile.rect.getMaxY() / th; // v0 = top of the picture
        if (raw & TMXMapInfo::FLIP_H) std::swap(u0, u1);
        if (raw & TMXMapInfo::FLIP_V) std::swap(v0, v1);

        TileQuad q{};
        q.texture = texture;
        q.v[0] = {origin, Color4B::WHITE, {u0, v1}};
        q.v[1] = {origin + Vec2(w, 0), Color4B::WHITE, {u1, v1}};
        q.v[2] = {origin + Vec2(0, h), Color4B::WHITE, {u0, v0}};
        q.v[3] = {origin + Vec2(w, h), Color4B::WHITE, {u1, v0}};
        q.bounds = Rect(origin, Size(w, h));
        mQuads.push_back(q);
    }
    // Four vertices per quad is the most one frame can need, so draw does not have to grow the
    // buffer.
    mScratch.reserve(mQuads.size() * 4);
    return true;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& colRow) const
{
    // The header keeps its own copy of the mask for the inline lookup; the two must stay equal.
    static_assert(kGidMask == TMXMapInfo::GID_MASK);
    return getTileGIDAt(static_cast<int>(colRow.x), static_cast<int>(colRow.y));
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (mQuads.empty()) return;
    // The visible screen in this layer's space, to skip tiles nobody can see.
    Director& director = Director::get();
    Rect screen(director.getVisibleOrigin(), director.getVisibleSize());
    Rect visible = transform.inverse().applyToRect(screen);

    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    const Texture* current = nullptr;
    mScratch.clear();
    // Sends the run gathered so far as one call. Draw order must hold, so only neighbouring quads
    // with the same texture share a call. The first flush, with no texture yet, finds the buffer
    // empty and draws nothing.
    auto flushRun = [&]()
    {
        if (!mScratch.empty())
            renderer.drawQuads(current, mScratch.data(), mScratch.size() / 4, getBlendFunc());
        mScratch.clear();
    };
    for (const TileQuad& q : mQuads)
    {
        if (!q.bounds.intersectsRect(visible)) continue;
        if (q.texture != current)
        {
            flushRun();
            current = q.texture;
        }
        for (const Vertex& v : q.v)
            mScratch.push_back({transform.apply(v.position), tint, v.texCoord});
    }
    flushRun();
}

} // namespace engine
