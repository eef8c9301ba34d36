/*
 * Holds the play order of the levels and derives each level's role from its position alone. The
 * quest and gift rules are plain arithmetic on a 0-based position, and RolesJson runs both over
 * the whole list to build the comma-separated role lists. Since roles hang on positions, inserting
 * or reordering names moves the roles to other levels.
 */
#include "tools/levelgen/catalogue.h"

#include <nlohmann/json.hpp>

namespace levelgen {

const std::vector<std::string>& LevelNames() {
  static const std::vector<std::string> names = {
      "vatu06",   "vatu11",   "vatu15",   "vatu02",   "vatu07",   "vatu03",   "vatu13",
      "vatu04",   "vatu12",   "vatu09",   "vatu16",   "vatu17",   "vatu01",   "vatu24",
      "vatu26",   "vatu27",   "vatu29",   "vatu34",   "vatu35",   "vatu36",   "vatu37",
      "vatu38",   "vatu40",   "vatu39",   "vatu42",   "vatu21",   "vatu22",   "vatu14",
      "vatu53",   "vatu05",   "vatu58",   "vatu66",   "vatu85",   "vatu82",   "vatu91",
      "vatu74",   "vatu86",   "vatu92",   "vatu63",   "vatu59",   "vatu60",   "vatu44",
      "vatu95",   "vatu50",   "vatu57",   "vatu89",   "vatu61",   "vatu64",   "vatu71",
      "vatu72",   "vatu97",   "vatu75",   "vatu08",   "vatu65",   "vatu56",   "vatu96",
      "vatu90",   "vatu80",   "vatu84",   "vatu87",   "vatu83",   "vatu48",   "vatu62",
      "vatu79",   "vatu49",   "vatu94",   "vatu76",   "vatu73",   "vatu68",   "vatu31",
      "vatu28",   "vatu81",   "vatu69",   "vatu67",   "vatu55",   "vatu88",   "vatu54",
      "vatu0132", "vatu0104", "vatu0131", "vatu0106", "vatu0114", "vatu0129", "vatu0145",
      "vatu20",   "vatu0148", "vatu0113", "vatu0149", "vatu19",   "vatu0124", "vatu0117",
      "vatu0111", "vatu0107", "vatu0118", "vatu0140", "vatu0143", "vatu0102", "vatu0144",
      "vatu0119", "vatu0108", "vatu0123", "vatu18",   "vatu0138", "vatu0126", "vatu0121",
      "vatu0116", "vatu47",   "vatu0109", "vatu0110", "vatu30",   "vatu0147", "vatu0120",
      "vatu99",   "vatu0146", "vatu0139", "vatu93",   "vatu0130", "vatu0135", "vatu0127",
      "vatu0134", "vatu46",   "vatu0115", "vatu0150", "vatu0136", "vatu0141", "vatu41",
      "vatu0105", "vatu0122", "vatu0125", "vatu98",   "vatu45",   "vatu0128", "vatu0112",
      "vatu0100", "vatu0103", "vatu0142", "vatu0133", "vatu0101", "vatu23",   "vatu25",
      "vatu32",   "vatu33",   "vatu10",   "vatu43",   "vatu0137", "vatu77",   "vatu51",
      "vatu70",   "vatu52",   "vatu78",   "vatu0151"};
  return names;
}

// Positions 7, 17, 27 and so on, which are levels 8, 18, 28 by number.
bool IsQuestPosition(int position) { return position >= 7 && (position - 7) % 10 == 0; }

bool IsGiftPosition(int position) {
  // Levels 12, 24, 36, ... by number; one that falls on a quest level moves to the next.
  const int number = position + 1;
  if (number < 12) return false;
  // A multiple of 12 is the regular gift level unless the quest rule has claimed it. Number 48 is
  // position 47, a quest level, so it is refused here and the line below gives the gift to number
  // 49, whose predecessor is that quest level.
  if (number % 12 == 0) return !IsQuestPosition(position);
  return number % 12 == 1 && IsQuestPosition(position - 1);
}

std::string RolesJson() {
  std::string quest, gift;
  const auto& names = LevelNames();
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    // The separator goes before each name but the first, so there is no trailing comma: the quest
    // list begins "vatu04,vatu34".
    if (IsQuestPosition(i)) quest += (quest.empty() ? "" : ",") + names[i];
    if (IsGiftPosition(i)) gift += (gift.empty() ? "" : ",") + names[i];
  }
  // The ordered variant keeps the keys in insertion order, which keeps the file's text stable.
  nlohmann::ordered_json roles;
  roles["quest_levels"] = quest;
  roles["gift_levels"] = gift;
  return roles.dump(2) + "\n";
}

}  // namespace levelgen
