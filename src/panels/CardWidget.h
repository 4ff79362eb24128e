#pragma once
// The card picture shared by the album and the reveal: one template node ("jigsaw_4")
// per panel asset, copied for every card shown, and the filling of a copy from a card
// row and the player's card of that row.
#include <string>

class UiNode;
struct FluidTemplate;

class CardWidget {
public:
    static constexpr const char* kTemplateName = "jigsaw_4";
    static constexpr float kWidth = 680.0f;
    static constexpr float kHeight = 900.0f;

    // Which progress group a panel shows: the reveal's or the album's.
    enum class Group { GetCard, ShowCard };

    // What a card shows, worked out from its row and the player's card.
    struct Shown {
        int level = 0;     // min(level_max, the card's level); 0 without the card
        int exp = 0;       // chips toward the next level
        int need = 0;      // chips the next level asks for (0 at the top)
        bool top = false;  // no further level
        bool owned = false;
        int value = 0;     // the bonus figure the description shows
    };
    static Shown Work(const FluidTemplate& row);
    static std::string Description(const FluidTemplate& row, int value);

    // Builds the template, inactive, as the last child of `parent`.
    static UiNode* BuildTemplate(UiNode& parent);
    // An active copy of the template under `parent`, centred, at `scale`.
    static UiNode* Make(const UiNode& widgetTemplate, UiNode& parent, float scale);
    // Fills a copy; the icon turns grey at level 0 only when `greyUncollected`.
    static void Fill(UiNode& widget, const FluidTemplate& row, Group group, bool greyUncollected);

    static const char* GroupPath(Group group) { return group == Group::GetCard ? "Slider_GetCard" : "Slider_ShowCard"; }
};
