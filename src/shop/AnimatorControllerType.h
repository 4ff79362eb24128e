#pragma once
// Animation modes of a customer figure.
enum class AnimatorControllerType { Idle = 0, walk = 1, Run = 2, Play = 3, Win = 4 };
