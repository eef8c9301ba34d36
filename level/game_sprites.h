// The game's own sprites, named "builtin:NAME" in level files: the key, the crystal and its
// progress ring, the coin and the hidden pictures. Each is a 64-pixel square drawn in code.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace fm {

class Sprite;

/// Side of a builtin sprite's texture, in pixels.
inline constexpr int kBuiltinSpriteSize = 64;
/// Prefix of a builtin sprite's name in level files.
inline constexpr std::string_view kBuiltinSpritePrefix = "builtin:";

/// The names of the builtin sprites, without the prefix ("key", "hidden_star", ...).
std::span<const std::string_view> BuiltinSpriteNames();
/// A new sprite over a freshly drawn texture of the builtin sprite `name` (without the
/// prefix), centred pivot, default pixels per unit; null for a name there is no sprite of.
std::shared_ptr<Sprite> BuiltinSprite(std::string_view name);

}  // namespace fm
