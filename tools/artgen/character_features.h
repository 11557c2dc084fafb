#pragma once

#include "character_look.h"

class QPainter;

namespace tiko::artgen {

// The parts of a character that change its outline from one look to another, drawn in the
// body's coordinates. Ears and tail go behind the body, the crown on top of its outline and the
// scarf over it.
void drawEars(QPainter& p, const CharacterLook& look);
void drawTail(QPainter& p, const CharacterLook& look);
void drawCrown(QPainter& p, const CharacterLook& look);
void drawScarf(QPainter& p, const Scarf& scarf);

} // namespace tiko::artgen
