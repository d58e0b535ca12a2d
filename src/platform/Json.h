#pragma once
// JSON reader and writer for plain records, lists and integer-keyed maps. Payloads keep their keys
// in declared order, so records are written with OrderedJson.
#include <nlohmann/json.hpp>

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
