/*
 * Builds and refreshes the stations of one service room from the player's room record. Init and
 * FlushRoom both go through CreateMachines, which adds missing stations and then lets
 * FlushMachinePart bring the models to the current look code. The nodes under m_machinesParent
 * tell how many stations exist, while m_machines lists their scripts for the staff refresh and the
 * search for a free station.
 */
#include "shop/MachineRoom.h"

#include "config/CarrierTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/scene/SceneManager.h"
#include "player/UserDataManager.h"
#include "shop/Machine.h"

void MachineRoom::Init(GameMap& gameMap, int roomId) {
    IsSpaRoom = roomId == kSpaRoomId;
    m_gameMap = &gameMap;
    RoomId = roomId;
    m_machines.clear();
    const bool open = IsRoomOpen();
    GetNode()->SetActive(open);
    // A closed room stops here with its id and map already set, so FlushRoom can open it later
    // without another Init.
    if (!open) return;
    // Set up again, an open room keeps the stations it already built (CreateMachines only
    // adds the missing ones): they are listed again in their order.
    if (m_machinesParent) {
        for (int i = 0; i < m_machinesParent->ChildCount(); ++i) {
            if (auto* machine = m_machinesParent->GetChild(i)->GetComponent<Machine>()) m_machines.push_back(machine);
        }
    }
    CreateMachines(false);
    FlushPeoples();
}

bool MachineRoom::IsRoomOpen() const {
    return static_cast<int>(UserDataManager::instance().RoomDatas().size()) >= RoomId;
}

// Room 3 reads index 2. The index is not checked, so RoomDatas must hold at least RoomId records,
// which is what IsRoomOpen tests.
const RoomData& MachineRoom::Record() const { return UserDataManager::instance().RoomDatas()[RoomId - 1]; }

std::string MachineRoom::ModelName() const {
    const CarrierTemplate* row = CarrierTemplate::Tem(RoomId * 1000 + 1);
    return row ? row->model : std::string();
}

void MachineRoom::FlushRoom(bool isForce) {
    if (RoomId != UserDataManager::instance().CurRoomId()) return;
    // A room bought during play is shown once its record exists; stations need it.
    if (!IsRoomOpen()) return;
    GetNode()->SetActive(true);
    CreateMachines(isForce);
}

void MachineRoom::FlushPeoples() {
    for (Machine* machine : m_machines) machine->FlushPeople();
}

void MachineRoom::CreateMachines(bool isForce) {
    if (!m_machinesParent) return;
    const int wanted = Record().main_carrierNum_lv;
    for (int i = 0; i < wanted; ++i) {
        // Only adds: with 2 stations present and 4 wanted, indices 2 and 3 are built, and a lower
        // number removes nothing.
        if (i >= m_machinesParent->ChildCount()) CreateMachineByIndex(i);
    }
    FlushMachinePart(isForce);
}

void MachineRoom::CreateMachineByIndex(int i) {
    Vector3 position, rotation;
    if (!GetPosInfo(i, position, rotation)) {
        Debuger::LogError("room " + std::to_string(RoomId) + " has no place for station " + std::to_string(i));
        return;
    }
    SceneManager& scene = GetNode()->Scene();
    const std::string model = ModelName();
    Node* modelInstance = scene.Instantiate("Prefabs/" + model + "01");
    if (!modelInstance) {
        Debuger::Log("不对劲");
        return;
    }
    Node* root = scene.Instantiate("Prefabs/" + model + "_Root");
    Machine* machine = root ? root->GetComponent<Machine>() : nullptr;
    // Neither node has been put under the room yet, so a failure must remove both by hand.
    if (!machine) {
        scene.DestroyImmediate(modelInstance);
        if (root) scene.DestroyImmediate(root);
        return;
    }
    root->SetParent(m_machinesParent, false);
    root->SetLocalPosition(position);
    root->SetLocalEulerAngles(rotation);
    // The order matters: Machine::Init looks for vfx inside the model instance, and FlushPeople
    // places no figure until Init has set m_machineRoom.
    machine->ChangeModel(modelInstance, Vector3::Zero(), Vector3::Zero());
    machine->Init(*this);
    machine->FlushPeople();
    m_machines.push_back(machine);
}

void MachineRoom::FlushMachinePart(bool isForce) {
    if (!m_machinesParent || m_machinesParent->ChildCount() == 0) return;
    const int code = UserDataManager::instance().GetRoomModle_CarrierLevelTemplate(Record().main_price_lv, RoomId);
    // Applying a look destroys and rebuilds the stations' models, so an unchanged code is skipped
    // unless forced.
    if (code == m_lastModelData && !isForce) return;
    m_lastModelData = code;
    const std::string model = ModelName();
    for (int i = 0; i < m_machinesParent->ChildCount(); ++i) ApplyLook(*m_machinesParent->GetChild(i), model, code);
    // The spa room's parts hang under one shared parent, so they are switched here once and not
    // per station in ApplyLook.
    if (IsSpaRoom && spa_partParent) {
        for (int i = 1; i <= kSpaParts; ++i) {
            if (Node* part = spa_partParent->Find("part0" + std::to_string(i))) part->SetActive(code % 100 >= i);
        }
    }
}

// The code holds two values: 203 loads the model ending in 02 (203 / 100) and shows parts 1 to 3
// (203 % 100), hiding higher ones.
void MachineRoom::ApplyLook(Node& station, const std::string& model, int code) {
    Node* modelNode = station.Find("Model");
    if (!modelNode) return;
    SceneManager& scene = GetNode()->Scene();
    while (modelNode->ChildCount() > 0) scene.DestroyImmediate(modelNode->GetChild(0));
    Node* instance = scene.Instantiate("Prefabs/" + model + "0" + std::to_string(code / 100), modelNode);
    if (!instance) return;
    instance->SetLocalPosition(Vector3::Zero());
    instance->SetLocalEulerAngles(Vector3::Zero());
    if (!IsSpaRoom) {
        for (int i = 1; i <= kParts; ++i) {
            if (Node* part = instance->Find("part0" + std::to_string(i))) part->SetActive(code % 100 >= i);
        }
    }
    // The new model carries the placeholder figure and a resting look: the owned staff
    // figure and a running service's working display are put back.
    if (Machine* machine = station.GetComponent<Machine>(); machine && machine->m_machineRoom) {
        if (Node* vfx = machine->ModelChild("vfx")) vfx->SetActive(false);
        machine->FlushPeople();
        // FlushPeople replays the working state only after placing a figure; when it returns
        // early, this call brings back the vfx and animation of a running service.
        if (machine->m_lastAnimName != "idle") machine->PlayAnimation(true);
    }
}

// Places are the children of the first missionPosDatas entry, by station index. On false, position
// and rotation are left untouched.
bool MachineRoom::GetPosInfo(int index, Vector3& position, Vector3& rotation) const {
    if (missionPosDatas.empty() || !missionPosDatas[0]) return false;
    const Node* places = missionPosDatas[0];
    if (index < 0 || index >= places->ChildCount()) return false;
    const Node* place = places->GetChild(index);
    position = place->LocalPosition();
    rotation = place->LocalEulerAngles();
    return true;
}

// Takes the first free station in list order without reserving it: it stays free until
// EnterCustomer marks it busy.
Machine* MachineRoom::FindFreeMachine() const {
    for (Machine* machine : m_machines) {
        if (!machine->m_isBusy) return machine;
    }
    return nullptr;
}

bool MachineRoom::CheckRoom_IsNotFull(Machine*& machine) const {
    machine = FindFreeMachine();
    return machine != nullptr;
}
