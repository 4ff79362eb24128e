#pragma once
#include "engine/scene/Vector3.h"

class BoxCollider;
class Node;

// What a physics ray hit: the collider, its node, the world point and the distance along the ray.
struct RaycastHit {
    Node* node = nullptr;
    BoxCollider* collider = nullptr;
    Vector3 point;
    float distance = 0.0f;
};
