/*
 * Turns the JSON text of the ready-text file into a checked catalogue and holds the one the
 * program currently uses. Load reads the file and hands its text to FromText, which fills both
 * name lists first and then the packs, since pack items are checked against the list sizes. The
 * first broken rule ends the work with an empty result and one line in *error, so a caller gets a
 * complete catalogue or none. Neither function touches the current catalogue; SetCurrent has to be
 * called with the result.
 */
#include "online/ReadyTextCatalogue.h"

#include <set>

#include "platform/Assets.h"
#include "platform/Json.h"

namespace {

constexpr const char* kFile = "ready_texts.json";

// Function-local static: built empty on first use, so Current works in any start-up order and
// before SetCurrent.
ReadyTextCatalogue& Slot() {
  static ReadyTextCatalogue catalogue;
  return catalogue;
}

// Returns nullopt so that FromText can fail in one return statement; a bad first price reads
// "assets/content/ready_texts.json: packs[0].price: must be a whole number 1..100000".
std::nullopt_t Fail(std::string* error, const std::string& field, const std::string& what) {
  *error = std::string("assets/content/") + kFile + ": " + field + ": " + what;
  return std::nullopt;
}

bool ReadNames(const Json& json, const char* key, std::vector<std::string>* out, std::string* error) {
  if (!json.contains(key) || !json[key].is_array()) {
    Fail(error, key, "must be a list of texts");
    return false;
  }
  // The free ids 0..2 need an entry each; this minimum also keeps count - 1 in FromText from
  // wrapping below zero.
  if (json[key].size() < size_t(ReadyTextCatalogue::kFreeItems)) {
    Fail(error, key, "needs at least " + std::to_string(ReadyTextCatalogue::kFreeItems) + " entries");
    return false;
  }
  for (size_t i = 0; i < json[key].size(); ++i) {
    const Json& v = json[key][i];
    if (!v.is_string() || v.get_ref<const std::string&>().empty() || v.get_ref<const std::string&>().size() > 40) {
      Fail(error, std::string(key) + "[" + std::to_string(i) + "]", "must be a text of 1 to 40 characters");
      return false;
    }
    out->push_back(v.get<std::string>());
  }
  return true;
}

}  // namespace

std::optional<ReadyTextCatalogue> ReadyTextCatalogue::Load(std::string* error) {
  std::optional<std::string> text = ReadContentFile(kFile, error);
  if (!text) return std::nullopt;
  return FromText(*text, error);
}

std::optional<ReadyTextCatalogue> ReadyTextCatalogue::FromText(const std::string& text, std::string* error) {
  // The false argument makes a syntax error come back as a discarded value instead of an
  // exception.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Fail(error, "(file)", "is not a JSON object");
  ReadyTextCatalogue c;
  if (!ReadNames(json, "texts", &c.text_messages, error) || !ReadNames(json, "emojis", &c.text_emojis, error))
    return std::nullopt;
  if (!json.contains("packs") || !json["packs"].is_array()) return Fail(error, "packs", "must be a list");
  std::set<std::string> names;
  for (size_t p = 0; p < json["packs"].size(); ++p) {
    const Json& pack = json["packs"][p];
    const std::string at = "packs[" + std::to_string(p) + "]";
    ShopPackInfo info;
    // The tests run left to right, so a field is read only once it is known to exist and to have
    // the right type.
    if (!pack.is_object() || !pack.contains("name") || !pack["name"].is_string() ||
        pack["name"].get<std::string>().empty())
      return Fail(error, at + ".name", "must be a non-empty text");
    info.name = pack["name"].get<std::string>();
    // insert reports false for a name already seen; packs sharing a name would share one owned
    // flag.
    if (!names.insert(info.name).second) return Fail(error, at + ".name", "\"" + info.name + "\" is used by two packs");
    info.title = info.name;
    if (pack.contains("title")) {
      if (!pack["title"].is_string() || pack["title"].get<std::string>().empty() ||
          pack["title"].get<std::string>().size() > 24)
        return Fail(error, at + ".title", "must be a text of 1 to 24 characters");
      info.title = pack["title"].get<std::string>();
    }
    if (!pack.contains("price") || !pack["price"].is_number_integer() || pack["price"].get<int>() < 1 ||
        pack["price"].get<int>() > 100000)
      return Fail(error, at + ".price", "must be a whole number 1..100000");
    info.price = pack["price"].get<int>();
    if (!pack.contains("items") || !pack["items"].is_array()) return Fail(error, at + ".items", "must be a list");
    for (size_t i = 0; i < pack["items"].size(); ++i) {
      const Json& item = pack["items"][i];
      const std::string itemAt = at + ".items[" + std::to_string(i) + "]";
      if (!item.is_object() || !item.contains("type") || !item["type"].is_string() ||
          (item["type"] != "text" && item["type"] != "emoji"))
        return Fail(error, itemAt + ".type", "must be \"text\" or \"emoji\"");
      const bool isText = item["type"] == "text";
      const size_t count = isText ? c.text_messages.size() : c.text_emojis.size();
      // With 12 texts the valid text ids are 0..11 and 12 is refused, so an accepted item can
      // index its list directly.
      if (!item.contains("id") || !item["id"].is_number_integer() || item["id"].get<int>() < 0 ||
          size_t(item["id"].get<int>()) >= count)
        return Fail(error, itemAt + ".id",
                    std::string("must be ") + (isText ? "a text" : "an emoji") + " id 0.." + std::to_string(count - 1));
      info.items_texts.push_back({item["type"].get<std::string>(), item["id"].get<int>(), true});
    }
    c.packs.push_back(std::move(info));
  }
  return c;
}

const ReadyTextCatalogue& ReadyTextCatalogue::Current() { return Slot(); }
void ReadyTextCatalogue::SetCurrent(ReadyTextCatalogue catalogue) { Slot() = std::move(catalogue); }
