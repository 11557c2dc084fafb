#include "built_in_characters.h"

namespace tiko::artgen {
namespace {

// Warm apricot fur and a cream belly; the family's deep plum line work keeps the shape
// readable on light desktops, the warm fill on dark ones.
CharacterLook tobbleLook() {
    CharacterLook look;
    look.furLight = QColor(0xff, 0xd9, 0xa3);
    look.fur = QColor(0xff, 0xb0, 0x5e);
    look.furShade = QColor(0xe3, 0x86, 0x3e);
    look.belly = QColor(0xff, 0xf1, 0xd8);
    look.bellyEdge = QColor(0xfb, 0xdf, 0xb8);
    look.earInner = QColor(0xff, 0x9e, 0xa8);
    look.cheek = QColor(0xff, 0x6f, 0x86);
    look.iris = QColor(0x5a, 0x3f, 0x8a);
    look.armHighlight = QColor(255, 226, 180, 150);
    look.floorShade = QColor(160, 70, 30);
    return look;
}

// The cousin: cool mint fur, so the two tell apart at a glance when they meet, pointed ears, a
// leaf sprout and a long plume of a tail, and a red knitted scarf that reads even at 128 px.
CharacterLook wimbleLook() {
    CharacterLook look;
    look.furLight = QColor(0xcf, 0xf4, 0xe8);
    look.fur = QColor(0x7f, 0xd3, 0xbf);
    look.furShade = QColor(0x4a, 0xa6, 0x92);
    look.belly = QColor(0xf3, 0xfd, 0xf6);
    look.bellyEdge = QColor(0xd5, 0xf0, 0xe4);
    look.earInner = QColor(0xff, 0xb3, 0xc2);
    look.cheek = QColor(0xff, 0x7f, 0x99);
    look.iris = QColor(0x2f, 0x6f, 0x86);
    look.armHighlight = QColor(225, 255, 244, 150);
    look.floorShade = QColor(30, 100, 90);
    look.ears = EarShape::Pointed;
    look.crown = CrownShape::Sprout;
    look.tail = TailShape::Plume;
    look.scarf = Scarf{QColor(0xe2, 0x4e, 0x5a), QColor(0xff, 0xd2, 0x5a)};
    return look;
}

} // namespace

std::vector<BuiltInCharacter> builtInCharacters() {
    return {tobble(), {"wimble", "Tiko Wimble", wimbleLook()}};
}

const BuiltInCharacter& tobble() {
    static const BuiltInCharacter character{"tobble", "Tiko Tobble", tobbleLook()};
    return character;
}

} // namespace tiko::artgen
