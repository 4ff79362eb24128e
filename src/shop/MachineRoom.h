#pragma once
// A service room (ids 2 … 5; 5 is the spa): its stations follow the room's machine-count
// level, their look the price level, their staff figure the room's staff card.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector3.h"

#include <string>
#include <vector>

class GameMap;
class Machine;
struct RoomData;

class MachineRoom : public Behaviour {
public:
    static constexpr int kSpaRoomId = 5;
    static constexpr int kSpaParts = 13;
    static constexpr int kParts = 5;

    std::vector<Machine*> m_machines;
    GameMap* m_gameMap = nullptr;
    int RoomId = 0;
    bool IsSpaRoom = false;
    int m_lastModelData = 0;
    Node* m_machinesParent = nullptr;
    std::vector<Node*> missionPosDatas;  // only the first is used: child i places station i
    Node* spa_partParent = nullptr;

    void Init(GameMap& gameMap, int roomId);
    bool IsRoomOpen() const;
    int MachineCount() const { return static_cast<int>(m_machines.size()); }

    void FlushRoom(bool isForce);
    void FlushPeoples();
    void CreateMachines(bool isForce);
    void CreateMachineByIndex(int i);
    void FlushMachinePart(bool isForce);
    bool GetPosInfo(int index, Vector3& position, Vector3& rotation) const;
    Machine* FindFreeMachine() const;
    bool CheckRoom_IsNotFull(Machine*& machine) const;

private:
    const RoomData& Record() const;
    std::string ModelName() const;
    void ApplyLook(Node& station, const std::string& model, int code);
};
