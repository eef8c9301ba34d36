// Tweens of any component that has a colour, a fill amount or an anchored position,
// matched by its accessors rather than by its type: sprite renderers, UI images and
// texts all get DOColor and DOFade this way.
//
//   DOFade(sprite, 0.0f, 1.0f);                 // SpriteRenderer: color() / SetColor(Color)
//   DOFillAmount(progressImage, 0.5f, 0.1f);    // fillAmount() / SetFillAmount(float)
//   DOAnchorPos(coinRect, target, 0.7f).SetEase(Ease::InExpo);  // anchoredPosition() / SetAnchoredPosition(Vector2)
#pragma once

#include <concepts>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace fm {

/// An object with a colour as four floats: color() and SetColor(value).
template <class T>
concept ColorTweenable = std::derived_from<T, Object> && requires(T& target, Vector4 value) {
  { target.color() } -> std::convertible_to<Vector4>;
  target.SetColor(value);
};

/// An object with a fill amount from 0 to 1: fillAmount() and SetFillAmount(value).
template <class T>
concept FillTweenable = std::derived_from<T, Object> && requires(T& target, float value) {
  { target.fillAmount() } -> std::convertible_to<float>;
  target.SetFillAmount(value);
};

/// An object with an anchored 2D position: anchoredPosition() and SetAnchoredPosition(value).
template <class T>
concept AnchorTweenable = std::derived_from<T, Object> && requires(T& target, Vector2 value) {
  { target.anchoredPosition() } -> std::convertible_to<Vector2>;
  target.SetAnchoredPosition(value);
};

/// Changes the colour to `to` (all four channels) over `duration` seconds.
template <ColorTweenable T>
Tween DOColor(T& target, Vector4 to, float duration) {
  T* t = &target;
  return Tween::To(target, [t] { return Vector4(t->color()); }, [t](Vector4 c) { t->SetColor(c); }, to, duration);
}

/// Changes the alpha to `to` over `duration` seconds; the other channels keep their values.
template <ColorTweenable T>
Tween DOFade(T& target, float to, float duration) {
  T* t = &target;
  return Tween::To(
      target, [t] { return Vector4(t->color()).a; },
      [t](float a) {
        Vector4 c = t->color();
        c.a = a;
        t->SetColor(c);
      },
      to, duration);
}

/// Changes the fill amount to `to` over `duration` seconds.
template <FillTweenable T>
Tween DOFillAmount(T& target, float to, float duration) {
  T* t = &target;
  return Tween::To(target, [t] { return static_cast<float>(t->fillAmount()); },
                   [t](float v) { t->SetFillAmount(v); }, to, duration);
}

/// Moves the anchored position to `to` over `duration` seconds.
template <AnchorTweenable T>
Tween DOAnchorPos(T& target, Vector2 to, float duration) {
  T* t = &target;
  return Tween::To(target, [t] { return Vector2(t->anchoredPosition()); },
                   [t](Vector2 v) { t->SetAnchoredPosition(v); }, to, duration);
}

}  // namespace fm
