#pragma once

#include <QColor>
#include <optional>

namespace tiko::artgen {

enum class EarShape { Round, Pointed };
enum class CrownShape { Tuft, Sprout };
enum class TailShape { Puff, Plume };

struct Scarf {
    QColor wool;
    QColor stripe;
};

// What sets one built-in character apart from its cousins: its colours and the few shapes that
// change its outline. Proportions, faces, poses and props are the family's and stay shared.
struct CharacterLook {
    QColor furLight;
    QColor fur;
    QColor furShade;
    QColor belly;
    QColor bellyEdge;
    QColor earInner;
    QColor cheek;
    QColor iris;
    QColor armHighlight; // translucent, along the top of the near arm
    QColor floorShade;   // the shade on the lower body, without alpha
    EarShape ears = EarShape::Round;
    CrownShape crown = CrownShape::Tuft;
    TailShape tail = TailShape::Puff;
    std::optional<Scarf> scarf;
};

} // namespace tiko::artgen
