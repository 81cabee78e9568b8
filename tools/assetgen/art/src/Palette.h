/*
 * Names the colours that the drawing code passes to its fills, strokes and cel painting, together
 * with one helper that darkens a given colour. The constants are inline, so sources that include
 * the header share one object per colour. The darker partners such as pumpkinDark or boneShade are
 * fixed values picked by hand, while the helper derives a shade for colours that have no such
 * partner.
 */
#pragma once

#include "core/Color.h"

// The game's colours: a dark purple night dungeon, pumpkin orange, wisp green, bone
// white and candy colours. Shades are the same hue, darker.
namespace pal
{
using assetgen::hex;
using assetgen::Rgba;

inline const Rgba nightDeep = hex(0x170d22);
inline const Rgba night = hex(0x2a1a3d);
inline const Rgba nightMid = hex(0x3d2757);
inline const Rgba nightLight = hex(0x5b3a7e);
inline const Rgba lavender = hex(0x9d83c9);
inline const Rgba lilac = hex(0xcbb8ee);

inline const Rgba pumpkin = hex(0xf28c28);
inline const Rgba pumpkinLight = hex(0xffb347);
inline const Rgba pumpkinDark = hex(0xc45c12);

inline const Rgba wisp = hex(0x7dff6a);
inline const Rgba wispMid = hex(0x3fd46a);
inline const Rgba wispDark = hex(0x1e8f4e);

inline const Rgba bone = hex(0xf2ead8);
inline const Rgba boneShade = hex(0xcfc2a4);
inline const Rgba boneDark = hex(0xa89878);

inline const Rgba skin = hex(0xffd3ac);
inline const Rgba skinShade = hex(0xe9a987);
inline const Rgba blush = hex(0xff8c8c, 0.55);

inline const Rgba candyPink = hex(0xff6fb5);
inline const Rgba candyCyan = hex(0x5ee0ff);
inline const Rgba candyYellow = hex(0xffe066);
inline const Rgba candyLime = hex(0xb8f060);
inline const Rgba candyViolet = hex(0xb784ff);
inline const Rgba candyRed = hex(0xff4d5e);

inline const Rgba white = hex(0xffffff);
// Not pure black but a very dark purple, unlike white above, which is full 0xffffff.
inline const Rgba black = hex(0x140a1c);
inline const Rgba steel = hex(0xb9c3d6);
inline const Rgba steelShade = hex(0x7f8aa3);
inline const Rgba gold = hex(0xffc93c);
inline const Rgba goldShade = hex(0xd08f1c);
inline const Rgba wood = hex(0x9a6236);
inline const Rgba woodShade = hex(0x6b3f22);
inline const Rgba blood = hex(0xd8263a);

inline Rgba shade(const Rgba& c)
{
    return c.darker(0.32);
}
} // namespace pal
