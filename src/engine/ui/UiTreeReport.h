#pragma once
// A flat description of a UI subtree in tree order, for the console's `ui` command and
// tests: each node's full path, whether a player can see it (active with all parents),
// and the widget data it has (a text, a sprite name, the fill of a filled image).
#include <optional>
#include <string>
#include <vector>

class UiNode;

struct UiNodeRecord {
    std::string path;
    bool active = false;
    std::optional<std::string> text;
    std::optional<std::string> sprite;
    std::optional<float> fill;
};

std::vector<UiNodeRecord> DescribeUiTree(const UiNode& node);
