#pragma once

#include <string>
#include <vector>

#include "game/DrawnBounds.h"
#include "game/gameScene/cardInfo/CardBaseInfo.h"
#include "game/items/Card.h"

namespace game_test {

// Each value's number stands after its name, and no cell reaches into the next one's icon.
inline void expectValuesApart(game::gameScene::cardInfo::CardBaseInfo* values,
                              const std::string& where) {
    ASSERT_NE(values, nullptr) << where;
    for (int i = 0; i < 4; ++i) {
        const std::string cell = where + ", value " + std::to_string(i);
        expectDrawnApart(values->plate(i)->textTf(), values->number(i), cell + ": name and number");
        if (i < 3)
            expectDrawnApart(values->number(i), values->plate(i + 1)->iconImg(),
                             cell + ": number and the next icon");
    }
}

// The texts beside a card face stay clear of its picture.
inline void expectBesidePicture(const std::vector<engine::display::DisplayObject*>& texts,
                                game::items::Card* face, const std::string& where) {
    ASSERT_NE(face, nullptr) << where;
    ASSERT_NE(face->cardItem(), nullptr) << where;
    ASSERT_NE(face->cardItem()->cardImg, nullptr) << where << ": no picture";
    for (size_t i = 0; i < texts.size(); ++i)
        expectDrawnApart(texts[i], face->cardItem()->cardImg.get(),
                         where + ": text " + std::to_string(i) + " and the card's picture");
}

// The texts of `below` (the partners panel) and of `above` (the stat block) stay clear of the
// card face: its picture, level box and experience bar, and its name.
inline void expectClearOfFace(engine::display::DisplayObject* above,
                              engine::display::DisplayObject* below, game::items::Card* face,
                              const std::string& where) {
    ASSERT_NE(face, nullptr) << where;
    std::vector<engine::display::DisplayObject*> parts{face->lvImg(), face->exSlot()};
    if (face->cardItem() && face->cardItem()->cardImg)
        parts.push_back(face->cardItem()->cardImg.get());
    for (auto* text : shownTexts(below))
        for (auto* part : parts)
            if (part) expectDrawnApart(text, part, where + ": a partner line and the face");
    for (auto* text : shownTexts(above))
        if (face->nameTf())
            expectDrawnApart(text, face->nameTf(), where + ": a value and the name");
}

}  // namespace game_test
