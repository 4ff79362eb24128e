#pragma once
// Native dialogs of the window: a message and a yes/no question.
#include <string>

class Window;

namespace MessageBox {

void Show(Window* window, const std::string& title, const std::string& message);
// True when the player picked `yes`.
bool Confirm(Window* window, const std::string& title, const std::string& message, const std::string& yes,
             const std::string& no);

}  // namespace MessageBox
