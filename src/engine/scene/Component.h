#pragma once
// Base of everything that can be attached to a Node. A component lives exactly as long as its
// node and never moves to another one.
#include <memory>

class Node;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    Node* GetNode() const { return m_node; }

    // A copy for a cloned node (SceneManager::Instantiate of a node), or nothing when this
    // kind of component cannot be cloned. Node references held in fields are copied as they
    // are, not redirected into the clone.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    // Copies settings only: the copy belongs to no node until it is attached.
    Component(const Component&) {}

private:
    friend class Node;
    friend class SceneManager;
    template <typename T>
    friend class SlotList;

    Node* m_node = nullptr;
    int m_slot = -1;  // place in the scene's list of behaviours, colliders or cameras
};
