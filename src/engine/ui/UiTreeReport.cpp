/*
 * Walks a node and its descendants depth first and writes one record per node, parents before
 * children. Inactive nodes are listed too, with active false.
 */
#include "engine/ui/UiTreeReport.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

namespace {

void Describe(const UiNode& node, bool parentActive, std::vector<UiNodeRecord>& out) {
    UiNodeRecord record;
    record.path = node.FullPath();
    record.active = parentActive && node.ActiveSelf();
    // A text widget with an empty text still gets a record of it, while an empty sprite name
    // leaves the field unset.
    if (const auto* text = node.GetComponent<UiText>()) record.text = text->Text();
    if (const auto* image = node.GetComponent<UiImage>()) {
        if (!image->SpriteName().empty()) record.sprite = image->SpriteName();
        if (image->Type() == UiImage::ImageType::Filled) record.fill = image->FillAmount();
    }
    const bool active = record.active;
    out.push_back(std::move(record));
    for (const auto& child : node.Children()) Describe(*child, active, out);
}

}  // namespace

std::vector<UiNodeRecord> DescribeUiTree(const UiNode& node) {
    std::vector<UiNodeRecord> out;
    // The walk may start below the root, so the state of the ancestors is fetched once here;
    // Describe then passes it down.
    const bool parentActive = node.Parent() == nullptr || node.Parent()->ActiveInHierarchy();
    Describe(node, parentActive, out);
    return out;
}
