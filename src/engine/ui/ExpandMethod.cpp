/*
 * Both overloads test for null before reading ActiveSelf, and call SetActive only when that
 * differs from `active`.
 */
#include "engine/ui/ExpandMethod.h"

#include "engine/scene/Node.h"
#include "engine/ui/UiNode.h"

void ExpandMethod::SetActiveOptimize(UiNode* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

void ExpandMethod::SetActiveOptimize(Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}
