// Reading of UI layout files: JSON text to UiNode trees, checking every field. Each problem is
// reported with the file and the JSON pointer of the offending value.
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/ui/ui_layout.h"

namespace fm {

namespace {

using Json = nlohmann::json;

// Deepest chain of includes; deeper chains are taken for a cycle.
constexpr int kMaxIncludeDepth = 16;

// Pairs the spelling used in layout files with an enumerator. Enum searches these tables and lists
// their names in its error message, in table order.
template <class E>
struct NamedValue {
  const char* name;
  E value;
};

constexpr NamedValue<Image::Type> kImageTypes[] = {{"simple", Image::Type::Simple}, {"filled", Image::Type::Filled}};
constexpr NamedValue<Image::FillMethod> kFillMethods[] = {{"horizontal", Image::FillMethod::Horizontal},
                                                          {"vertical", Image::FillMethod::Vertical},
                                                          {"radial360", Image::FillMethod::Radial360}};
constexpr NamedValue<TextAnchor> kAlignments[] = {
    {"upperLeft", TextAnchor::UpperLeft},     {"upperCenter", TextAnchor::UpperCenter},
    {"upperRight", TextAnchor::UpperRight},   {"middleLeft", TextAnchor::MiddleLeft},
    {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},     {"lowerCenter", TextAnchor::LowerCenter},
    {"lowerRight", TextAnchor::LowerRight}};
constexpr NamedValue<Canvas::RenderMode> kRenderModes[] = {{"overlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                                           {"camera", Canvas::RenderMode::ScreenSpaceCamera}};
// The spellings are part of the file format and need not match the enumerators: "rotationZ" stands
// for LocalRotationZ. Renaming one here makes existing layouts fail to load.
constexpr NamedValue<AnimatedProperty> kProperties[] = {{"scale", AnimatedProperty::Scale},
                                                        {"localPosition", AnimatedProperty::LocalPosition},
                                                        {"anchoredPosition", AnimatedProperty::AnchoredPosition},
                                                        {"rotationZ", AnimatedProperty::LocalRotationZ},
                                                        {"alpha", AnimatedProperty::Alpha},
                                                        {"active", AnimatedProperty::Active}};

// Thrown inside the reader, caught at its boundary; never leaves this file.
struct LayoutError {
  std::string message;
};

// Reads one file; an included file gets its own Reader. The `at` argument carries the JSON pointer
// of the value being read and grows on the way down, so Fail can name the exact place.
// Descriptions start with their defaults, and fields absent from the JSON keep them.
class Reader {
 public:
  // The depth is 0 for the file asked for and one more for each include on the way down. The path
  // is kept for messages and for finding included files.
  Reader(std::filesystem::path file, int depth) : file_(std::move(file)), depth_(depth) {}

  // Reads an element with its components and, by recursion, its children. Nesting inside a file
  // does not count towards the include depth.
  UiNode ReadNode(const Json& json, const std::string& at) {
    RequireObject(json, at);
    // Tested before the field list below, because an including element accepts a different,
    // shorter list: "size" next to "include" is reported as unknown.
    if (json.contains("include")) return ReadInclude(json, at);
    Allow(json, at,
          {"name", "active", "stretch", "anchorMin", "anchorMax", "pivot", "position", "size", "scale", "rotation",
           "canvas", "image", "text", "button", "canvasGroup", "particles", "animator", "children"});
    UiNode node;
    String(json, at, "name", node.name);
    Bool(json, at, "active", node.active);
    bool stretch = false;
    Bool(json, at, "stretch", stretch);
    // Applied before the explicit fields so that they can override it. With "stretch": true and
    // "size": [-40, -100] the anchors span the parent and the element is 40 units narrower and 100
    // lower than it. Without "stretch" the node keeps its centred anchors and size of 100.
    if (stretch) {
      node.anchorMin = Vector2(0.0f);
      node.anchorMax = Vector2(1.0f);
      node.sizeDelta = Vector2(0.0f);
    }
    Vec2(json, at, "anchorMin", node.anchorMin);
    Vec2(json, at, "anchorMax", node.anchorMax);
    Vec2(json, at, "pivot", node.pivot);
    Vec2(json, at, "position", node.anchoredPosition);
    Vec2(json, at, "size", node.sizeDelta);
    // A single number scales the three axes alike, so 2 gives (2, 2, 2). Anything else must be an
    // array of three numbers, and an absent field keeps the default of 1.
    if (json.contains("scale") && json["scale"].is_number()) {
      node.scale = Vector3(json["scale"].get<float>());
    } else {
      Vec3(json, at, "scale", node.scale);
    }
    Float(json, at, "rotation", node.rotation);
    if (json.contains("canvas")) node.canvas = ReadCanvas(json["canvas"], at + "/canvas");
    if (json.contains("image")) node.image = ReadImage(json["image"], at + "/image");
    if (json.contains("text")) node.text = ReadText(json["text"], at + "/text");
    if (json.contains("button")) node.button = ReadButton(json["button"], at + "/button");
    if (json.contains("canvasGroup")) node.canvasGroup = ReadGroup(json["canvasGroup"], at + "/canvasGroup");
    if (json.contains("particles")) node.particles = ReadParticles(json["particles"], at + "/particles");
    if (json.contains("animator")) ReadAnimator(json["animator"], at + "/animator", node);
    if (json.contains("children")) {
      const Json& children = json["children"];
      if (!children.is_array()) Fail(at + "/children", "expected an array of elements");
      for (std::size_t i = 0; i < children.size(); ++i) {
        // The index goes into the pointer, so a problem in the third child is reported under
        // /children/2.
        node.children.push_back(ReadNode(children[i], at + "/children/" + std::to_string(i)));
      }
    }
    return node;
  }

 private:
  // Replaces the element by the root of another file. The name and active flag given here win over
  // those in that file, which lets one file be included several times under different names.
  UiNode ReadInclude(const Json& json, const std::string& at) {
    Allow(json, at, {"include", "name", "active"});
    std::string name;
    String(json, at, "include", name);
    if (name.empty()) Fail(at + "/include", "expected a file name");
    // A file at depth 16 may not include another, so a chain holds at most 16 includes below the
    // first file. This is what stops a file that includes itself.
    if (depth_ >= kMaxIncludeDepth) Fail(at + "/include", "includes nest too deeply (a cycle?)");
    // Relative names start from the directory of the including file, not from the working
    // directory. An absolute name replaces that directory.
    const std::filesystem::path file = file_.parent_path() / name;
    UiNode node;
    Status status = ReadFile(file, depth_ + 1, node);
    // The inner message already names its own file and place, so the result reads like a trail:
    // the outer file, the include element, then the included file and the value in it.
    if (!status.ok()) Fail(at + "/include", "in the included file " + status.message());
    // Must come after ReadFile, which overwrites the whole node. Absent fields leave the included
    // values alone.
    String(json, at, "name", node.name);
    Bool(json, at, "active", node.active);
    return node;
  }

  UiCanvasDesc ReadCanvas(const Json& json, const std::string& at) {
    RequireObject(json, at);
    Allow(json, at, {"renderMode", "planeDistance", "sortingOrder", "referenceResolution", "matchWidthOrHeight"});
    UiCanvasDesc canvas;
    Enum(json, at, "renderMode", kRenderModes, canvas.renderMode);
    Float(json, at, "planeDistance", canvas.planeDistance);
    Int(json, at, "sortingOrder", canvas.sortingOrder);
    Vec2(json, at, "referenceResolution", canvas.referenceResolution);
    // Vec2 checks no range, so the sizes are checked here. The default of 640 x 1136 passes, which
    // means a failure comes from a value in the file.
    if (canvas.referenceResolution.x <= 0.0f || canvas.referenceResolution.y <= 0.0f) {
      Fail(at + "/referenceResolution", "expected two sizes above 0");
    }
    Float(json, at, "matchWidthOrHeight", canvas.matchWidthOrHeight, 0.0f, 1.0f);
    return canvas;
  }

  UiImageDesc ReadImage(const Json& json, const std::string& at) {
    RequireObject(json, at);
    Allow(json, at, {"sprite", "color", "type", "fillMethod", "fillAmount", "preserveAspect", "raycastTarget"});
    UiImageDesc image;
    String(json, at, "sprite", image.sprite);
    Colour(json, at, "color", image.color);
    Enum(json, at, "type", kImageTypes, image.type);
    Enum(json, at, "fillMethod", kFillMethods, image.fillMethod);
    // Fill fields are checked even when the type is "simple", so a bad amount is reported although
    // such an image does not use it as a filled one does.
    Float(json, at, "fillAmount", image.fillAmount, 0.0f, 1.0f);
    Bool(json, at, "preserveAspect", image.preserveAspect);
    Bool(json, at, "raycastTarget", image.raycastTarget);
    return image;
  }

  // Reads the text component of an element. The static ReadText further down is an unrelated
  // overload that takes a whole file's text.
  UiTextDesc ReadText(const Json& json, const std::string& at) {
    RequireObject(json, at);
    Allow(json, at, {"text", "fontSize", "color", "alignment", "raycastTarget"});
    UiTextDesc text;
    String(json, at, "text", text.text);
    Float(json, at, "fontSize", text.fontSize, 1.0f, 1000.0f);
    Colour(json, at, "color", text.color);
    Enum(json, at, "alignment", kAlignments, text.alignment);
    Bool(json, at, "raycastTarget", text.raycastTarget);
    return text;
  }

  UiButtonDesc ReadButton(const Json& json, const std::string& at) {
    RequireObject(json, at);
    Allow(json, at, {"onClick", "interactable"});
    UiButtonDesc button;
    String(json, at, "onClick", button.onClick);
    Bool(json, at, "interactable", button.interactable);
    return button;
  }

  UiCanvasGroupDesc ReadGroup(const Json& json, const std::string& at) {
    RequireObject(json, at);
    Allow(json, at, {"alpha", "interactable", "blocksRaycasts"});
    UiCanvasGroupDesc group;
    Float(json, at, "alpha", group.alpha, 0.0f, 1.0f);
    Bool(json, at, "interactable", group.interactable);
    Bool(json, at, "blocksRaycasts", group.blocksRaycasts);
    return group;
  }

  ParticleEffectSettings ReadParticles(const Json& json, const std::string& at) {
    RequireObject(json, at);
    Allow(json, at,
          {"duration", "looping", "playOnAwake", "startLifetime", "startSpeed", "startSize", "startColor",
           "gravityModifier", "emissionRate", "burstCount", "maxParticles"});
    ParticleEffectSettings settings;
    Float(json, at, "duration", settings.duration, 0.0f, 1.0e6f);
    Bool(json, at, "looping", settings.looping);
    Bool(json, at, "playOnAwake", settings.playOnAwake);
    Float(json, at, "startLifetime", settings.startLifetime, 0.0f, 1.0e6f);
    Float(json, at, "startSpeed", settings.startSpeed);
    Float(json, at, "startSize", settings.startSize, 0.0f, 1.0e6f);
    Colour(json, at, "startColor", settings.startColor);
    Float(json, at, "gravityModifier", settings.gravityModifier);
    Float(json, at, "emissionRate", settings.emissionRate, 0.0f, 1.0e6f);
    Int(json, at, "burstCount", settings.burstCount, 0, 1000000);
    Int(json, at, "maxParticles", settings.maxParticles, 0, 1000000);
    return settings;
  }

  // Fills two fields of the node, the states and the default state, instead of returning a
  // description. References between states are checked last, when the names are complete.
  void ReadAnimator(const Json& json, const std::string& at, UiNode& node) {
    RequireObject(json, at);
    Allow(json, at, {"defaultState", "states"});
    String(json, at, "defaultState", node.animatorDefaultState);
    // The array is required but may be empty. An empty one without a default state passes, and the
    // builder then adds no Animator.
    if (!json.contains("states") || !json["states"].is_array()) Fail(at + "/states", "expected an array of states");
    const Json& states = json["states"];
    std::set<std::string> names;
    for (std::size_t i = 0; i < states.size(); ++i) {
      AnimatorState state = ReadState(states[i], at + "/states/" + std::to_string(i));
      // The set makes state names unique, so "next" and "defaultState" can refer to one state. The
      // name is copied into the set before the state is moved away.
      if (!names.insert(state.name).second) Fail(at + "/states/" + std::to_string(i), "a second state named \"" + state.name + "\"");
      node.animatorStates.push_back(std::move(state));
    }
    // A separate pass, because a state may name a later one: "intro" can continue with "idle" even
    // if "idle" comes second.
    for (std::size_t i = 0; i < node.animatorStates.size(); ++i) {
      const std::string& next = node.animatorStates[i].next;
      if (!next.empty() && names.count(next) == 0) Fail(at + "/states/" + std::to_string(i) + "/next", "no state named \"" + next + "\"");
    }
    if (!node.animatorDefaultState.empty() && names.count(node.animatorDefaultState) == 0) {
      Fail(at + "/defaultState", "no state named \"" + node.animatorDefaultState + "\"");
    }
  }

  // The length has to be read before tracks and events, since their times are checked against it.
  // A state without "length" uses the clip's default for those checks.
  AnimatorState ReadState(const Json& json, const std::string& at) {
    RequireObject(json, at);
    Allow(json, at, {"name", "length", "loop", "next", "speed", "tracks", "events"});
    AnimatorState state;
    String(json, at, "name", state.name);
    if (state.name.empty()) Fail(at + "/name", "expected a state name");
    Float(json, at, "length", state.clip.length, 0.0f, 1.0e6f);
    Bool(json, at, "loop", state.clip.loop);
    String(json, at, "next", state.next);
    // The lower bound rules out zero and negative speeds.
    Float(json, at, "speed", state.speed, 1.0e-3f, 1.0e3f);
    if (json.contains("tracks")) {
      const Json& tracks = json["tracks"];
      if (!tracks.is_array()) Fail(at + "/tracks", "expected an array of tracks");
      for (std::size_t i = 0; i < tracks.size(); ++i) {
        state.clip.tracks.push_back(ReadTrack(tracks[i], at + "/tracks/" + std::to_string(i), state.clip.length));
      }
    }
    if (json.contains("events")) {
      const Json& events = json["events"];
      if (!events.is_array()) Fail(at + "/events", "expected an array of [time, name] pairs");
      for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string place = at + "/events/" + std::to_string(i);
        const Json& e = events[i];
        // The array test and the size test come first, because the indexing after them relies on
        // both.
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string()) Fail(place, "expected [time, name]");
        const float time = e[0].get<float>();
        // Both ends belong to the clip: with a length of 1, events at 0 and 1 pass and one at 1.5
        // fails. Events need not be listed in time order.
        if (time < 0.0f || time > state.clip.length) Fail(place, "time outside the clip");
        state.clip.events.push_back({time, e[1].get<std::string>()});
      }
    }
    return state;
  }

  AnimationTrack ReadTrack(const Json& json, const std::string& at, float length) {
    RequireObject(json, at);
    Allow(json, at, {"path", "property", "keys"});
    AnimationTrack track;
    String(json, at, "path", track.path);
    // Enum leaves its output alone when the field is absent, so without this test a forgotten
    // property would silently animate the default one.
    if (!json.contains("property")) Fail(at + "/property", "expected a property name");
    Enum(json, at, "property", kProperties, track.property);
    // An accepted track has at least one key, which spares later code the empty case.
    if (!json.contains("keys") || !json["keys"].is_array() || json["keys"].empty()) {
      Fail(at + "/keys", "expected an array of keys [time, value...]");
    }
    const Json& keys = json["keys"];
    float last = -1.0f;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string place = at + "/keys/" + std::to_string(i);
      const Json& k = keys[i];
      // The first number is the time and the rest are the value, hence two to four entries.
      if (!k.is_array() || k.size() < 2 || k.size() > 4) Fail(place, "expected [time, value] with 1 to 3 numbers");
      for (const Json& number : k) {
        if (!number.is_number()) Fail(place, "expected numbers");
      }
      AnimationKey key;
      key.time = k[0].get<float>();
      if (key.time < last || key.time > length) Fail(place, "key times must rise and stay inside the clip");
      last = key.time;
      const std::size_t count = k.size() - 1;
      // One number scales evenly, as in ReadNode: [0, 1.2] gives (1.2, 1.2, 1.2). For other
      // properties the numbers fill the components from the first on, so [0, 10, 20] sets the
      // first two to 10 and 20 and leaves the third at the key's default.
      if (count == 1 && track.property == AnimatedProperty::Scale) {
        key.value = Vector3(k[1].get<float>());
      } else {
        for (std::size_t c = 0; c < count; ++c) key.value[static_cast<int>(c)] = k[c + 1].get<float>();
      }
      track.keys.push_back(key);
    }
    return track;
  }

  // --- Field readers ------------------------------------------------------------------------

  [[noreturn]] void Fail(const std::string& at, const std::string& what) const {
    // The root's pointer is empty and is shown as "/". A typical message is "hud.json:
    // /children/2/size: expected an array of 2 numbers".
    throw LayoutError{file_.string() + ": " + (at.empty() ? "/" : at) + ": " + what};
  }

  // Needed before Allow and the field readers. An empty array has no items to reject and contains
  // no fields, so it would otherwise pass as a description full of defaults.
  void RequireObject(const Json& json, const std::string& at) const {
    if (!json.is_object()) Fail(at, "expected an object");
  }

  // Reports misspelt fields, such as "colour" in an image, which the field readers would take for
  // absent ones. A new field has to be added to the caller's list as well as read, or files using
  // it are refused.
  void Allow(const Json& json, const std::string& at, std::initializer_list<const char*> names) const {
    for (const auto& item : json.items()) {
      bool known = false;
      for (const char* name : names) known = known || item.key() == name;
      if (!known) Fail(at + "/" + item.key(), "unknown field");
    }
  }

  // Sets the contract of the field readers: an absent field leaves `out` unchanged, so the
  // caller's default or earlier value stays, and a field of the wrong type fails. A JSON null is
  // present and therefore the wrong type. The contains test must come first, because indexing a
  // const object by a missing key is undefined.
  void String(const Json& json, const std::string& at, const char* key, std::string& out) const {
    if (!json.contains(key)) return;
    if (!json[key].is_string()) Fail(at + "/" + key, "expected a string");
    out = json[key].get<std::string>();
  }

  void Bool(const Json& json, const std::string& at, const char* key, bool& out) const {
    if (!json.contains(key)) return;
    if (!json[key].is_boolean()) Fail(at + "/" + key, "expected true or false");
    out = json[key].get<bool>();
  }

  void Float(const Json& json, const std::string& at, const char* key, float& out, float lo = -1.0e9f,
             float hi = 1.0e9f) const {
    if (!json.contains(key)) return;
    if (!json[key].is_number()) Fail(at + "/" + key, "expected a number");
    const float value = json[key].get<float>();
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused too. The output is assigned after the check.
    if (!(value >= lo && value <= hi)) {
      std::ostringstream range;
      range << "expected a number from " << lo << " to " << hi;
      Fail(at + "/" + key, range.str());
    }
    out = value;
  }

  // Whole numbers must be written as such: 3 passes and 3.0 does not.
  void Int(const Json& json, const std::string& at, const char* key, int& out, int lo = -1000000,
           int hi = 1000000) const {
    if (!json.contains(key)) return;
    if (!json[key].is_number_integer()) Fail(at + "/" + key, "expected a whole number");
    // Read in a wider type than int, so 3000000000 is refused by the range test and not cut down
    // first.
    const auto value = json[key].get<long long>();
    if (value < lo || value > hi) Fail(at + "/" + key, "whole number out of range");
    out = static_cast<int>(value);
  }

  // Copies exactly `count` numbers to `out`, which must have room for them, and checks no range. A
  // bad entry halfway leaves the earlier ones written, but the exception then discards the
  // description being filled.
  void Numbers(const Json& json, const std::string& at, const char* key, float* out, std::size_t count) const {
    if (!json.contains(key)) return;
    const Json& value = json[key];
    if (!value.is_array() || value.size() != count) {
      Fail(at + "/" + key, "expected an array of " + std::to_string(count) + " numbers");
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (!value[i].is_number()) Fail(at + "/" + key, "expected numbers");
      out[i] = value[i].get<float>();
    }
  }

  // Passes the address of x as the start of an array, so the vector's components must lie next to
  // each other in order.
  void Vec2(const Json& json, const std::string& at, const char* key, Vector2& out) const {
    Numbers(json, at, key, &out.x, 2);
  }
  void Vec3(const Json& json, const std::string& at, const char* key, Vector3& out) const {
    Numbers(json, at, key, &out.x, 3);
  }
  // Needs four numbers, so a colour without alpha is refused. The work is done on a copy that
  // starts from the current value: an absent field is checked with that value and written back
  // unchanged.
  void Colour(const Json& json, const std::string& at, const char* key, Color& out) const {
    Color colour = out;
    Numbers(json, at, key, &colour.x, 4);
    for (int i = 0; i < 4; ++i) {
      if (colour[i] < 0.0f || colour[i] > 1.0f) Fail(at + "/" + key, "colour channels run from 0 to 1");
    }
    out = colour;
  }

  // The table length N is deduced from the array, so tables can grow without a change here.
  // Matching is case-sensitive. Values that are not strings and unknown names both end in the
  // message that lists the accepted spellings.
  template <class E, std::size_t N>
  void Enum(const Json& json, const std::string& at, const char* key, const NamedValue<E> (&names)[N], E& out) const {
    if (!json.contains(key)) return;
    if (json[key].is_string()) {
      const std::string name = json[key].get<std::string>();
      for (const NamedValue<E>& entry : names) {
        if (name == entry.name) {
          out = entry.value;
          return;
        }
      }
    }
    std::string expected = "expected one of";
    for (const NamedValue<E>& entry : names) expected += std::string(" \"") + entry.name + "\"";
    Fail(at + "/" + key, expected);
  }

 public:
  // Opens and reads the file, then hands the text to the static ReadText. It serves both the first
  // file, at depth 0, and the files reached through ReadInclude.
  static Status ReadFile(const std::filesystem::path& file, int depth, UiNode& out) {
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Error(file.string() + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return ReadText(text.str(), file, depth, out);
  }

  // The point where exceptions become a Status. For an included file, ReadInclude turns that
  // Status into an exception again, with the including place added, and the outer call catches it
  // here.
  static Status ReadText(std::string_view text, const std::filesystem::path& file, int depth, UiNode& out) {
    // The last two arguments mean no callback and no exceptions: bad syntax, including empty text,
    // gives a discarded value that is tested next.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return Status::Error(file.string() + ": not valid JSON");
    try {
      Reader reader(file, depth);
      // The assignment happens after the whole tree has been read, so a failure deep in the layout
      // leaves `out` as it was.
      out = reader.ReadNode(json, "");
    } catch (const LayoutError& error) {
      return Status::Error(error.message);
    }
    return Status::Ok();
  }

 private:
  std::filesystem::path file_;
  int depth_;
};

}  // namespace

// Reads into a local node and moves it out on success, so the caller's tree is replaced as a whole
// or not at all.
Status LoadUiLayout(const std::filesystem::path& file, UiNode& root) {
  UiNode node;
  Status status = Reader::ReadFile(file, 0, node);
  if (status.ok()) root = std::move(node);
  return status;
}

// The named file is not opened here. Its directory is where relative includes are looked up, so
// these still read from disk.
Status ParseUiLayout(std::string_view text, const std::filesystem::path& file, UiNode& root) {
  UiNode node;
  Status status = Reader::ReadText(text, file, 0, node);
  if (status.ok()) root = std::move(node);
  return status;
}

}  // namespace fm
