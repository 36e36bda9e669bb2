#pragma once

#include <string>

#include "Canvas.h"
#include "GlyphRenderer.h"
#include "Manifest.h"

namespace tools::artgen {

// Draws one placeholder texture: a framed, shaded shape in its family's colour. A picture that
// carries a caption in the game's art (a button or title with words on it) shows that caption;
// the others are plain shapes (the screens write their own texts over them).
class TextureArt {
public:
    // The colour of an atlas's family (buttons green, icons orange, backgrounds blue, nine-slice
    // purple, ...); other atlases get a colour of their own from their name.
    static Rgba familyColour(const std::string& atlas);

    // Looks: "up", "down", "disabled" (button faces: raised, pressed and grey), "frame" (a panel),
    // "icon" (a shaded shape), "nine" (nine-slice: fixed corners and edges `grid` wide, an even
    // centre that may stretch), "meal" (a meal on a tray).
    static Canvas draw(const Manifest::Texture& texture, Rgba family, GlyphRenderer& glyphs);

    // A picture by name or an embedded picture (card faces, heads, backgrounds): a framed panel,
    // with the label large when there is one.
    static Canvas picture(const std::string& label, int width, int height, Rgba family,
                          GlyphRenderer& glyphs);

    // A battle field: dark ground, the rival's half (the top) tinted blue and the player's red, a
    // trodden band where the two sides meet and a ring around the point the group skills gather
    // at.
    static Canvas battleField(int width, int height);

    // The login backdrop, stretched over the whole stage behind the logo and the login rows: a
    // night sky over layered hills, darkest at the bottom where the rows and the button lie, with
    // no shape in the middle that could read as a picture of its own.
    static Canvas backdrop(int width, int height);

private:
    static void button(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs);
    static void panel(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs);
    static void icon(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs);
    static void border(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs);
    static void nine(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs);
    // A meal laid out on a tray: a bowl of rice with chopsticks, a dish and a soup, steaming.
    static void meal(Canvas& c, const Manifest::Texture& t, Rgba base);
    // The tutorial's guide figure (standing, camp-tinted) and its tap ring (an open circle
    // with a gap, so that its spin shows).
    static void figure(Canvas& c, const Manifest::Texture& t, Rgba base);
    static void ring(Canvas& c, const Manifest::Texture& t, Rgba base);
    // Marks a player reads at a glance on a card or a row: a tick on a disc (chosen), a ring of
    // dots fading round the circle (a spinner: its turning shows), a pennant with its caption
    // (in the line-up).
    static void tick(Canvas& c, const Manifest::Texture& t, Rgba base);
    static void spinner(Canvas& c, const Manifest::Texture& t, Rgba base);
    static void tag(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs);
    // A gauge's fill: a glossy strip, even along its length so that it stretches; a piece no
    // wider than high is the gauge's rounded head.
    static void gauge(Canvas& c, const Manifest::Texture& t, Rgba base);
    // A padlock: a shackle over a body with a keyhole.
    static void lock(Canvas& c, const Manifest::Texture& t, Rgba base);
    // An activity's icon: a round tile in the activity's colour with its own sign drawn on it
    // (a bowl, a moon, a calendar, a flag, a wheel, a coin, a hammer), chosen by the name.
    static void activity(Canvas& c, const Manifest::Texture& t, Rgba base);
};

}  // namespace tools::artgen
