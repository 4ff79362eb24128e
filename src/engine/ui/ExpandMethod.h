#pragma once
// Change-only activation: the state is set only when it differs, so no redundant
// OnEnable/OnDisable runs. A null object is ignored.
class Node;
class UiNode;

class ExpandMethod {
public:
    static void SetActiveOptimize(UiNode* node, bool active);
    static void SetActiveOptimize(Node* node, bool active);
};
