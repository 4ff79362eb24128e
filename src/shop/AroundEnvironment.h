#pragma once
// Dresses the shop by the player's progress: building sites until a room opens, then its
// finished look and card area; the figures of the owned cards (each may hide another object);
// and the investor figure, shown again a "publicity_cd" interval after each reset.
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

class Node;

class AroundEnvironment : public Behaviour {
public:
    static constexpr const char* kRichManTimer = "publicity_cd";

    std::vector<Node*> Incompletes;  // slot i: the building site of room id i + 1
    std::vector<Node*> Completes;    // slot i: the finished look of room id i + 1
    std::vector<Node*> CardAreas;    // slot i: the card display area of room id i + 1
    Node* CardTrs = nullptr;         // groups of card figures
    Node* PigBank = nullptr;
    Node* RichMan = nullptr;

    void FlushRooms(bool bo);
    void FlushCards();
    void ResetRichMan();
    void ForceShowRichMan();
    Node* FindGoByName(const std::string& modelName) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_registered = false;
};
