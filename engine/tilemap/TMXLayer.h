#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine
{

class TMXMapInfo;
struct TMXLayerInfo;

// One tile layer of a map. Tiles are drawn back to front (isometric maps by
// column + row, orthogonal ones row by row); tiles outside the visible area are
// skipped. Tile images taller than the map's tiles grow upwards from their cell.
class TMXLayer : public Node
{
public:
    static TMXLayer* create(const TMXMapInfo& map, const TMXLayerInfo& layer);
    bool init(const TMXMapInfo& map, const TMXLayerInfo& layer);

    const std::string& getLayerName() const { return mLayerName; }
    Size getLayerSize() const { return {static_cast<float>(mCols), static_cast<float>(mRows)}; }
    // Tile id at (column, row) without flip bits; 0 when empty or outside.
    uint32_t getTileGIDAt(const Vec2& colRow) const;
    // Inline: collision probes read thousands of cells a frame.
    uint32_t getTileGIDAt(int col, int row) const
    {
        if (col < 0 || row < 0 || col >= mCols || row >= mRows) return 0;
        return mGids[static_cast<size_t>(row) * mCols + col] & kGidMask;
    }
    const ValueMap& getProperties() const { return mProperties; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    static constexpr uint32_t kGidMask = 0x1fffffffu; // the map's flip bits off

    struct TileQuad
    {
        const Texture* texture;
        Vertex v[4]; // local space
        Rect bounds;
    };
    std::string mLayerName;
    int mCols = 0, mRows = 0;
    std::vector<uint32_t> mGids;
    ValueMap mProperties;
    std::vector<TileQuad> mQuads;
    std::vector<RefPtr<Texture>> mTextures;
    std::vector<Vertex> mScratch;
};

} // namespace engine
