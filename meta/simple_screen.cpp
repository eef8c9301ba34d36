/*
 * Showing and hiding switch the game object itself, whose active state is the only record.
 */
#include "meta/simple_screen.h"

#include "engine/core/game_object.h"

namespace fm {

void SimpleScreen::Show() { gameObject().SetActive(true); }

void SimpleScreen::Hide() { gameObject().SetActive(false); }

bool SimpleScreen::isShown() const { return gameObject().activeSelf(); }

}  // namespace fm
