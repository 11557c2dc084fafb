/*
 * Builds the picture of one frame from the layout and the characters' current state, and tells
 * whether two such pictures differ. Each part is optional and is left empty when its input is
 * missing.
 */
#include "scene_snapshot.h"

#include "ui/shared/characters/pose_catalogue.h"

namespace tiko::ui {

CompanionScene composeScene(const CompanionLayout& layout,
                            const std::optional<MainCharacterState>& main,
                            const std::optional<std::string>& bubbleText,
                            const std::optional<Rect>& debugHitbox,
                            const std::optional<PartnerCharacterState>& partner) {
    CompanionScene scene;
    scene.windowSize = layout.windowSize;
    if (main) {
        CharacterScene character;
        character.frameUrl = main->frame.frameUrl;
        character.topLeft = layout.characterOffset;
        character.renderScale = main->renderScale;
        character.direction = main->direction;
        // Catalogue poses are drawn facing right whatever the avatar's own frames do.
        character.sourceFacing = isCataloguePose(main->frame.clip) ? "right" : main->manifestFacing;
        character.entrance = main->entrance;
        scene.main = std::move(character);
    }
    // A partner also needs a place in the layout; without an offset it is left out, even if its
    // state is given.
    if (partner && layout.partnerOffset) {
        CharacterScene character;
        character.frameUrl = partner->frame.frameUrl;
        character.topLeft = *layout.partnerOffset;
        character.renderScale = partner->renderScale;
        character.direction = partner->direction;
        character.sourceFacing =
            isCataloguePose(partner->frame.clip) ? "right" : partner->manifestFacing;
        character.opacity = partner->opacity;
        scene.partner = std::move(character);
    }
    if (bubbleText) {
        // Text alone is not enough: when the layout yields no geometry, the scene has no bubble.
        if (auto geometry = bubbleGeometry(layout)) {
            scene.bubble = BubbleScene{*bubbleText, *geometry};
        }
    }
    scene.debugHitbox = debugHitbox;
    return scene;
}

// The has_value comparison comes first, so once a.bubble is known to be set, b.bubble can be
// dereferenced too; two absent bubbles count as equal. A new scene field that changes the picture
// must be compared here as well, or a change in it alone will pass as the same scene.
bool sameScene(const CompanionScene& a, const CompanionScene& b) {
    const bool sameBubble =
        a.bubble.has_value() == b.bubble.has_value() &&
        (!a.bubble ||
         (a.bubble->text == b.bubble->text && a.bubble->geometry.area == b.bubble->geometry.area &&
          a.bubble->geometry.tail[0].centreX == b.bubble->geometry.tail[0].centreX));
    return a.windowSize == b.windowSize && a.main == b.main && a.partner == b.partner &&
           a.debugHitbox == b.debugHitbox && sameBubble;
}

} // namespace tiko::ui
