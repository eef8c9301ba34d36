/*
 * Ties the component and field names written in level scene files to the C++ classes and members
 * they fill, so it has to run before such a file is read.
 */
#include "level/level_object_components.h"

#include "engine/core/component_fields.h"
#include "engine/gfx/renderer.h"
#include "level/crystal.h"
#include "level/hidden_coin.h"
#include "level/hidden_sprite.h"
#include "level/key.h"
#include "level/level_object.h"
#include "level/star.h"

namespace fm {

void RegisterLevelPieceComponents() {
  RegisterComponentFields<LevelObject>("LevelObject")
      .Enum("cameraType", &LevelObject::cameraType, LevelObject::CameraTypeNames());
  RegisterComponentFields<Star>("Star")
      .Field("colorID", &Star::colorID)
      .Field("rotationSpeed", &Star::rotationSpeed)
      .Field("moveAmplitude", &Star::moveAmplitude)
      .Field("moveSpeed", &Star::moveSpeed);
  // HiddenCoin, Key and HiddenSprite carry no authored fields: a scene can only attach them.
  RegisterComponentFields<HiddenCoin>("HiddenCoin");
  RegisterComponentFields<Key>("Key");
  RegisterComponentFields<HiddenSprite>("HiddenSprite");
  // The authored toCollectCount gives way in a quest: a crystal authored with 20 then needs
  // kQuestCollectCount, 500.
  RegisterComponentFields<Crystal>("Crystal")
      .Field("toCollectCount", &Crystal::toCollectCount)
      .Field("moveAmplitude", &Crystal::moveAmplitude)
      .Field("moveSpeed", &Crystal::moveSpeed)
      .Field("collectProgress", &Crystal::collectProgress);
}

}  // namespace fm
