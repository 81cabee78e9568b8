#pragma once

#include "core/Canvas.h"
#include "core/Font.h"
#include "core/Picture.h"

class Book;

#include <string>

// Shared pieces of the interface look: light parchment panels with an ink frame
// (labels on them are black), chunky pumpkin buttons with a lip that the pressed
// state loses, and the icons, drawn around (0, 0) in a box of about 100 points.
namespace ui
{

// A rounded panel: ink frame, a coloured rim, the face with a darker band at the bottom.
void panel(assetgen::Canvas& c, double x, double y, double w, double h, double r, const assetgen::Rgba& face,
           const assetgen::Rgba& rim);
// A button face filling w x h (the lip takes the bottom 12 points unless pressed).
void button(assetgen::Canvas& c, double w, double h, bool pressed, const assetgen::Rgba& face);
void buttonOff(assetgen::Canvas& c, double w, double h); // the same, greyed for a switch that is off

// Text as a display-face picture: a shadow, a thick ink outline, a coloured rim, then a
// top-to-bottom gradient. Baseline at y, centred on x; the size shrinks to fit maxWidth.
void displayText(assetgen::Canvas& c, const assetgen::Font& font, const std::string& text, double x, double y,
                 double size, double maxWidth, const assetgen::Rgba& top, const assetgen::Rgba& bottom,
                 const assetgen::Rgba& rim);

// Icons (about 100 points across, centred on the origin).
void heart(assetgen::Canvas& c);
void sword(assetgen::Canvas& c);
void boot(assetgen::Canvas& c);
void gem(assetgen::Canvas& c);
void sweet(assetgen::Canvas& c);
void plusBadge(assetgen::Canvas& c);
void video(assetgen::Canvas& c);
void backArrow(assetgen::Canvas& c);
void door(assetgen::Canvas& c);
void bag(assetgen::Canvas& c);
void musicNote(assetgen::Canvas& c);
void speaker(assetgen::Canvas& c);
void slashOut(assetgen::Canvas& c); // the red stroke over an icon that is off
void fingerHold(assetgen::Canvas& c);
void fingerTap(assetgen::Canvas& c);
void gamepad(assetgen::Canvas& c, bool signOut);
void social(assetgen::Canvas& c);
void scroll(assetgen::Canvas& c);
void podium(assetgen::Canvas& c);
void trophy(assetgen::Canvas& c);
// The publisher's mark: a crescent moon holding a star.
void moonMark(assetgen::Canvas& c, double r);
// The studio's mark: a fennec's head with its big ears.
void foxMark(assetgen::Canvas& c, double r);

// Draws a picture (centred on its pivot) at (x, y), scaled.
void stamp(assetgen::Canvas& c, const assetgen::Picture& p, double x, double y, double s, double alpha = 1);
// The default hero from his pictures at the armature's rest offsets, feet at (x, y); a set
// prefix puts on that set's head and clothes (for the tutorial cards).
void miniHero(assetgen::Canvas& c, Book& book, double x, double y, double s, const std::string& headSet = "",
              const std::string& clothesSet = "");
// A tutorial card's dark rounded back (w x h).
void card(assetgen::Canvas& c, double w, double h);
// A white-gloved pointing hand whose fingertip is at (x, y).
void pointer(assetgen::Canvas& c, double x, double y, double angle = -20);
// The pickup "sweet_1.png": a wrapped candy about 70 points across.
void wrappedCandy(assetgen::Canvas& c);

} // namespace ui
