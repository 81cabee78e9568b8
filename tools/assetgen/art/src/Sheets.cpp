/*
 * Draws PNG proof sheets of a finished Book so that its art can be checked by eye. writeSheets
 * drives the run in a fixed order: rest boxes to the console, the room preview, a contact sheet
 * for each atlas, then a pose strip for each armature and a looks sheet where variants are
 * registered. The armature sheets first measure their poses through ArmatureSampler and size their
 * cells from that, so measuring has to come before the Image is created. Failures travel back as
 * false with the text in error, and the first one ends the run.
 */
#include "Art.h"

#include "core/ArmatureSampler.h"
#include "core/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace assetgen;

namespace
{

const Rgba kBack = hex(0x3d2757);
const Rgba kBackAlt = hex(0x35224c);
const Rgba kText = hex(0xf2ead8);

// Fills the whole area with the base colour and then lays 32 px squares over it. Odd rows start at
// x = 32 and even rows at x = 0, with a step of 64, which gives the chequered look.
void checker(Canvas& c, int w, int h)
{
    c.rect(0, 0, w, h).fill(kBack);
    for (int y = 0; y < h; y += 32)
        for (int x = (y / 32) % 2 * 32; x < w; x += 64)
            c.rect(x, y, 32, 32).fill(kBackAlt);
}

std::string stemOf(const std::string& path)
{
    // With no slash in the path, find_last_of returns npos, and npos + 1 wraps to 0, so the whole
    // string is kept. For example "ui/menu.plist" becomes "menu".
    std::string s = path.substr(path.find_last_of('/') + 1);
    size_t dot = s.find(".plist");
    return dot == std::string::npos ? s : s.substr(0, dot);
}

bool contactSheet(Book& book, const Atlas& atlas, const std::string& path, std::string& error)
{
    const int cell = 220, labelH = 30, sheetW = 2200;
    int cols = sheetW / cell;
    std::vector<std::string> names;
    for (const auto& p : atlas.pictures())
        names.push_back(p.name);
    // Aliases get cells of their own after the pictures. The text "alias = target" is both the
    // label and, split again in the loop below, the way to find the picture to draw.
    for (const auto& a : atlas.aliases())
        names.push_back(a.first + " = " + a.second);
    // Rounds up, so 23 names at 10 columns give (23 + 9) / 10 = 3 rows. An empty atlas gives 0,
    // which the max below turns into one blank row.
    int rows = static_cast<int>((names.size() + cols - 1) / cols);
    Image sheet(sheetW, std::max(1, rows) * (cell + labelH) + 40);
    Canvas c(sheet);
    checker(c, sheet.width(), sheet.height());
    c.label(book.labelFont(),
            atlas.plistPath() + "  (" + std::to_string(atlas.page().width()) + "x" +
                std::to_string(atlas.page().height()) + ")",
            10, 28, 22, kText);
    for (size_t i = 0; i < names.size(); ++i)
    {
        int col = static_cast<int>(i % cols), row = static_cast<int>(i / cols);
        double x = col * cell, y = 40 + row * (cell + labelH);
        std::string name = names[i];
        std::string target = name;
        size_t eq = name.find(" = ");
        if (eq != std::string::npos) target = name.substr(eq + 3);
        const Picture* p = atlas.find(target);
        // A name that does not resolve leaves its cell empty, without a label, and the cells after
        // it keep their places.
        if (!p) continue;
        // Shrinks to fit 208 px but never enlarges: a 416 x 100 picture gets 0.5, while a 50 x 50
        // one stays at 1.
        double s = std::min(1.0, (cell - 12.0) / std::max(p->width(), p->height()));
        c.save();
        c.translate(x + cell / 2.0 - p->width() * s / 2, y + cell / 2.0 - p->height() * s / 2);
        c.scale(s, s);
        cairo_set_source_surface(c.cr(), p->image.surface(), 0, 0);
        cairo_paint(c.cr());
        c.restore();
        // The pivot, where a bone holds the picture.
        double px = x + cell / 2.0 - p->width() * s / 2 + p->pivotX * s;
        // The pivot is measured in the picture's own pixels, so it takes the same offset and scale
        // as the picture. The cross is drawn after restore, which keeps its size the same however
        // far the picture was shrunk.
        double py = y + cell / 2.0 - p->height() * s / 2 + p->pivotY * s;
        c.line(px - 4, py, px + 4, py, hex(0xff3060, 0.8), 1.5);
        c.line(px, py - 4, px, py + 4, hex(0xff3060, 0.8), 1.5);
        // The real size is added only when the picture is shown smaller than it is.
        std::string label =
            name + (s < 1 ? " (" + std::to_string(p->width()) + "x" + std::to_string(p->height()) + ")" : "");
        c.label(book.labelFont(), label, x + cell / 2.0, y + cell + 18, 12, kText, 0.5);
    }
    return sheet.writePng(path, error);
}

// Finds one box that holds the rest pose and sampled poses of all the animations, so that each
// cell of a sheet can share one size and one origin.
void armatureCellBounds(const ArmatureSampler& s, double& x0, double& y0, double& x1, double& y1)
{
    bool any = false;
    const auto& a = s.armature();
    // Index -1 stands for the rest pose, which has no duration and is therefore sampled at time 0
    // only.
    for (int anim = -1; anim < static_cast<int>(a.animations.size()); ++anim)
    {
        double d = anim < 0 ? 0 : a.animations[anim].duration;
        // Nine samples, both ends included. A clip of 1.6 s is measured at 0, 0.2, 0.4 and so on
        // up to 1.6; the first eight are the very times a looping strip draws.
        for (int k = 0; k <= 8; ++k)
        {
            double bx0, by0, bx1, by1;
            if (!s.bounds(s.pose(anim, d * k / 8.0), bx0, by0, bx1, by1)) continue;
            // The callers pass uninitialised variables, so the first usable box has to set them
            // before min and max may read them.
            if (!any) x0 = bx0, y0 = by0, x1 = bx1, y1 = by1, any = true;
            x0 = std::min(x0, bx0), y0 = std::min(y0, by0), x1 = std::max(x1, bx1), y1 = std::max(y1, by1);
        }
    }
    // With nothing to measure, a box of 20 by 20 around the origin keeps the cell size above zero.
    // The comma joins both assignments under the one if.
    if (!any) x0 = y0 = -10, x1 = y1 = 10;
}

bool armatureStrip(Book& book, const ArmArmature& a, const std::string& path, std::string& error)
{
    FrameLookup lookup = [&book](const std::string& f) { return book.find(f); };
    ArmatureSampler sampler(a, lookup);
    double x0, y0, x1, y1;
    armatureCellBounds(sampler, x0, y0, x1, y1);
    const int samples = 8, labelW = 230, pad = 16;
    double cw = x1 - x0 + pad * 2, ch = y1 - y0 + pad * 2;
    // Limits the longer side of a cell to 260 px: 400 x 520 units get 0.5 and become 200 x 260.
    // From the next line on, cw and ch are pixels, while x0, y1 and pad stay in armature units.
    double scale = std::min(1.0, 260.0 / std::max(cw, ch));
    cw *= scale, ch *= scale;
    int rows = 1 + static_cast<int>(a.animations.size());
    Image sheet(static_cast<int>(labelW + cw * samples), static_cast<int>(rows * ch + 10));
    Canvas c(sheet);
    checker(c, sheet.width(), sheet.height());
    // Finds where the armature origin lands in a cell. It sits x0 in from the left and y1 down
    // from the top, plus padding, because armature y counts upwards and sheet y downwards. With x0
    // = -40 the origin is 56 units in, times the scale.
    auto cellOrigin = [&](int col, int row, double& ox, double& oy)
    {
        ox = labelW + col * cw + (pad - x0) * scale;
        oy = row * ch + (pad + y1) * scale;
    };
    auto drawPose =
        [&](const ArmatureSampler& s, const std::vector<ArmatureSampler::BonePose>& pose, int col, int row)
    {
        double ox, oy;
        cellOrigin(col, row, ox, oy);
        // The floor point (the armature origin).
        c.line(ox - 10, oy, ox + 10, oy, hex(0xff3060, 0.7), 1.5);
        c.save();
        c.translate(ox, oy);
        c.scale(scale, scale);
        s.draw(c.cr(), pose, 0, 0);
        c.restore();
    };
    c.label(book.labelFont(), a.name + "  rest", 8, ch * 0.5, 15, kText);
    drawPose(sampler, sampler.pose(-1, 0), 0, 0);
    for (size_t i = 0; i < a.animations.size(); ++i)
    {
        const ArmAnimation& an = a.animations[i];
        int row = static_cast<int>(i) + 1;
        char info[64];
        std::snprintf(info, sizeof info, "%.2fs %s", an.duration, an.loop ? "loop" : "once");
        c.label(book.labelFont(), std::to_string(i) + ": " + an.name, 8, row * ch + ch * 0.45, 15, kText);
        c.label(book.labelFont(), info, 8, row * ch + ch * 0.45 + 20, 13, kText);
        for (int k = 0; k < samples; ++k)
        {
            // A loop divides by 8, since its end would repeat its start; a one-shot divides by 7,
            // so that the last column shows the final pose. A one-shot of 1.4 s is drawn at 0, 0.2
            // and so on up to 1.4.
            double t = an.duration * k / (an.loop ? samples : samples - 1);
            drawPose(sampler, sampler.pose(static_cast<int>(i), t), k, row);
        }
    }
    return sheet.writePng(path, error);
}

// Every registered look of an armature in its rest pose, a grid with labels.
bool looksSheet(Book& book, const ArmArmature& a, const std::string& path, std::string& error)
{
    const auto* variants = book.variants(a.name);
    // An armature without registered looks counts as success, and no file is written.
    if (!variants) return true;
    FrameLookup lookup = [&book](const std::string& f) { return book.find(f); };
    ArmatureSampler base(a, lookup);
    double x0, y0, x1, y1;
    armatureCellBounds(base, x0, y0, x1, y1);
    // Tall hats and ears: the cells fit every look.
    for (const auto& variant : *variants)
    {
        // Each look gets a fresh sampler, because displays set for one look would otherwise still
        // be there in the next.
        ArmatureSampler vs(a, lookup);
        for (const auto& [boneName, frame] : variant.displays)
            vs.setDisplay(boneName, frame);
        double bx0, by0, bx1, by1;
        if (!vs.bounds(vs.pose(-1, 0), bx0, by0, bx1, by1)) continue;
        x0 = std::min(x0, bx0), y0 = std::min(y0, by0), x1 = std::max(x1, bx1), y1 = std::max(y1, by1);
    }
    const int pad = 20, labelH = 24, cols = 10;
    double cw = x1 - x0 + pad * 2, ch = y1 - y0 + pad * 2 + labelH;
    int rows = static_cast<int>((variants->size() + cols - 1) / cols);
    Image sheet(static_cast<int>(cw * cols), static_cast<int>(ch * rows));
    Canvas c(sheet);
    checker(c, sheet.width(), sheet.height());
    for (size_t v = 0; v < variants->size(); ++v)
    {
        const auto& variant = (*variants)[v];
        ArmatureSampler vs(a, lookup);
        for (const auto& [boneName, frame] : variant.displays)
            vs.setDisplay(boneName, frame);
        // The same placing as in the strip but at scale 1, so armature units are pixels here. Look
        // 13 goes to column 3, row 1.
        double ox = (v % cols) * cw + pad - x0, oy = (v / cols) * ch + pad + y1;
        c.line(ox - 10, oy, ox + 10, oy, hex(0xff3060, 0.7), 1.5);
        vs.draw(c.cr(), vs.pose(-1, 0), ox, oy);
        c.label(book.labelFont(), variant.label, (v % cols) * cw + cw / 2, (v / cols) * ch + ch - 8, 13,
                kText, 0.5);
    }
    return sheet.writePng(path, error);
}

} // namespace

// Declared ahead because writeSheets calls it before its body appears, and outside the unnamed
// namespace so that both refer to the same function.
void printRestBoxes(Book& book);

bool writeSheets(Book& book, const std::string&, const std::string& sheetDir, std::string& error)
{
    makeDirectories(sheetDir);
    printRestBoxes(book);
    if (!writeRoomPreview(book, sheetDir + "/test_room.preview.png", error)) return false;
    std::printf("preview %s/test_room.preview.png\n", sheetDir.c_str());
    for (const auto& atlas : book.atlases())
    {
        std::string path = sheetDir + "/" + stemOf(atlas->plistPath()) + ".sheet.png";
        if (!contactSheet(book, *atlas, path, error)) return false;
        std::printf("sheet %s\n", path.c_str());
    }
    for (const auto& [file, armatures] : book.armatureFiles())
        for (const auto& a : armatures)
        {
            std::string path = sheetDir + "/" + a.name + ".strip.png";
            if (!armatureStrip(book, a, path, error)) return false;
            std::printf("strip %s\n", path.c_str());
            // Asked here as well as inside looksSheet, so that the console line appears only for a
            // sheet that was really written.
            if (book.variants(a.name))
            {
                std::string looks = sheetDir + "/" + a.name + ".looks.png";
                if (!looksSheet(book, a, looks, error)) return false;
                std::printf("looks %s\n", looks.c_str());
            }
        }
    return true;
}

// Rest boxes (armature space) of every armature, printed for checking the game's fixed offsets.
void printRestBoxes(Book& book)
{
    FrameLookup lookup = [&book](const std::string& f) { return book.find(f); };
    for (const auto& [file, armatures] : book.armatureFiles())
        for (const auto& a : armatures)
        {
            ArmatureSampler s(a, lookup);
            double x0, y0, x1, y1;
            // An armature whose rest pose has no bounds is left out of the list.
            if (s.bounds(s.pose(-1, 0), x0, y0, x1, y1))
                std::printf("rest box %-20s x %7.1f .. %7.1f  y %7.1f .. %7.1f  (%.0f x %.0f)\n",
                            a.name.c_str(), x0, x1, y0, y1, x1 - x0, y1 - y0);
        }
}

// One row a language, one column a frame: the same words in every language side by side,
// each cell on the dungeon purple with the frame's outline, so clipped text shows.
bool writeLanguageSheet(Book& book, const char* pattern, const std::string& path, std::string& error)
{
    // Filled in the order of kLanguages, which lets the row number index both lists later. A
    // missing atlas fails before anything is drawn.
    std::vector<const Atlas*> atlases;
    for (const char* lang : kLanguages)
    {
        const std::string plist = languageAtlas(pattern, lang);
        const Atlas* found = nullptr;
        for (const auto& a : book.atlases())
            if (a->plistPath() == plist) found = a.get();
        if (!found)
        {
            error = "no atlas " + plist;
            return false;
        }
        atlases.push_back(found);
    }
    // The first language decides the columns and their order; the other rows are looked up by
    // those names.
    std::vector<std::string> frames;
    for (const auto& p : atlases[0]->pictures())
        frames.push_back(p.name);
    const double cellW = 620, labelW = 60, top = 40;
    // One scale serves the whole sheet, so that text sizes can be compared between languages. The
    // widest picture sets it: 1200 px wide gives 600 / 1200 = 0.5.
    double scale = 1, cellH = 0;
    for (const Atlas* a : atlases)
        for (const auto& p : a->pictures())
            scale = std::min(scale, (cellW - 20) / p.width());
    // Needs the final scale, so it cannot be merged into the loop above. The extra 36 px cover the
    // 22 px name strip and 14 px of air.
    for (const Atlas* a : atlases)
        for (const auto& p : a->pictures())
            cellH = std::max(cellH, p.height() * scale + 36);
    Image sheet(static_cast<int>(labelW + cellW * frames.size()),
                static_cast<int>(top + cellH * atlases.size()));
    Canvas c(sheet);
    checker(c, sheet.width(), sheet.height());
    char info[64];
    std::snprintf(info, sizeof info, "  (shown at %.2f)", scale);
    c.label(book.labelFont(), std::string(pattern) + info, 10, 28, 22, kText);
    for (size_t row = 0; row < atlases.size(); ++row)
    {
        double y = top + row * cellH;
        c.label(book.labelFont(), kLanguages[row], 12, y + cellH / 2, 24, kText);
        for (size_t col = 0; col < frames.size(); ++col)
        {
            const Picture* p = atlases[row]->find(frames[col]);
            double x = labelW + col * cellW;
            if (row == 0) c.label(book.labelFont(), frames[col], x + cellW / 2, y + 14, 13, kText, 0.5);
            if (!p)
            {
                c.label(book.labelFont(), "MISSING", x + cellW / 2, y + cellH / 2, 20, hex(0xff3060), 0.5);
                continue;
            }
            double w = p->width() * scale, h = p->height() * scale;
            double px = x + (cellW - w) / 2, py = y + 22 + (cellH - 22 - h) / 2;
            c.rect(px, py, w, h).stroke(hex(0x9d83c9, 0.5), 1);
            c.save();
            c.translate(px, py);
            c.scale(scale, scale);
            cairo_set_source_surface(c.cr(), p->image.surface(), 0, 0);
            cairo_paint(c.cr());
            c.restore();
        }
    }
    std::printf("languages %s\n", path.c_str());
    return sheet.writePng(path, error);
}
