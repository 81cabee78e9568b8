#pragma once

#include "game/monsters/Monster.h"
#include "game/world/IsoHelper.h"

#include <string>

// What ghosts (with tombstones and presents), pumpkins and skull-copters share: a
// body bone with a front and a back picture, an optional shadow picture, and the
// facing rule that turns body and walk animation toward where they go.
class CostumedMonster : public Monster
{
public:
    // Part 0 the front picture, 1 the back, 2 the shadow ("%sshadow"); then refresh.
    void SetCostume(const std::string& prefix, int part);
    void FaceFront();
    void FaceBack();
    void RefreshCostume();
    bool GetIsFacingFront() const { return isFacingFront; }
    const std::string& GetFrontName() const { return frontName; }
    const std::string& GetBackName() const { return backName; }
    const std::string& GetShadowName() const { return shadowName; }
    int GetCurrentAnimation() const { return currentAnimation; }

    // Front picture and animation 0, as built.
    void Revive() override;
    void ResetAnimation() override;
    void ResetMoveAnimation(const engine::Vec2& direction) override;

protected:
    CostumedMonster() = default;

    // Builds the armature, puts the pictures on, plays animation 0 and sets the
    // object offset and the collision diamond.
    // `front` and `back` are the picture names after the costume prefix; a kind whose
    // pictures take no prefix (the present) passes usesPrefix false.
    bool initKind(const std::string& armatureName, const std::string& bone, const std::string& prefix,
                  const std::string& front, const std::string& back, bool usesPrefix,
                  const Helper::Diamond& shape);
    // Skull-copters have one animation and only turn their body.
    virtual bool HasTurnAnimation() const { return true; }

    std::string bodyBone;
    std::string frontStem;
    std::string backStem;
    bool prefixed = true;
    std::string frontName;
    std::string backName;
    std::string shadowName; // empty: the armature's own shadow stays
    int currentAnimation = 0;
};
