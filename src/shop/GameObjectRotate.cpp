/*
 * Turning in world space keeps the axis vertical however the node is tilted.
 */
#include "shop/GameObjectRotate.h"

#include "engine/scene/Node.h"

void GameObjectRotate::Update() { GetNode()->Rotate(Vector3::Down(), RotateSpeed, Space::World); }
