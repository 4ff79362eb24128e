/*
 * Places children by their top-left rectangle and adds pictures through the inherited AddImage;
 * Image and Shade return the node, not the image component, so callers can hang children on it.
 */
#include "panels/ProgressionKit.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

UiNode* ProgressionKit::Child(UiNode& parent, const std::string& name, float x, float y, float w, float h) {
    UiNode* node = parent.CreateChild(name);
    node->SetTopLeftRect(x, y, w, h);
    return node;
}

UiNode* ProgressionKit::Image(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                              float w, float h, UiColor colour) {
    UiNode* node = Child(parent, name, x, y, w, h);
    AddImage(*node, sprite, colour);
    return node;
}

UiNode* ProgressionKit::Shade(UiNode& root, const std::string& name, float alpha) {
    UiNode* shade = root.CreateChild(name);
    shade->StretchToParent();
    // The near-black tint is fixed and only its opacity is the caller's; for another look,
    // recolour the image on the returned node.
    AddImage(*shade, "white", {0.05f, 0.04f, 0.08f, alpha});
    return shade;
}
