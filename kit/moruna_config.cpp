/*
 * Gives the strings-file code of a language, falling back to "en" for values outside the
 * enumeration.
 */
#include "kit/moruna_config.h"

namespace kit {

std::string_view LanguageCode(KitLanguage language) {
  switch (language) {
    case KitLanguage::English:
      return "en";
  }
  return "en";
}

}  // namespace kit
