/*
 * Turns the JSON text of the shop layout into a ShopLayout, checking each entry as it is read.
 * Small helpers fetch and check single values, the Read functions build one section each from
 * them, and ReadLayout joins the sections. The path of the current entry is passed down along the
 * way, so the first fault throws a LayoutError that names its place. Parse turns that into an
 * empty result, so callers get a complete layout or none. An absent entry is a fault, except for
 * faceCamera and pigBankRotateSpeed, which keep their struct defaults.
 */
#include "shop/ShopLayout.h"

#include "engine/core/Debuger.h"
#include "engine/core/EmbeddedFiles.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

const EmbeddedFiles::Entry* pawlor_shop_embedded_files();

namespace {

using Json = nlohmann::json;

// Carries the path and the complaint from any depth of the readers up to Parse, which catches it;
// the readers therefore need no error results of their own.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw LayoutError(where + ": " + what); }

// The reference points into the parsed document, so it is good only while that lives; Parse keeps
// the document until ReadLayout has returned, and the layout itself holds copies.
const Json& Member(const Json& j, const std::string& where, const char* name) {
    if (!j.is_object()) Fail(where, "expected an object");
    const auto it = j.find(name);
    if (it == j.end()) Fail(where, std::string("missing \"") + name + "\"");
    return *it;
}

// Builds the path step by step: "" and "rooms" give "/rooms", then index 0 gives "/rooms/0". The
// root is the empty text, which avoids a doubled slash.
std::string At(const std::string& where, const char* name) { return where + "/" + name; }
std::string At(const std::string& where, std::size_t index) { return where + "/" + std::to_string(index); }

float Number(const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    return j.get<float>();
}

float NumberOf(const Json& j, const std::string& where, const char* name) {
    return Number(Member(j, where, name), At(where, name));
}

int IntegerOf(const Json& j, const std::string& where, const char* name) {
    const Json& v = Member(j, where, name);
    // A number written as 5.0 is refused here, because the JSON library stores it as a
    // floating-point value.
    if (!v.is_number_integer()) Fail(At(where, name), "expected a whole number");
    return v.get<int>();
}

std::string TextOf(const Json& j, const std::string& where, const char* name) {
    const Json& v = Member(j, where, name);
    // The type test must come first: get<std::string> throws the library's own exception on other
    // types, and the path would be lost from the message.
    if (!v.is_string() || v.get<std::string>().empty()) Fail(At(where, name), "expected a non-empty text");
    return v.get<std::string>();
}

bool FlagOf(const Json& j, const std::string& where, const char* name) {
    const Json& v = Member(j, where, name);
    if (!v.is_boolean()) Fail(At(where, name), "expected true or false");
    return v.get<bool>();
}

const Json& ArrayOf(const Json& j, const std::string& where, const char* name) {
    const Json& v = Member(j, where, name);
    if (!v.is_array()) Fail(At(where, name), "expected a list");
    return v;
}

Vector3 Vec(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
    // The plain literal 0 would also convert to a null const char*, making the call to At
    // ambiguous; 1 and 2 have no such second reading.
    return {Number(j[0], At(where, std::size_t{0})), Number(j[1], At(where, 1)), Number(j[2], At(where, 2))};
}

Vector3 VecOf(const Json& j, const std::string& where, const char* name) { return Vec(Member(j, where, name), At(where, name)); }

// An empty list is accepted; callers that need entries check the size themselves, as ReadPaths
// does.
std::vector<Vector3> VecList(const Json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "expected a list");
    std::vector<Vector3> out;
    for (std::size_t i = 0; i < j.size(); ++i) out.push_back(Vec(j[i], At(where, i)));
    return out;
}

ShopBox BoxOf(const Json& j, const std::string& where, const char* name) {
    const Json& b = Member(j, where, name);
    const std::string w = At(where, name);
    ShopBox box{VecOf(b, w, "min"), VecOf(b, w, "max")};
    // Only x and z are compared, so the heights may come in either order. Equal edges pass, giving
    // a box without width or depth.
    if (box.min.x > box.max.x || box.min.z > box.max.z) Fail(w, "min lies beyond max");
    return box;
}

ShopCollider ColliderOf(const Json& j, const std::string& where, const char* name) {
    const Json& c = Member(j, where, name);
    const std::string w = At(where, name);
    ShopCollider collider{VecOf(c, w, "center"), VecOf(c, w, "size")};
    if (collider.size.x <= 0 || collider.size.y <= 0 || collider.size.z <= 0) Fail(At(w, "size"), "expected a positive size");
    return collider;
}

ShopCameraLayout ReadCamera(const Json& j) {
    const std::string w = "/camera";
    ShopCameraLayout c;
    c.focus = VecOf(j, w, "focus");
    c.tilt = NumberOf(j, w, "tilt");
    c.yaw = NumberOf(j, w, "yaw");
    c.distance = NumberOf(j, w, "distance");
    c.orthographicSize = NumberOf(j, w, "orthographicSize");
    if (c.orthographicSize <= 0) Fail(At(w, "orthographicSize"), "expected a positive size");
    const Json& limits = Member(j, w, "limits");
    c.left = NumberOf(limits, At(w, "limits"), "left");
    c.right = NumberOf(limits, At(w, "limits"), "right");
    c.down = NumberOf(limits, At(w, "limits"), "down");
    c.up = NumberOf(limits, At(w, "limits"), "up");
    // Equal limits are allowed and leave no travel on that axis; only reversed ones are refused.
    if (c.left > c.right || c.down > c.up) Fail(At(w, "limits"), "the range is empty");
    c.speed = NumberOf(j, w, "speed");
    c.smooth = NumberOf(j, w, "smooth");
    return c;
}

ShopEntranceLayout ReadEntrance(const Json& j) {
    const std::string w = "/entrance";
    ShopEntranceLayout e;
    e.door = VecOf(j, w, "door");
    e.begin = VecOf(j, w, "begin");
    e.front = IntegerOf(j, w, "front");
    if (e.front < 1) Fail(At(w, "front"), "expected at least one place");
    e.frontSpacing = VecOf(j, w, "frontSpacing");
    e.lineSpacing = VecOf(j, w, "lineSpacing");
    e.coinEffect = TextOf(j, w, "coinEffect");
    e.coinEffectSeconds = NumberOf(j, w, "coinEffectSeconds");
    return e;
}

ShopCheckoutLayout ReadCheckout(const Json& j) {
    const std::string w = "/checkout";
    ShopCheckoutLayout c;
    c.model = TextOf(j, w, "model");
    const Json& counters = ArrayOf(j, w, "counters");
    // The count is checked before any counter is read, so a list of the wrong length is reported
    // as such rather than through one of its entries.
    if (counters.size() != ShopLayout::kCounters) Fail(At(w, "counters"), "expected 6 counters");
    for (std::size_t i = 0; i < counters.size(); ++i) {
        const std::string cw = At(At(w, "counters"), i);
        c.counters.push_back({VecOf(counters[i], cw, "position"), VecOf(counters[i], cw, "rotation"),
                              FlagOf(counters[i], cw, "reverse"), VecOf(counters[i], cw, "spacing")});
    }
    c.staffAnimName = TextOf(j, w, "staffAnimName");
    c.floor = BoxOf(j, w, "floor");
    return c;
}

// Reads one route per room under the text keys "2" to "5". All four keys must be present, though a
// route may be an empty list; other keys are ignored.
std::map<int, std::vector<Vector3>> RouteTable(const Json& j, const std::string& where, const char* name) {
    const Json& table = Member(j, where, name);
    const std::string w = At(where, name);
    std::map<int, std::vector<Vector3>> out;
    for (int room = 2; room <= 5; ++room) {
        const std::string key = std::to_string(room);
        out[room] = VecList(Member(table, w, key.c_str()), w + "/" + key);
    }
    return out;
}

ShopPathsLayout ReadPaths(const Json& j) {
    const std::string w = "/paths";
    ShopPathsLayout p;
    p.roomDoor = VecOf(j, w, "roomDoor");
    p.spaEnd = VecOf(j, w, "spaEnd");
    p.toRoom = RouteTable(j, w, "toRoom");
    p.toEnd = RouteTable(j, w, "toEnd");
    // RouteTable has filled key 5 by now, so the lookup adds nothing to the map. The other rooms'
    // routes may stay empty.
    if (p.toRoom[5].empty()) Fail(w + "/toRoom/5", "the spa route needs its end marker");
    p.places = VecList(Member(j, w, "places"), At(w, "places"));
    if (p.places.size() < ShopLayout::kMinPlaces) Fail(At(w, "places"), "expected at least 5 places (3 exit points, thief places)");
    p.corridor = BoxOf(j, w, "corridor");
    p.backHall = BoxOf(j, w, "backHall");
    return p;
}

ShopRoomLayout ReadRoom(const Json& j, const std::string& w) {
    ShopRoomLayout r;
    r.id = IntegerOf(j, w, "id");
    r.name = TextOf(j, w, "name");
    r.position = VecOf(j, w, "position");
    r.floor = BoxOf(j, w, "floor");
    r.animName = TextOf(j, w, "animName");
    r.customerAnimName = TextOf(j, w, "customerAnimName");
    const Json& stations = ArrayOf(j, w, "stations");
    if (stations.size() != ShopLayout::kStationsPerRoom) Fail(At(w, "stations"), "expected 9 station places");
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const Json& s = stations[i];
        const std::string sw = At(At(w, "stations"), i);
        // The four numbers are the place and, last, the yaw: [1, 0, 2, 90] stands at (1, 0, 2)
        // turned to 90. A wrong number is reported with the station's path, such as
        // "/rooms/0/stations/2", without its own index.
        if (!s.is_array() || s.size() != 4) Fail(sw, "expected [x, y, z, yaw]");
        r.stations.push_back({{Number(s[0], sw), Number(s[1], sw), Number(s[2], sw)}, Number(s[3], sw)});
    }
    // Decided by the id just read, not by the position in the list, which ReadRooms checks only
    // afterwards. In other rooms a spaParts entry is ignored and the vector stays empty.
    if (r.id == 5) {
        r.spaParts = VecList(Member(j, w, "spaParts"), At(w, "spaParts"));
        if (r.spaParts.size() != ShopLayout::kSpaParts) Fail(At(w, "spaParts"), "expected 13 decoration places");
    }
    r.tapArea = ColliderOf(j, w, "tapArea");
    return r;
}

std::vector<ShopRoomLayout> ReadRooms(const Json& j) {
    const Json& rooms = ArrayOf(j, "", "rooms");
    if (rooms.size() != 4) Fail("/rooms", "expected the four service rooms");
    std::vector<ShopRoomLayout> out;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        out.push_back(ReadRoom(rooms[i], At("/rooms", i)));
        // Ties id to index: element 0 must be room 2 and element 3 room 5, so a room can be found
        // at rooms[id - 2]. With four entries this also rules out duplicates.
        if (out.back().id != static_cast<int>(i) + 2) Fail(At(At("/rooms", i), "id"), "rooms must be 2, 3, 4, 5 in order");
    }
    return out;
}

std::vector<ShopLookLayout> ReadLooks(const Json& j) {
    const Json& looks = ArrayOf(j, "", "looks");
    if (looks.size() != 5) Fail("/looks", "expected five room slots");
    std::vector<ShopLookLayout> out;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const std::string w = At("/looks", i);
        ShopLookLayout l{IntegerOf(looks[i], w, "slot"), VecOf(looks[i], w, "position"), VecOf(looks[i], w, "cardArea")};
        // Keeps the slot number equal to the index in the list, so that looks[slot] is the entry
        // of that slot.
        if (l.slot != static_cast<int>(i)) Fail(At(w, "slot"), "slots must be 0 … 4 in order");
        out.push_back(l);
    }
    return out;
}

std::vector<ShopCardGroup> ReadCards(const Json& j) {
    const Json& groups = ArrayOf(j, "", "cards");
    std::vector<ShopCardGroup> out;
    // One set serves all groups, so a figure name may not return in a different group either.
    std::set<std::string> names;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string w = At("/cards", i);
        ShopCardGroup g{TextOf(groups[i], w, "group"), {}};
        const Json& figures = ArrayOf(groups[i], w, "figures");
        for (std::size_t k = 0; k < figures.size(); ++k) {
            const std::string fw = At(At(w, "figures"), k);
            ShopCardFigure f{TextOf(figures[k], fw, "name"), VecOf(figures[k], fw, "position")};
            // TextOf has already proved that the figure is an object. Without the entry the figure
            // keeps faceCamera false; an entry that is present must still be a true or false
            // value.
            if (figures[k].contains("faceCamera")) f.faceCamera = FlagOf(figures[k], fw, "faceCamera");
            // FindGoByName takes the first match: a second figure of a name would never show.
            if (!names.insert(f.name).second) Fail(At(fw, "name"), "the figure " + f.name + " appears twice");
            g.figures.push_back(std::move(f));
        }
        out.push_back(std::move(g));
    }
    return out;
}

ShopLayout ReadLayout(const Json& j) {
    // Checked here so that a list or bare value at the top is reported at "/"; Member would report
    // it with an empty path.
    if (!j.is_object()) Fail("/", "expected an object");
    ShopLayout l;
    l.camera = ReadCamera(Member(j, "", "camera"));
    l.entrance = ReadEntrance(Member(j, "", "entrance"));
    l.checkout = ReadCheckout(Member(j, "", "checkout"));
    l.paths = ReadPaths(Member(j, "", "paths"));
    // Rooms, looks and cards are lists directly under the root, so their readers get the whole
    // document and fetch the list themselves; the sections above are handed their own object.
    l.rooms = ReadRooms(j);
    l.looks = ReadLooks(j);
    l.cards = ReadCards(j);
    const Json& investor = Member(j, "", "investor");
    l.investor = VecOf(investor, "/investor", "position");
    l.investorCollider = ColliderOf(investor, "/investor", "collider");
    l.pigBank = VecOf(j, "", "pigBank");
    // The default of 0.02 stays when the entry is absent, but an entry of the wrong type is still
    // a fault.
    if (j.contains("pigBankRotateSpeed")) l.pigBankRotateSpeed = NumberOf(j, "", "pigBankRotateSpeed");
    const Json& shopArea = Member(j, "", "shopArea");
    l.shopArea = VecOf(shopArea, "/shopArea", "position");
    l.shopAreaFloor = BoxOf(shopArea, "/shopArea", "floor");
    const Json& events = Member(j, "", "randomEvents");
    l.area1 = BoxOf(events, "/randomEvents", "area1");
    l.area2 = BoxOf(events, "/randomEvents", "area2");
    l.targetCollider = ColliderOf(events, "/randomEvents", "targetCollider");
    const Json& skills = Member(j, "", "skillEffects");
    l.skill2Effect = VecOf(skills, "/skillEffects", "skill2");
    l.skill3Effect = VecOf(skills, "/skillEffects", "skill3");
    return l;
}

}  // namespace

std::optional<ShopLayout> ShopLayout::Parse(std::string_view text, std::string* error) {
    // With exceptions off, malformed text comes back as a discarded value, which is tested before
    // anything reads from it.
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        if (error) *error = std::string(kFileName) + ": not valid JSON";
        return std::nullopt;
    }
    // A fault reads like "shop_layout.json /rooms/0/id: expected a whole number". The second
    // handler covers errors the JSON library raises itself, which carry no path of ours. `error`
    // may be null, and it is left untouched on success.
    try {
        return ReadLayout(j);
    } catch (const LayoutError& e) {
        if (error) *error = std::string(kFileName) + " " + e.what();
    } catch (const Json::exception& e) {
        if (error) *error = std::string(kFileName) + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<ShopLayout> ShopLayout::LoadEmbedded(std::string* error) {
    const auto text = EmbeddedFiles::Find(pawlor_shop_embedded_files(), kFileName);
    if (!text) {
        if (error) *error = std::string(kFileName) + ": not built into the program";
        return std::nullopt;
    }
    return Parse(*text, error);
}

const ShopLayout* ShopLayout::Shipped() {
    // The initializer runs once, on the first call, and a failed load is remembered too: the error
    // is logged a single time and later calls return nullptr without another try. The pointer
    // given out refers to this static object, so callers need not copy or free it.
    static const std::optional<ShopLayout> layout = [] {
        std::string error;
        auto loaded = LoadEmbedded(&error);
        if (!loaded) Debuger::LogError(error);
        return loaded;
    }();
    return layout ? &*layout : nullptr;
}
