#pragma once
// The native message box of the window (start-up failures, the plugin's message boxes).
// Where the desktop has none, the message goes to the log instead.
#include <string>

class Window;

namespace MessageBox {

void Show(Window* window, const std::string& title, const std::string& message);

}  // namespace MessageBox
